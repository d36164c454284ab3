#include "window/keys/results_pane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

#include <algorithm>

ResultsPane::ResultsPane(QWidget* window, std::vector<QLineEdit*> results, QWidget* fallback)
    : QObject(window), window_(window), results_(std::move(results)), fallback_(fallback)
{
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
        new QShortcut(keys, window_, this, &ResultsPane::toggle);
    for (QLineEdit* result : results_)
        result->installEventFilter(this);
    // However the focus came into the results, by F6 or by a click, it goes
    // back to where it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (isResult(now) && old && !isResult(old) && window_->isAncestorOf(old))
            cameFrom_ = old;
    });
}

bool ResultsPane::isResult(const QWidget* widget) const
{
    return std::ranges::find(results_, widget) != results_.end();
}

void ResultsPane::toggle()
{
    if (isResult(window_->focusWidget()))
        leave();
    else
        enter();
}

void ResultsPane::enter()
{
    const auto holding = std::ranges::find_if(
        results_, [](const QLineEdit* result) { return !result->text().isEmpty(); });
    (holding != results_.end() ? *holding : results_.front())->setFocus(Qt::ShortcutFocusReason);
}

void ResultsPane::leave()
{
    QWidget* back = cameFrom_;
    if (!back || !back->isEnabled() || !back->isVisible() || back->focusPolicy() == Qt::NoFocus)
        back = fallback_;
    back->setFocus(Qt::OtherFocusReason);
}

void ResultsPane::step(int direction)
{
    const auto at = std::ranges::find(results_, window_->focusWidget());
    const auto count = static_cast<std::ptrdiff_t>(results_.size());
    std::ptrdiff_t index = at - results_.begin();
    for (std::ptrdiff_t moved = 1; moved < count; ++moved) {
        const std::ptrdiff_t next = ((index + direction * moved) % count + count) % count;
        if (!results_[static_cast<std::size_t>(next)]->text().isEmpty()) {
            results_[static_cast<std::size_t>(next)]->setFocus(
                direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool ResultsPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isResult(qobject_cast<QWidget*>(watched)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if (modifiers != Qt::NoModifier && !shift)
        return false;
    switch (key->key()) {
    case Qt::Key_Tab:
        step(shift ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        step(-1);
        return true;
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Escape:
        leave();
        return true;
    default:
        return false;
    }
}
