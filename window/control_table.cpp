#include "window/control_table.h"

#include "core/qt_text.h"

#include <QString>

#include <algorithm>
#include <array>

namespace {

#include "control_rows.inc"

constexpr bool isBox(ControlKind kind)
{
    return kind == ControlKind::InputBox || kind == ControlKind::OutputBox;
}

constexpr bool isButton(ControlKind kind)
{
    return kind == ControlKind::CommandButton || kind == ControlKind::OptionButton;
}

// What the rows must agree on, checked as the table is compiled.

constexpr bool everyBoxHasOneRowOfItsKind()
{
    for (const BoxId box : kAllBoxes) {
        const auto rows = std::ranges::count_if(
            kControls, [box](const ControlRow& row) { return row.box == box; });
        if (rows != 1)
            return false;
    }
    return std::ranges::all_of(kControls, [](const ControlRow& row) {
        return row.box.has_value() == isBox(row.kind) &&
               (!row.box || isOutputBox(*row.box) == (row.kind == ControlKind::OutputBox));
    });
}
static_assert(everyBoxHasOneRowOfItsKind(), "each box, and only a box, has one row of its kind");

constexpr bool everyCommandHasOneButton()
{
    for (const Command command :
         {Command::Calculate, Command::ClearAll, Command::Exit, Command::Months, Command::Years}) {
        const auto rows = std::ranges::count(kControls, command, &ControlRow::command);
        if (rows != 1)
            return false;
    }
    return std::ranges::all_of(kControls, [](const ControlRow& row) {
        return (row.command != Command::None) == isButton(row.kind);
    });
}
static_assert(everyCommandHasOneButton(), "each command, and only a button, has one row");

constexpr bool everyLabelSaysWhatItStandsBeside()
{
    return std::ranges::all_of(kControls, [](const ControlRow& row) {
        const bool label = row.kind == ControlKind::Label;
        return (row.role != LabelRole::None) == label && row.beside.empty() != label;
    });
}
static_assert(everyLabelSaysWhatItStandsBeside(), "labels, and only labels, have a role and boxes");

} // namespace

std::span<const ControlRow> controlTable()
{
    return kControls;
}

QString controlName(const ControlRow& control)
{
    if (control.box)
        return boxName(*control.box).toString();
    return toQString(control.name);
}

QRect pixelRect(const ControlRow& control)
{
    return {twipsToPixels(control.left), twipsToPixels(control.top), twipsToPixels(control.width),
            twipsToPixels(control.height)};
}

QString programTitle()
{
    return toQString(kTitle);
}

QSize pixelClientSize()
{
    return {twipsToPixels(kClientSizeTwips.width()), twipsToPixels(kClientSizeTwips.height())};
}
