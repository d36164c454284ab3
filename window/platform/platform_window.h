#pragma once

#include "core/calculator_view.h"

#include <QColor>
#include <Qt>

#include <optional>

class QWidget;

// What the window does differently by desktop besides its fonts: its frame
// and the system colours the desktop keeps apart from Qt's palette. Each
// platform has its own implementation file, chosen in CMake.

// Flags that make the fixed-size window's frame a fixed one too.
Qt::WindowFlags platformFixedFrame();

// Lets the window learn its frame's size before it is first shown, where
// the platform can tell it then.
void knowFrameBeforeShowing(QWidget* window);

// Replaces the style Qt picked for the application where that style cannot
// keep the window's layout whole; call it once the QApplication exists.
void choosePlatformStyle();

// The desktop's own value of a system colour, where it has one; else the
// colour comes from the palette.
std::optional<QColor> platformSystemColour(SystemColour colour);
