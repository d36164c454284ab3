#include "window/system_colours.h"

namespace {

QColor mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

} // namespace

QColor systemColour(SystemColour colour, const QPalette& palette)
{
    switch (colour) {
    case SystemColour::Menu:
        return palette.color(QPalette::Active, QPalette::Window);
    case SystemColour::WindowInterior:
        return palette.color(QPalette::Active, QPalette::Base);
    case SystemColour::ScrollBar:
        // A fifth of the way from the window colour to its text: plainly
        // shaded against an editable box, in light and dark schemes alike.
        return mix(palette.color(QPalette::Active, QPalette::Window),
                   palette.color(QPalette::Active, QPalette::WindowText), 0.2);
    }
    return {};
}
