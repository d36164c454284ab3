# The Windows program's resources, included from app/CMakeLists.txt for the
# zelmoran target: its icon, its manifest and its version information.

# The icon for Explorer and the Start menu, from the PNGs in data/icons/
# (data/icons/render.cmake renders the sizes not drawn by hand).
find_program(ZELMORAN_ICOTOOL icotool REQUIRED)
set(icon_images)
set(icon_depends)
foreach(size IN LISTS ZELMORAN_ICON_SIZES)
    set(image ${PROJECT_SOURCE_DIR}/data/icons/zelmoran-${size}.png)
    list(APPEND icon_depends ${image})
    # Windows Vista and later read the largest size as PNG.
    if(size EQUAL 256)
        list(APPEND icon_images -r ${image})
    else()
        list(APPEND icon_images ${image})
    endif()
endforeach()
set(ZELMORAN_ICON ${CMAKE_CURRENT_BINARY_DIR}/zelmoran.ico)
add_custom_command(OUTPUT ${ZELMORAN_ICON}
    COMMAND ${ZELMORAN_ICOTOOL} -c -o ${ZELMORAN_ICON} ${icon_images}
    DEPENDS ${icon_depends}
    COMMENT "Making zelmoran.ico")
set(ZELMORAN_ICON ${ZELMORAN_ICON} PARENT_SCOPE) # the installer shows it too

set(ZELMORAN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/zelmoran.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zelmoran.exe.manifest.in ${ZELMORAN_MANIFEST} @ONLY)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) [^\n]*" ZELMORAN_COPYRIGHT "${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/zelmoran.rc.in zelmoran.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/zelmoran.rc
    PROPERTIES OBJECT_DEPENDS "${ZELMORAN_ICON};${ZELMORAN_MANIFEST}")
target_sources(zelmoran PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zelmoran.rc)
