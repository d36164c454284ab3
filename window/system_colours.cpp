#include "window/system_colours.h"

#include "window/platform_window.h"

#include <algorithm>
#include <array>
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

// An sRGB channel as light, not as coded.
double linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance, which says how far apart two colours look in
// brightness whatever their hue.
double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    const auto [dark, light] = std::minmax(la, lb);
    return (light + 0.05) / (dark + 0.05);
}

// CIE L*, in which equal steps look equally far apart.
double lightness(const QColor& colour)
{
    const double y = luminance(colour);
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

// How far apart two colours look, hue and all: the distance in CIE L*a*b*.
double difference(const QColor& one, const QColor& other)
{
    const auto lab = [](const QColor& colour) {
        const double r = linear(colour.redF());
        const double g = linear(colour.greenF());
        const double b = linear(colour.blueF());
        const auto f = [](double t) {
            return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
        };
        // sRGB's XYZ, each against D65 white.
        const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
        const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
        const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
        return std::array{116 * y - 16, 500 * (x - y), 200 * (y - z)};
    };
    const auto a = lab(one);
    const auto b = lab(other);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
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
