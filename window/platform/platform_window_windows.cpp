#include "window/platform/platform_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLatin1StringView>
#include <QStyle>
#include <QWidget>

#include <array>
#include <cstddef>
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

// On Windows 11 Qt 6.7 and later pick their Windows 11 style, whose line
// edits keep 4 px more on either side for their text. The period boxes are
// 33 px wide at 100 %, and with a wide font there (DejaVu Sans Bold, where
// the Japanese fonts are missing) 255 no longer fits even at the smallest
// size a box draws, so the box scrolls. The Vista style, Qt's choice on
// Windows 10, keeps every figure whole with every font tried.
void choosePlatformStyle()
{
    if (QApplication::style()->name() == QLatin1StringView("windows11"))
        QApplication::setStyle(QStringLiteral("windowsvista"));
}

// Windows keeps each system colour under its classic index, of the name the
// role has. Only the native platform shows them: on the offscreen one, as in
// the unit tests, the palette is all there is.
namespace {

// In the order of SystemColour.
constexpr std::array kSystemColourIndex = {COLOR_SCROLLBAR, COLOR_MENU, COLOR_WINDOW};
static_assert(std::size_t(SystemColour::WindowInterior) + 1 == kSystemColourIndex.size());

} // namespace

std::optional<QColor> platformSystemColour(SystemColour colour)
{
    if (QGuiApplication::platformName() != QLatin1StringView("windows"))
        return std::nullopt;
    const COLORREF rgb = GetSysColor(kSystemColourIndex[std::size_t(colour)]);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
