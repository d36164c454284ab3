#include "window/platform/platform_fonts.h"

// IPAPGothic is drawn close to MS PGothic's metrics. Labels and buttons take
// it too, at 9 points: a Linux desktop's UI font may lack Japanese glyphs and
// has other metrics than the layout was drawn with.
PlatformFonts platformFonts()
{
    return {{QStringLiteral("IPAPGothic")}, true};
}
