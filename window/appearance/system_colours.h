#pragma once

#include "core/calculator_view.h"

#include <QColor>
#include <QPalette>

// The desktop's colour for a system colour, taken from its palette so that a
// dark or high-contrast scheme is followed too.
QColor systemColour(SystemColour colour, const QPalette& palette);

// The colour box and option outlines are drawn in: plainly apart from the
// window and from the boxes, in light and dark schemes alike.
QColor outlineColour(const QPalette& palette);

// What a box or an option button sets as its own palette so that the style
// draws its outline in outlineColour(); the rest follows the window.
QPalette outlinedBoxPalette(const QPalette& palette);
QPalette outlinedOptionPalette(const QPalette& palette);
