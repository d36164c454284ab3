#include "window/platform/platform_window.h"

// The window manager draws the frame, and a fixed size already keeps it from
// offering to resize.
Qt::WindowFlags platformFixedFrame()
{
    return {};
}

// The window manager frames a window only once it is mapped, so nothing is
// known before. Making the native window early does harm here: under load,
// openbox then took the frame's intended corner for the client area's, with
// the title bar above the screen.
void knowFrameBeforeShowing(QWidget*) {}

// The desktop's own style, whichever it is: the layout test runs under each.
void choosePlatformStyle() {}

// Linux desktops give Qt their colours as its palette and keep none apart.
std::optional<QColor> platformSystemColour(SystemColour)
{
    return std::nullopt;
}
