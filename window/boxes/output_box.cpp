#include "window/boxes/output_box.h"

#include "window/boxes/line_edit_text.h"
#include "window/boxes/text_line.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

OutputBox::OutputBox(QWidget* parent) : FigureBox(parent)
{
    setReadOnly(true);
    // Out of the tab chain, yet a click still lets the user select and copy.
    setFocusPolicy(Qt::ClickFocus);
}

void OutputBox::showFit(const QString& text, const TextFit& fit)
{
    setToolTip(text.isEmpty() || (fit.font == ownFont() && !fit.elided) ? QString() : text);
    if (fit.elided != elided_ || fit.hidden != hidden_) {
        elided_ = fit.elided;
        hidden_ = fit.hidden;
        update();
    }
}

// A drag over the shortened text cannot say which of the hidden digits it
// means, so a click or a drag there takes the whole number, as Ctrl+A does.
bool OutputBox::takesWholeNumber(QMouseEvent* event)
{
    if (!elided_ || event->button() != Qt::LeftButton)
        return false;
    selectAll();
    event->accept();
    return true;
}

void OutputBox::mousePressEvent(QMouseEvent* event)
{
    if (!takesWholeNumber(event))
        QLineEdit::mousePressEvent(event);
}

void OutputBox::mouseMoveEvent(QMouseEvent* event)
{
    if (elided_ && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void OutputBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!takesWholeNumber(event))
        FigureBox::mouseDoubleClickEvent(event);
}

void OutputBox::paintEvent(QPaintEvent* event)
{
    if (elided_)
        paintElided();
    else
        QLineEdit::paintEvent(event);
}

// Placed as the line edit places right-aligned text that fits, which all
// text does that is not elided.
ShownText OutputBox::shownText() const
{
    const QRect room = textRoom(this);
    const QString shown = elided_ ? kEllipsis + text().sliced(hidden_) : text();
    const TextLine line(shown, font(), this);
    const QFontMetrics rounded(font());
    const int height = std::max(rounded.boundingRect(shown).height(), rounded.height());
    const int x = room.left() + room.width() - line.width() - kRightAlignedTextEnd;
    return {shown, font(), QPoint(x, lineTop(room, height)), height, elided_ ? hidden_ : 0};
}

// The tail of the text, with an ellipsis standing for the digits in front of
// it, drawn where the line edit would draw text, with the selection mapped
// onto what shows.
void OutputBox::paintElided()
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const ShownText shown = shownText();

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // A selection that starts in the hidden head takes in the ellipsis.
        const qsizetype start =
            selectionStart() < shown.hidden ? 0 : shown.drawnPosition(selectionStart());
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(shown.drawnPosition(selectionEnd()) - start);
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections << range;
    }

    painter.setPen(palette().color(QPalette::Text));
    TextLine(shown.text, font(), this).draw(&painter, shown.origin, selections, textRoom(this));
}
