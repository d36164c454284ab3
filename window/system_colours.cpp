#include "window/system_colours.h"

#include <algorithm>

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

// Shaded means darker than the editable boxes, whatever the scheme, as the
// desktops' own disabled effects darken: light grey in a light scheme, near
// black in a dark one, where a lighter box would stand out instead of
// receding. A fifth of the way down, and never less than a visible step.
QColor shaded(const QPalette& palette)
{
    const QColor base = active(palette, QPalette::Base);
    const QColor window = active(palette, QPalette::Window);
    const QColor darker = base.valueF() <= window.valueF() ? base : window;
    constexpr float kShare = 0.2f;
    constexpr float kLeastStep = 0.07f;
    float h = 0, s = 0, v = 0, a = 0;
    darker.getHsvF(&h, &s, &v, &a);
    // A black scheme leaves no room below: there the shade lifts instead.
    v = v >= kLeastStep ? v - std::max(v * kShare, kLeastStep) : v + kLeastStep;
    return QColor::fromHsvF(h, s, v, a);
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
    switch (colour) {
    case SystemColour::Menu:
        return active(palette, QPalette::Window);
    case SystemColour::WindowInterior:
        return active(palette, QPalette::Base);
    case SystemColour::ScrollBar:
        return shaded(palette);
    }
    return {};
}

QColor outlineColour(const QPalette& palette)
{
    // A third of the way from the window to its text stands apart from the
    // window and from the boxes, which sit close to the window in a light
    // scheme and darker than it in a dark one.
    return mix(active(palette, QPalette::Window), active(palette, QPalette::WindowText), 0.35);
}

QPalette outlinedBoxPalette(const QPalette& palette)
{
    return carryingOutline(palette, 140);
}

QPalette outlinedOptionPalette(const QPalette& palette)
{
    return carryingOutline(palette, 150);
}
