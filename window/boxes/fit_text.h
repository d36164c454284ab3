#pragma once

#include <QFont>
#include <QString>

// How a box shows a text that may be too wide for it: in the box's own font
// where it fits, smaller down to a floor where that makes it fit, and beyond
// the floor with an ellipsis standing for as few leading characters as leave
// the rest room beside it, or scrolled.
struct TextFit
{
    QFont font;
    bool elided = false;
    qsizetype hidden = 0; // characters the ellipsis stands for
};

inline const QString kEllipsis = QStringLiteral("\u2026");

// What a text too wide at the floor gets: a result an ellipsis, which tells
// that digits are left out; a figure being typed the line edit's scrolling,
// which keeps the caret in sight.
enum class Beyond
{
    Ellipsis,
    Scroll,
};

// room: the width the box has for text; floorPixels: the smallest size the
// text may be drawn in.
TextFit fitText(const QString& text, const QFont& own, int room, int floorPixels, Beyond beyond);

// A font's size in pixels, whether it was given in pixels or in points.
int pixelSizeOf(const QFont& font);
