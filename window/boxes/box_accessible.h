#pragma once

// What screen readers are told about the boxes beyond what Qt 6.4 tells
// them. Qt's line edits report every text attribute run as empty at the
// offset asked for, so Orca reads a figure without its last character; the
// result boxes had no geometry, so review modes found no text in them; and
// Qt announces a read-only box as editable and applies an assistive tool's
// edits to it. The same interfaces serve UI Automation on Windows.

class QAccessibleInterface;
class QObject;

// The interface of an input or a result box, or nullptr for any other object.
QAccessibleInterface* accessibleBox(QObject* object);
