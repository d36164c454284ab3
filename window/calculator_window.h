#pragma once

// The calculator's one window. It owns the CalculatorState and a ControlsView
// on its widgets, and does nothing but turn clicks into calls: 計算 runs the
// Calculate command, the other buttons and the period options run the window
// commands. Those read and write the boxes only through the view. Besides,
// the window takes its colours and the sizes of its labels from the desktop,
// again whenever the desktop's scheme or fonts change.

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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectCommands();
    void applyColours();
    void fitLabels();
    void followDesktop();
    void finishFirstShow();

    CalculatorState state_;
    ControlsView view_;
    QAbstractButton* optMonth_ = nullptr;
    QAbstractButton* optYear_ = nullptr;
    std::vector<std::pair<const ControlSpec*, QWidget*>> labels_;
    bool labelsFitted_ = false;
    // True while the window sets its own fonts and palettes: the change
    // events those send need no answer.
    bool ownChange_ = true;
    bool desktopChangePending_ = false;
};
