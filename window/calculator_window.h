#pragma once

// The calculator's one window. It owns the CalculatorState, the widgets the
// control table lists and a ControlsView on the boxes among them. Clicks
// become calls: each button runs the command its row names, 計算 the
// Calculate command and the others the window commands, which reach the boxes
// only through the view. Besides that, the window sizes each label to its
// caption and adds the larger icons once it is first drawn, takes its colours
// and the sizes of its labels from the desktop again whenever the desktop's
// scheme or fonts change, and filters the arrow keys on the period options so
// that the focus stays in the period box a switch has chosen.

#include "core/calculator_state.h"
#include "window/controls_view.h"

#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
enum class Command;
struct ControlRow;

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
    void connectCommand(QAbstractButton* button, Command command);
    void keepTabStopOnChoice();
    void applyColours();
    void fitLabels();
    void followDesktop();
    void finishFirstShow();

    CalculatorState state_;
    ControlsView view_;
    QAbstractButton* optMonth_ = nullptr;
    QAbstractButton* optYear_ = nullptr;
    std::vector<std::pair<const ControlRow*, QWidget*>> labels_;
    bool labelsFitted_ = false;
    // True while the window sets its own fonts and palettes: the change
    // events those send need no answer.
    bool ownChange_ = true;
    bool desktopChangePending_ = false;
};
