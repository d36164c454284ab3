#pragma once

// The one interface through which the calculation reaches the window's
// boxes. Nothing here knows about widgets: the window implements
// CalculatorView, tests implement it with a recorder.

#include "core/box_id.h"

#include <QString>

#include <cstdint>

// The desktop colours of the window and its boxes, by the role each plays:
// the window paints them from the desktop's palette, on Windows from its system
// colours of the same names.
enum class SystemColour : std::uint8_t
{
    ScrollBar,      // the shade of the period box not in use
    Menu,           // the window's background
    WindowInterior, // a box's background
};

class CalculatorView
{
public:
    virtual ~CalculatorView() = default;

    // Read at the moment it is needed; callers never keep a copy.
    virtual QString getText(BoxId box) const = 0;
    virtual void setText(BoxId box, const QString& text) = 0;
    virtual void setFocus(BoxId box) = 0;
    // Modal: returns once the user has closed the message.
    virtual void showMessage(const QString& prompt, const QString& title) = 0;
    virtual void setEnabled(BoxId box, bool enabled) = 0;
    virtual void setBackColor(BoxId box, SystemColour colour) = 0;
    virtual void close() = 0;

protected:
    CalculatorView() = default;
    CalculatorView(const CalculatorView&) = default;
    CalculatorView& operator=(const CalculatorView&) = default;
};
