# Renders the icon's sizes that are not drawn by hand, from zelmoran.svg into
# the PNGs beside it:
#
#     cmake -P data/icons/render.cmake      (needs rsvg-convert: librsvg2-bin)
#
# The drawn sizes (sizes.cmake) are images of their own. Builds read only
# the PNGs, so that no platform needs an SVG renderer to build; run this again
# when the SVG changes.
include(${CMAKE_CURRENT_LIST_DIR}/sizes.cmake)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN LISTS ZELMORAN_ICON_RENDERED_SIZES)
    execute_process(
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
            -o ${CMAKE_CURRENT_LIST_DIR}/zelmoran-${size}.png ${CMAKE_CURRENT_LIST_DIR}/zelmoran.svg
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
