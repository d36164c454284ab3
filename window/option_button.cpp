#include "window/option_button.h"

#include "window/box_accessibility.h"

#include <QStyle>
#include <QStyleOptionButton>

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent)
{
    installBoxAccessibility();
}

QRect OptionButton::clickRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, this);
}
