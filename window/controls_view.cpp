#include "window/controls_view.h"

#include "window/system_colours.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

ControlsView::ControlsView(QWidget* window) : window_(window) {}

void ControlsView::attach(BoxId box, QLineEdit* edit)
{
    boxes_[static_cast<std::size_t>(box)] = edit;
}

QLineEdit* ControlsView::box(BoxId box) const
{
    return boxes_[static_cast<std::size_t>(box)];
}

QString ControlsView::getText(BoxId id) const
{
    return box(id)->text();
}

void ControlsView::setText(BoxId id, const QString& text)
{
    box(id)->setText(text);
}

void ControlsView::setFocus(BoxId id)
{
    box(id)->setFocus(Qt::OtherFocusReason);
}

void ControlsView::showMessage(const QString& prompt, const QString& title)
{
    QMessageBox message(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, window_);
    message.setAccessibleName(title); // the prompt is read from its label
    message.exec();
}

void ControlsView::setEnabled(BoxId id, bool enabled)
{
    box(id)->setEnabled(enabled);
}

void ControlsView::setBackColor(BoxId id, SystemColour colour)
{
    QLineEdit* edit = box(id);
    QPalette palette = edit->palette();
    // All groups, or a disabled box would show the style's own colour.
    palette.setColor(QPalette::Base, systemColour(colour, QApplication::palette()));
    edit->setPalette(palette);
}

void ControlsView::close()
{
    window_->close();
}
