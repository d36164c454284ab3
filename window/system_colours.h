#pragma once

#include "core/calculator_state.h"

#include <QColor>
#include <QPalette>

// The desktop's colour for a system colour, taken from its palette so that a
// dark or high-contrast scheme is followed too.
QColor systemColour(SystemColour colour, const QPalette& palette);
