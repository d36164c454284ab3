# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Serves both the static Qt and the project.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELMORAN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELMORAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELMORAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELMORAN_MINGW_TRIPLE}-windres)

# Debian's hardening, as far as mingw-w64 has it: the stack protector and
# fortified functions, both from GCC's libssp.
set(hardening "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
# No path of the machine that builds it goes into a program: the source and
# build folders are named relative (the later map wins where they nest).
set(relative_paths
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS_INIT "${hardening} ${relative_paths}")
set(CMAKE_CXX_FLAGS_INIT "${hardening} ${relative_paths}")

# Every program links fully static, so that it needs no DLL of the compiler
# beside it: -static-runtime alone still leaves libgcc_s_seh-1.dll, and
# libssp comes in as a library, not as libssp-0.dll. The linker writes no
# time into the PE header, so that a program repeats byte for byte.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -fstack-protector-strong -Wl,--no-insert-timestamp")

# Libraries and headers come from the mingw sysroot, or from a prefix given
# in CMAKE_PREFIX_PATH (the static Qt); programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZELMORAN_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

