#include "window/boxes/fit_text.h"

#include "window/boxes/text_line.h"

#include <QFontInfo>

namespace {

// Whether the line edit shows the text without scrolling: it needs the
// text's width and a pixel for the cursor. One pixel more absorbs the width
// changing by a pixel from one scale to another.
bool fitsIn(int room, const QFont& font, const QString& text)
{
    return TextLine(text, font).width() + 2 <= room;
}

} // namespace

int pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

TextFit fitText(const QString& text, const QFont& own, int room, int floorPixels, Beyond beyond)
{
    TextFit fit{own};
    for (int pixels = pixelSizeOf(own); pixels > floorPixels && !fitsIn(room, fit.font, text);)
        fit.font.setPixelSize(--pixels);
    fit.elided = beyond == Beyond::Ellipsis && !fitsIn(room, fit.font, text);
    if (fit.elided) {
        fit.hidden = text.size();
        while (fit.hidden > 0 && fitsIn(room, fit.font, kEllipsis + text.sliced(fit.hidden - 1)))
            --fit.hidden;
    }
    return fit;
}
