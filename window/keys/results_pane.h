#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QLineEdit;
class QWidget;

// The results as a pane of the window that the keyboard reaches. F6 or
// Shift+F6, the keys for moving between the panes of a window, move the focus
// from wherever it is to the first result that holds a figure, which is
// selected whole for copying, and back again to where it came from. In the
// results, Tab and Shift+Tab, Down and Up move among those that hold
// figures and stay there; Escape goes back too. The results stay out of the
// ordinary Tab order. With every result empty, F6 still goes to the first.
class ResultsPane final : public QObject
{
public:
    // results: in their order on screen; fallback: where the focus goes back
    // to when the control it came from can no longer take it.
    ResultsPane(QWidget* window, std::vector<QLineEdit*> results, QWidget* fallback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void enter();
    void leave();
    void step(int direction);
    bool isResult(const QWidget* widget) const;

    QWidget* window_;
    std::vector<QLineEdit*> results_;
    QWidget* fallback_;
    QPointer<QWidget> cameFrom_;
};
