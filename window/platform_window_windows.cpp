#include "window/platform_window.h"

#include <QGuiApplication>
#include <QLatin1StringView>
#include <QWidget>

#include <windows.h>

// A dialog frame: no sizing border, and neither サイズ変更 nor 最大化 in the
// system menu.
Qt::WindowFlags platformFixedFrame()
{
    return Qt::MSWindowsFixedSizeDialogHint;
}

// Windows gives a native window its frame as it makes it, so that the window
// opens in its place rather than moving once drawn.
void knowFrameBeforeShowing(QWidget* window)
{
    window->winId();
}

// Windows keeps every system colour under its classic index, the very value
// of SystemColour. Only the native platform shows them: on the offscreen one,
// as in the unit tests, the palette is all there is.
std::optional<QColor> platformSystemColour(SystemColour colour)
{
    if (QGuiApplication::platformName() != QLatin1StringView("windows"))
        return std::nullopt;
    const COLORREF rgb = GetSysColor(static_cast<int>(colour));
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
