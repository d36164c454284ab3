#pragma once

#include <QStringList>

// What the window's fonts do differently by desktop. Each platform has its own
// implementation file, chosen in CMake; nothing else in the program asks.
struct PlatformFonts
{
    // Families the boxes try, in order, when ＭＳ Ｐゴシック is not installed.
    QStringList boxFallbacks;
    // Labels and buttons: the boxes' family at 9 points, or else the
    // desktop's own UI font, which the layout was drawn with.
    bool uiUsesBoxFamily;
};

PlatformFonts platformFonts();
