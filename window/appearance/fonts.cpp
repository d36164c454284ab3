#include "window/appearance/fonts.h"

#include "window/control_table.h"
#include "window/platform/platform_fonts.h"

#include <QFontDatabase>

namespace {

// The first family of the chain that is installed, looked up once: asking
// for missing families would cost a fallback search for every font made.
const QString& japaneseFamily()
{
    static const QString family = [] {
        const QStringList chain =
            QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")} +
            platformFonts().boxFallbacks;
        for (const QString& candidate : chain) {
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return QString(); // Qt's own fallback then finds a font with the glyphs
    }();
    return family;
}

QFont japaneseFont(int points)
{
    QFont font;
    if (!japaneseFamily().isEmpty())
        font.setFamily(japaneseFamily());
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
    // A font with nothing set leaves the window with the desktop's UI font.
    return platformFonts().uiUsesBoxFamily ? japaneseFont(kUiFontPoints) : QFont();
}
