#include "window/platform/platform_fonts.h"

// A Windows without MS PGothic (no Japanese supplemental fonts) may still have
// one of the later Japanese families. The system UI font (Yu Gothic UI or
// Meiryo UI on a Japanese Windows, Segoe UI elsewhere) serves the labels.
PlatformFonts platformFonts()
{
    return {{QStringLiteral("Yu Gothic"), QStringLiteral("Meiryo"), QStringLiteral("MS UI Gothic")},
            false};
}
