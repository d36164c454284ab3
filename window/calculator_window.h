#pragma once

// The calculator's one window. It owns the CalculatorState, the widgets the
// control table lists and a ControlsView on the boxes among them, and builds,
// wires and follows the desktop; nothing else. Clicks become calls: each
// button runs the command its row names, 計算 the Calculate command and the
// others the window commands, which reach the boxes only through the view.
// Besides that, the window sizes each label to its caption and adds the
// larger icons once it is first drawn, and takes its colours and the sizes
// of its labels from the desktop again whenever the desktop's scheme or
// fonts change. What a box knows lives in window/boxes/, what an option
// knows in OptionButton.

#include "core/calculator_state.h"
#include "window/controls_view.h"
#include "window/results_announcement.h"

#include <QWidget>

#include <utility>
#include <vector>

class OptionButton;
class QAbstractButton;
class QLabel;
enum class Command;
struct ControlRow;

class CalculatorWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit CalculatorWindow(QWidget* parent = nullptr);

    // Places the window, its frame included, in the middle of its screen's
    // available area, and again once the frame's size is known.
    void centreOnScreen();

    const CalculatorState& state() const { return state_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void chooseUnitInUse();
    void connectCommand(QAbstractButton* button, Command command);
    void applyColours();
    void fitLabels();
    void followDesktop();
    void finishFirstShow();

    CalculatorState state_;
    ControlsView view_;
    ResultsAnnouncer announcer_{this};
    std::vector<OptionButton*> options_;
    std::vector<std::pair<const ControlRow*, QLabel*>> labels_;
    bool labelsFitted_ = false;
    bool centred_ = false;
    // True while the window sets its own fonts and palettes: the change
    // events those send need no answer.
    bool ownChange_ = true;
    bool desktopChangePending_ = false;
};
