#pragma once

// What screen readers are told about the window beyond what Qt 6.4 tells
// them: the boxes' text with its geometry (window/boxes/box_accessible.h),
// the period options as one group labelled by their heading, the divider as
// a separator, the window as a window, and no caret moves in a box that does
// not have the focus. The same interfaces serve UI Automation on Windows.

struct QMetaObject;

// Installs, once and before any of its widgets is made, the one factory for
// every such widget; `window` is the window's own class.
void installAccessibility(const QMetaObject& window);
