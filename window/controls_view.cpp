#include "window/controls_view.h"

#include "window/appearance/system_colours.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

ControlsView::ControlsView(QWidget* window) : window_(window)
{
    backgrounds_.fill(SystemColour::WindowInterior);
}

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
    message.setAccessibleName(title);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48, beside Qt 6.8, reads an alert's text from its description,
    // and from its labels only where they hold three words between spaces,
    // which a Japanese prompt never does. Orca 43, beside Qt 6.4, reads the
    // label and would say a description after it once more.
    message.setAccessibleDescription(prompt);
#endif
    message.exec();
}

void ControlsView::setEnabled(BoxId id, bool enabled)
{
    box(id)->setEnabled(enabled);
}

void ControlsView::setBackColor(BoxId id, SystemColour colour)
{
    backgrounds_[static_cast<std::size_t>(id)] = colour;
    this->colour(id, QApplication::palette());
}

void ControlsView::followPalette(const QPalette& desktop)
{
    for (const BoxId box : kAllBoxes)
        colour(box, desktop);
}

// The box's own palette: its outline, and its background in all groups, or a
// disabled box would show the style's own colour.
void ControlsView::colour(BoxId id, const QPalette& desktop)
{
    QPalette palette = outlinedBoxPalette(desktop);
    palette.setColor(QPalette::Base,
                     systemColour(backgrounds_[static_cast<std::size_t>(id)], desktop));
    box(id)->setPalette(palette);
}

void ControlsView::close()
{
    window_->close();
}
