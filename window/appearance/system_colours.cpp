#include "window/appearance/system_colours.h"

#include "window/appearance/colour_measures.h"
#include "window/platform/platform_window.h"

#include <algorithm>
#include <cmath>

namespace {

QColor mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

QColor active(const QPalette& palette, QPalette::ColorRole role)
{
    return palette.color(QPalette::Active, role);
}

// Two colours this far apart (in L*, or in L*a*b*) are told apart at a glance.
constexpr double kPlainlyApart = 12;

QColor withValue(const QColor& colour, float value)
{
    float h = 0, s = 0, v = 0, a = 0;
    colour.getHsvF(&h, &s, &v, &a);
    return QColor::fromHsvF(h, s, std::clamp(value, 0.0f, 1.0f), a);
}

// The point on the way from one end to the other, given as a share from 0 to
// 1, nearest to `from` at which the colour is `wanted` apart from base.
template <typename Colour>
QColor reaching(Colour along, float from, float to, const QColor& base, double wanted)
{
    for (int i = 0; i < 24; ++i) {
        const float middle = (from + to) / 2;
        if (contrast(along(middle), base) >= wanted)
            to = middle;
        else
            from = middle;
    }
    return along(to);
}

// The light scheme's step from white boxes to the shade is 1.8:1; near black
// a fixed fraction darker is hardly a step at all, so every scheme gets at
// least this much.
constexpr double kLeastContrast = 1.6;

// Shaded means darker than the editable boxes, as the desktops' own disabled
// effects darken: light grey in a light scheme, a fifth of the way down and
// never less than a visible step. Near black there is no room below for a
// step the eye sees; there the shade lifts instead, towards the text colour
// and just far enough, so that it stays of the scheme.
QColor shaded(const QPalette& palette)
{
    const QColor base = active(palette, QPalette::Base);
    const QColor window = active(palette, QPalette::Window);
    const QColor darker = base.valueF() <= window.valueF() ? base : window;
    constexpr float kShare = 0.2f;
    constexpr float kLeastStep = 0.07f;
    const float v = darker.valueF();
    const auto down = [&](float value) { return withValue(darker, value); };
    const QColor usual = down(v - std::max(v * kShare, kLeastStep));
    if (v >= kLeastStep && contrast(usual, base) >= kLeastContrast)
        return usual;
    if (contrast(down(0), base) >= kLeastContrast)
        return reaching(down, v, 0, base, kLeastContrast);
    const QColor text = active(palette, QPalette::Text);
    const auto up = [&](float share) { return mix(base, text, share); };
    return reaching(up, 0, 1, base, kLeastContrast);
}

// Qt's Fusion style darkens the widget's own Window colour for the outline of
// a line edit (by 140 %) and of a radio button (by 150 %); against a dark
// scheme's boxes that outline all but vanishes. The widget's Window colour
// is not painted anywhere else, so it can carry the outline instead.
QPalette carryingOutline(const QPalette& palette, int styleDarkening)
{
    QPalette own;
    own.setColor(QPalette::Window, outlineColour(palette).lighter(styleDarkening));
    return own;
}

} // namespace

QColor systemColour(SystemColour colour, const QPalette& palette)
{
    const std::optional<QColor> desktops = platformSystemColour(colour);
    switch (colour) {
    case SystemColour::Menu:
        return desktops.value_or(active(palette, QPalette::Window));
    case SystemColour::WindowInterior:
        return desktops.value_or(active(palette, QPalette::Base));
    case SystemColour::ScrollBar:
        // The desktop's own shade where it stands apart from the boxes. A
        // high-contrast scheme may give both one colour; then the shade is
        // made as in any scheme, a visible step from them.
        if (desktops && difference(*desktops, systemColour(SystemColour::WindowInterior,
                                                           palette)) >= kPlainlyApart)
            return *desktops;
        return shaded(palette);
    }
    return {};
}

QColor outlineColour(const QPalette& palette)
{
    // A third of the way from the window to its text stands apart from the
    // window and from the boxes, which sit close to the window in a light
    // scheme and darker than it in a dark one. Where the shaded box has
    // lifted towards the text, the outline goes further, to stay apart from
    // it too.
    const QColor window = systemColour(SystemColour::Menu, palette);
    const QColor text = active(palette, QPalette::WindowText);
    const double shade = lightness(systemColour(SystemColour::ScrollBar, palette));
    double share = 0.35;
    QColor outline = mix(window, text, share);
    while (share < 0.6 && std::fabs(lightness(outline) - shade) < kPlainlyApart) {
        share += 0.05;
        outline = mix(window, text, share);
    }
    return outline;
}

QPalette outlinedBoxPalette(const QPalette& palette)
{
    return carryingOutline(palette, 140);
}

QPalette outlinedOptionPalette(const QPalette& palette)
{
    return carryingOutline(palette, 150);
}
