#pragma once

// What screen readers are told about the window beyond what Qt 6.4 tells
// them. Qt's line edits report every text attribute run as empty at the
// offset asked for, so Orca reads a figure without its last character; the
// result boxes had no geometry, so review modes found no text in them; a
// caret moved in a box that is being emptied made Orca take the focus move
// that follows for one already made. The same interfaces serve UI Automation
// on Windows.

class QWidget;

// Installs, once, the interfaces of the boxes, the period options and the
// window. Every such widget calls it when it is made.
void installBoxAccessibility();

// Gives each box its unit as its accessible description, and the period
// options the heading of the period row as their group's label; the names
// stay the headings.
void describeControls(QWidget* window);
