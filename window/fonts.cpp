/*
 * Builds the window's two fonts from one family list, sized in pixels; only the boxes' is bold.
 */
#include "window/fonts.h"

#include "window/control_table.h"

#include <QStringList>

namespace {

QFont japaneseFont(int points)
{
    QFont font;
    // One typeface under its Japanese and its English name, then the substitute.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("IPAPGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pointsToPixels(points));
    return font;
}

} // namespace

QFont boxFont()
{
    QFont font = japaneseFont(kBoxFontPoints);
    font.setBold(true);
    return font;
}

QFont uiFont()
{
    return japaneseFont(kUiFontPoints);
}
