#pragma once

// The window's layout as data: every control with its position and size in
// twips (1/20 point, 15 to a pixel at 96 dpi), as the layout was drawn. The
// rows come from window/control_table.json, which the tests in other
// languages read too; the window turns them into widgets once.

#include "core/box_id.h"
#include "window/boxes/box_sizes.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <optional>
#include <span>
#include <string_view>

enum class ControlKind
{
    InputBox,
    OutputBox,
    CommandButton,
    OptionButton,
    Label,
    Line,
};

// What a button's press or an option's choice does. The window wires each
// button by its row's command, never by its name.
enum class Command
{
    None,
    Calculate,
    ClearAll,
    Exit,
    Months,
    Years,
};

// Where a box or a label puts its text across its width.
enum class Alignment
{
    None, // buttons, options and the line: the toolkit's own
    Left,
    Centre,
    Right,
};

// What a label says about the boxes it stands beside.
enum class LabelRole
{
    None, // not a label
    Heading,
    Unit,
};

// One row of the control table: one control of the window.
struct ControlRow
{
    ControlKind kind;
    std::optional<BoxId> box; // boxes: which one; it also names the widget
    std::u16string_view name; // every other control: the widget's objectName
    Command command;          // buttons and options
    std::u16string_view caption;
    int left;
    int top;
    int width;
    int height;
    int tabIndex; // -1: takes no part in the tab order
    Alignment alignment;
    std::u16string_view accessibleName; // boxes and option buttons: what a screen reader says
    LabelRole role;                     // labels
    std::span<const BoxId> beside;      // labels: the boxes they head or give the unit of
};

inline constexpr int kUiFontPoints = 9;

// Far beyond any number, and small enough that a pasted megabyte costs no
// more than a blink: Qt's own limit of 32767 takes it a tenth of a second a
// box to insert and lay out, and slows every later key press in that box.
inline constexpr int kInputMaxLength = 1024;

// The widget's objectName: a box's comes from the core's list of box names.
QString controlName(const ControlRow& control);
QRect pixelRect(const ControlRow& control);

QSize pixelClientSize();

// The program's name, which its window bears as its title.
QString programTitle();

// Every control of the window, in no particular order.
std::span<const ControlRow> controlTable();
