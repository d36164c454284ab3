#include "window/control_table.h"

#include <QtMath>

#include <algorithm>
#include <array>

namespace {

using enum ControlKind;
using enum StartState;
using enum LabelRole;
using enum BoxId;

// clang-format off
constexpr std::array kControls = std::to_array<ControlSpec>({
    // Inputs, left column.
    {u"txtEn",      InputBox,  {}, 240,  480, 1815, 360,  5, Normal, u"円建て元本"},
    {u"txtTTS",     InputBox,  {}, 240, 1300, 1095, 360,  6, Normal, u"購入時の為替レート(TTS)"},
    {u"txtRiritsu", InputBox,  {}, 240, 2040, 1455, 360,  7, Normal, u"年利"},
    {u"txtMonth",   InputBox,  {}, 480, 2830,  495, 360,  8, Normal, u"預入期間 ヶ月"},
    {u"txtYear",    InputBox,  {}, 1680, 2830, 495, 360,  9, DisabledShaded, u"預入期間 年"},
    {u"txtTesu",    InputBox,  {}, 240, 3600, 1815, 360, 10, Normal, u"片道為替手数料"},
    // Results, right column.
    {u"txtGan",     OutputBox, {}, 2640,  480, 1815, 360,  4, Normal, u"外貨建て元本"},
    {u"txtRisoku",  OutputBox, {}, 2640, 1300, 1815, 360,  3, Normal, u"課税後の外貨建て利息"},
    {u"txtMotori",  OutputBox, {}, 2640, 2040, 1815, 360,  2, Normal, u"満期時外貨建て元利合計額"},
    {u"txtBunki",   OutputBox, {}, 2640, 2830, 1815, 360,  1, Normal, u"損益分岐レート(TTB)"},
    {u"txtTTM",     OutputBox, {}, 2640, 3600, 1815, 360,  0, Normal, u"損益分岐レート(TTM)"},
    // Commands along the bottom.
    {u"Command1", CommandButton, u"全てクリア", 240, 4200, 1000, 375, 12},
    {u"cmdEnd",   CommandButton, u"終了",      1320, 4200, 1000, 375, 13},
    {u"cndSum",   CommandButton, u"計算",      2640, 4200, 2040, 375, 11},
    // The period unit; the unit labels beside the boxes say what they mean.
    {u"optMonth", OptionButton, {},  225, 2900, 255, 255, 35, Selected, u"ヶ月"},
    {u"optYear",  OptionButton, {}, 1420, 2900, 255, 255, 36, Normal, u"年"},
    // Headings and units.
    {u"Label1",  Label, u"円建て元本",               240,  240,  885, 180, 17},
    {u"Label8",  Label, u"円",                      2160,  600,  180, 180, 25, Normal, {}, Unit, txtEn},
    {u"Label2",  Label, u"購入時の為替レート(TTS)",   240, 1080, 1965, 180, 14},
    {u"Label9",  Label, u"円/ドル",                 1420, 1440,  570, 180, 26, Normal, {}, Unit, txtTTS},
    {u"Label3",  Label, u"年利",                     240, 1845,  360, 180, 15},
    {u"Label7",  Label, u"％",                      1800, 2160,  225, 180, 24, Normal, {}, Unit, txtRiritsu},
    {u"Label4",  Label, u"預入期間",                 240, 2600,  720, 180, 16},
    {u"Label5",  Label, u"ヶ月",                    1005, 3000,  315, 180, 22, Normal, {}, Unit, txtMonth},
    {u"Label6",  Label, u"年",                      2205, 3000,  180, 180, 23, Normal, {}, Unit, txtYear},
    {u"Label17", Label, u"片道為替手数料",            240, 3360, 1260, 180, 33},
    {u"Label18", Label, u"円",                      2160, 3720,  180, 180, 34, Normal, {}, Unit, txtTesu},
    {u"Label11", Label, u"外貨建て元本",             2640,  240, 1065, 180, 18},
    {u"Label10", Label, u"ドル",                    4500,  600,  300, 180, 27, Normal, {}, Unit, txtGan},
    {u"Label23", Label, u"課税後の外貨建て利息",      2640, 1080, 1785, 180, 19},
    {u"Label12", Label, u"ドル",                    4500, 1440,  300, 180, 28, Normal, {}, Unit, txtRisoku},
    {u"Label28", Label, u"満期時外貨建て元利合計額",   2640, 1845, 2175, 180, 20, Centred},
    {u"Label13", Label, u"ドル",                    4500, 2160,  300, 180, 29, Normal, {}, Unit, txtMotori},
    {u"Label33", Label, u"損益分岐レート(TTB)",      2640, 2600, 1620, 180, 21},
    {u"Label14", Label, u"ドル",                    4500, 2920,  300, 180, 30, Normal, {}, Unit, txtBunki},
    {u"Label15", Label, u"損益分岐レート(TTM)",      2640, 3360, 1635, 180, 31},
    {u"Label16", Label, u"ドル",                    4500, 3720,  300, 180, 32, Normal, {}, Unit, txtTTM},
    // Between the input and the result column, from (2500, 120) to (2500, 4560).
    {u"Line1", Line, {}, 2500, 120, 0, 4440, -1},
});
// clang-format on

} // namespace

std::span<const ControlSpec> controlTable()
{
    return kControls;
}

QRect pixelRect(const ControlSpec& control)
{
    return {twipsToPixels(control.left), twipsToPixels(control.top), twipsToPixels(control.width),
            twipsToPixels(control.height)};
}

QSize pixelClientSize()
{
    return {twipsToPixels(kClientSizeTwips.width()), twipsToPixels(kClientSizeTwips.height())};
}

// The drawn label sizes are what each caption took in the font the layout was
// drawn with; other Japanese fonts run wider and much taller (Noto Sans CJK's
// line is half as tall again). A label therefore keeps its left edge, or its
// centre, and grows to the right. A heading keeps its bottom line and grows
// upwards: the space above it is free, while the box under it may start a
// pixel below it. A unit keeps its baseline beside the figures of its box
// and grows both ways. One pixel more each way holds glyphs that reach past
// the line, such as the brackets of IPA Gothic.
QRect labelRect(const ControlSpec& label, const CaptionLine& caption, int figuresBaseline)
{
    // IPA Gothic at scale 1, drawn close to the metrics the layout was drawn
    // in, sets a caption's baseline this far below the caption's drawn top,
    // and a box's figures this far below the box's top: where a unit stands
    // there, it stands in every font.
    constexpr int kCaptionBaseline = 9;
    constexpr int kFiguresBaseline = 18;

    const QRect drawn = pixelRect(label);
    const int width = std::max(drawn.width(), qCeil(caption.width) + 1);
    const int height = std::max(drawn.height(), qCeil(caption.ascent + caption.descent) + 1);
    const int left = label.start == StartState::Centred ? drawn.left() - (width - drawn.width()) / 2
                                                        : drawn.left();
    if (label.role == LabelRole::Unit) {
        const int baseline = drawn.top() + kCaptionBaseline + figuresBaseline - kFiguresBaseline;
        return {left, qRound(baseline - caption.ascent), width, height};
    }
    return {left, drawn.bottom() + 1 - height, width, height};
}
