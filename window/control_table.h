#pragma once

// The window's layout as data: every control with its position and size in
// twips (1/20 point, 15 to a pixel at 96 dpi), as the layout was drawn. The
// window turns this table into widgets once; nothing else holds a position.

#include "core/calculator_state.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>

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

// How a control starts out, beyond what its kind implies.
enum class StartState
{
    Normal,
    DisabledShaded, // the period box of the unit not in use
    Selected,       // the option button of the unit in use
    Centred,        // a label whose text is centred in its width
};

// What a label says about the box it belongs to.
enum class LabelRole
{
    Heading, // above its box, or above a row of them
    Unit,    // beside its box, on the line of its figures
};

struct ControlSpec
{
    std::u16string_view name; // the widget's objectName
    ControlKind kind;
    std::u16string_view caption;
    int left;
    int top;
    int width;
    int height;
    int tabIndex; // -1: takes no part in the tab order
    StartState start = StartState::Normal;
    std::u16string_view accessibleName = {}; // boxes and option buttons: what a screen reader says
    LabelRole role = LabelRole::Heading;     // labels only
    BoxId beside = {};                       // units only: the box whose figures they name
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTwipsPerPoint = 20;

inline constexpr QSize kClientSizeTwips{4875, 4710};
inline constexpr int kBoxFontPoints = 12; // bold
inline constexpr int kUiFontPoints = 9;
// A result too long for its box is drawn smaller, down to this size, at
// which digits still read well; beyond it the box shows where digits are
// left out.
inline constexpr int kResultFloorPoints = 8;

// Far beyond any number, and small enough that a pasted megabyte costs no
// more than a blink: Qt's own limit of 32767 takes it a tenth of a second a
// box to insert and lay out, and slows every later key press in that box.
inline constexpr int kInputMaxLength = 1024;

// Device-independent pixels; Qt's high-DPI scaling takes it from there.
constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr int pointsToPixels(int points)
{
    return twipsToPixels(points * kTwipsPerPoint);
}

QRect pixelRect(const ControlSpec& control);

// A caption as Qt lays it out in the font it draws with, the fallback fonts
// that draw some of its glyphs included: its width, and how far its line
// reaches above and below the baseline.
struct CaptionLine
{
    qreal width;
    qreal ascent;
    qreal descent;
};

// Where a label goes once its caption is laid out. A unit also needs how far
// below the top of its box the box sets the baseline of its figures;
// headings do without.
QRect labelRect(const ControlSpec& label, const CaptionLine& caption, int figuresBaseline = 0);
QSize pixelClientSize();

// Every control of the window, in no particular order.
std::span<const ControlSpec> controlTable();
