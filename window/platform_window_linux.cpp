#include "window/platform_window.h"

// The window manager draws the frame, and a fixed size already keeps it from
// offering to resize.
Qt::WindowFlags platformFixedFrame()
{
    return {};
}

// Linux desktops give Qt their colours as its palette and keep none apart.
std::optional<QColor> platformSystemColour(SystemColour)
{
    return std::nullopt;
}
