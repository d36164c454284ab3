#pragma once

// The calculator's one window. It owns the CalculatorState and a ControlsView
// on its widgets, and does nothing but turn clicks into calls: 計算 runs the
// Calculate command, the other buttons and the period options run the window
// commands. Those read and write the boxes only through the view.

#include "core/calculator_state.h"
#include "window/controls_view.h"

#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
struct ControlSpec;

class CalculatorWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit CalculatorWindow(QWidget* parent = nullptr);

    // Places the window in the middle of its screen's available area.
    void centreOnScreen();

    const CalculatorState& state() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectCommands();
    void keepTabStopOnChoice();
    void fitLabels();
    void finishFirstShow();

    CalculatorState state_;
    ControlsView view_;
    QAbstractButton* optMonth_ = nullptr;
    QAbstractButton* optYear_ = nullptr;
    std::vector<std::pair<const ControlSpec*, QWidget*>> labels_;
    bool labelsFitted_ = false;
};
