/*
 * Decodes sRGB channels to linear light, from which contrast and lightness follow through
 * luminance alone, while difference also needs a* and b* to tell hues apart; alpha is ignored
 * throughout.
 */
#include "window/appearance/colour_measures.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// An sRGB channel as light, not as coded.
double linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    const auto [dark, light] = std::minmax(la, lb); // references: to named values only
    // Sorting first makes the argument order irrelevant. The 0.05 keeps black from dividing by
    // zero: white on black gives 1.05 / 0.05 = 21.
    return (light + 0.05) / (dark + 0.05);
}

double lightness(const QColor& colour)
{
    const double y = luminance(colour);
    // Both branches give 8 at the cutoff, so the scale has no jump there.
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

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
        // For greys x, y and z all but coincide, so a* and b* stay near 0 and lightness alone
        // separates them.
        return std::array{116 * y - 16, 500 * (x - y), 200 * (y - z)};
    };
    const auto a = lab(one);
    const auto b = lab(other);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
