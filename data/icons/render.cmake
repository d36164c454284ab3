# Renders the icon's sizes that are not drawn by hand, from zelmoran.svg into
# the PNGs beside it:
#
#     cmake -P data/icons/render.cmake      (needs rsvg-convert: librsvg2-bin)
#
# The 16, 32 and 48 px PNGs are drawn images of their own. Builds read only
# the PNGs, so that no platform needs an SVG renderer to build; run this again
# when the SVG changes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size IN ITEMS 24 64 128 256)
    execute_process(
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
            -o ${CMAKE_CURRENT_LIST_DIR}/zelmoran-${size}.png ${CMAKE_CURRENT_LIST_DIR}/zelmoran.svg
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
