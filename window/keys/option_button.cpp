#include "window/keys/option_button.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent)
{
    connect(this, &QAbstractButton::toggled, this, &OptionButton::keepTabStopOnChoice);
}

void OptionButton::pair(OptionButton* first, OptionButton* second)
{
    first->partner_ = second;
    second->partner_ = first;
    first->keepTabStopOnChoice();
    second->keepTabStopOnChoice();
}

QRect OptionButton::clickRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, this);
}

// An arrow key on one option chooses the other, as a click on it would. Qt
// would choose it too, but then take the focus back to the option button,
// away from the period box the choice has just put it in.
void OptionButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (partner_) {
            partner_->click();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QRadioButton::keyPressEvent(event);
}

// A press on the option not chosen gives it the focus, and Qt the tab stop,
// even when the release lands elsewhere and chooses nothing.
void OptionButton::focusOutEvent(QFocusEvent* event)
{
    keepTabStopOnChoice();
    if (partner_)
        partner_->keepTabStopOnChoice();
    QRadioButton::focusOutEvent(event);
}

// Tab reaches the options at the one that is chosen. Qt keeps the tab stop
// on whichever option last had the focus, and an arrow key chooses the
// other without giving it the focus.
void OptionButton::keepTabStopOnChoice()
{
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                               : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}
