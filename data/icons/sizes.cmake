# The icon's sizes in pixels, a PNG beside this file for each: those drawn by
# hand, whose strokes sit on whole pixels, and those render.cmake renders from
# zelmoran.svg. Read by the window's resource, the Windows icon file, the
# Linux package and their tests.
set(ZELMORAN_ICON_DRAWN_SIZES 16 32 48)
set(ZELMORAN_ICON_RENDERED_SIZES 24 64 128 256)
# Windows' icon file holds every size. The window holds the drawn ones and
# those from 64 up; a desktop installs the drawn ones beside the SVG.
set(ZELMORAN_ICON_SIZES 16 24 32 48 64 128 256)
set(ZELMORAN_WINDOW_ICON_SIZES 16 32 48 64 128 256)
