#pragma once

#include "core/calculator_state.h"

#include <array>

class QLineEdit;
class QWidget;

// The calculator's view on real widgets: box texts, focus, enabled state and
// background act on the line edits; messages are modal boxes over the window.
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

private:
    QWidget* window_;
    std::array<QLineEdit*, kBoxCount> boxes_{};
};
