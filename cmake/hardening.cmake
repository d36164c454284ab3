# Debian's hardening flags for everything built for Linux, the packaged
# program above all: asked of dpkg-buildflags where it is, so that they
# follow Debian's policy, or else the set Debian 12 gives. For Windows the
# toolchain file sets mingw-w64's share of them, for the static Qt as well.
#
# hardening-check then finds PIE, the stack protector, fortified functions,
# RELRO and BIND_NOW. Its "control flow integrity" stays "no": the glibc
# start files of Debian 12 and 13 carry no CET notes, and the linker marks a
# program only when every object it links is marked.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

find_program(ZELMORAN_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(ZELMORAN_DPKG_BUILDFLAGS)
if(ZELMORAN_DPKG_BUILDFLAGS)
    # Only the hardening: the presets choose optimisation and debug
    # information, and development builds keep their real source paths for
    # the debugger (the packaged Release build carries no paths to map). The
    # caller's DEB_* settings stay out, so that every clone builds alike.
    set(hardening_flags)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND env -i PATH=$ENV{PATH}
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                ${ZELMORAN_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(hardening_${kind} ${flags})
    endforeach()
else()
    set(hardening_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
    set(hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
endif()

# Fortified functions need the optimiser and stand in the sanitizers' way:
# only optimised builds without a sanitizer get them.
set(fortify ${hardening_CPPFLAGS})
list(FILTER fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE=")
list(FILTER hardening_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE=")
if(fortify AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    # A compiler may define its own level; Debian's says which one.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;${fortify}>")
endif()
add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
add_link_options(${hardening_LDFLAGS})
