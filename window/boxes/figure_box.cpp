#include "window/boxes/figure_box.h"

#include "core/figure_text.h"
#include "window/boxes/box_sizes.h"
#include "window/boxes/line_edit_text.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

FigureBox::FigureBox(QWidget* parent) : QLineEdit(parent), ownFont_(font())
{
    connect(this, &QLineEdit::textChanged, this, &FigureBox::refit);
}

void FigureBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (fitting_)
        return;
    if (event->type() == QEvent::FontChange) {
        QFont incoming = font();
        if (shrunkTo_ > 0 && incoming.pixelSize() == shrunkTo_)
            incoming.setPixelSize(pixelSizeOf(ownFont_));
        ownFont_ = incoming;
        refit();
    } else if (event->type() == QEvent::StyleChange) {
        refit();
    }
}

void FigureBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    refit();
}

void FigureBox::refit()
{
    if (fitting_)
        return;
    const QScopedValueRollback guard(fitting_, true);

    const QString whole = text();
    TextFit fit{ownFont_};
    // Nothing to measure in an empty box; loading fonts would only slow the start.
    if (!whole.isEmpty()) {
        const int floor = std::min(pixelSizeOf(ownFont_), pointsToPixels(kResultFloorPoints));
        fit = fitText(whole, ownFont_, textRoom(this).width(), floor,
                      elides() ? Beyond::Ellipsis : Beyond::Scroll);
    }
    if (fit.font != font())
        setFont(fit.font);
    shrunkTo_ = fit.font == ownFont_ ? 0 : fit.font.pixelSize();
    showFit(whole, fit);
}

// Qt takes a word at the click, and starts its wait for a third click that
// selects everything; the figure that word is part of is taken whole.
void FigureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !hasSelectedText())
        return;
    const auto [start, end] = figureOver(text(), selectionStart(), selectionEnd());
    if (start >= 0)
        setSelection(static_cast<int>(start), static_cast<int>(end - start));
}
