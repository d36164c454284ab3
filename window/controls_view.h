#pragma once

#include "core/calculator_view.h"

#include <array>

class QLineEdit;
class QPalette;
class QWidget;

// The calculator's view on real widgets: box texts, focus, enabled state and
// background act on the line edits; messages are modal boxes over the window.
// Each box's background is remembered as the system colour it was given (at
// first an editable box's), so that a new desktop palette gives it that
// colour again, as the desktop now draws it.
class ControlsView final : public CalculatorView
{
public:
    explicit ControlsView(QWidget* window);

    void attach(BoxId box, QLineEdit* edit);
    QLineEdit* box(BoxId box) const;

    QString getText(BoxId box) const override;
    void setText(BoxId box, const QString& text) override;
    void setFocus(BoxId box) override;
    void showMessage(const QString& prompt, const QString& title) override;
    void setEnabled(BoxId box, bool enabled) override;
    void setBackColor(BoxId box, SystemColour colour) override;
    void close() override;

    // Colours every box from the desktop's palette as it is now.
    void followPalette(const QPalette& desktop);

private:
    void colour(BoxId box, const QPalette& desktop);

    QWidget* window_;
    std::array<QLineEdit*, kBoxCount> boxes_{};
    std::array<SystemColour, kBoxCount> backgrounds_;
};
