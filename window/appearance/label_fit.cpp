#include "window/appearance/label_fit.h"

#include "window/appearance/fonts.h"
#include "window/boxes/line_edit_text.h"
#include "window/boxes/text_line.h"
#include "window/control_table.h"

#include <QLabel>
#include <QtMath>

#include <algorithm>

namespace {

// A caption as Qt lays it out, the fallback fonts that draw some of its
// glyphs included: its width, and how far its line reaches above and below
// the baseline.
struct CaptionLine
{
    qreal width;
    qreal ascent;
    qreal descent;
};

// The drawn label sizes are what each caption took in the font the layout was
// drawn with; other Japanese fonts run wider and much taller (Noto Sans CJK's
// line is half as tall again). A label therefore keeps its left edge, or its
// centre, and grows to the right. A heading keeps its bottom line and grows
// upwards: the space above it is free, while the box under it may start a
// pixel below it. A unit keeps its baseline beside the figures of its box
// and grows both ways. One pixel more each way holds glyphs that reach past
// the line, such as the brackets of IPA Gothic.
QRect labelRect(const ControlRow& label, const CaptionLine& caption, int figuresBaseline)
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
    const int left = label.alignment == Alignment::Centre
                         ? drawn.left() - (width - drawn.width()) / 2
                         : drawn.left();
    if (label.role == LabelRole::Unit) {
        const int baseline = drawn.top() + kCaptionBaseline + figuresBaseline - kFiguresBaseline;
        return {left, qRound(baseline - caption.ascent), width, height};
    }
    return {left, drawn.bottom() + 1 - height, width, height};
}

} // namespace

// Each caption is measured as its label lays it out, at a fraction of what
// the label's own size hint costs: where a fallback font draws some of its
// glyphs, that font's ascent and descent make the line, not the primary's.
// A unit's figures stand where the box sets text in its own font, whatever
// size a long result is shown in.
QRect fittedLabelRect(const ControlRow& row, const QLabel* label, const QLineEdit* box)
{
    const TextLine line(label->text(), label->font());
    const CaptionLine caption{line.naturalWidth(), line.ascent(), line.descent()};
    return labelRect(row, caption, box ? baselineIn(box, boxFont()) : 0);
}
