#include "window/output_box.h"

#include "window/box_accessibility.h"
#include "window/control_table.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// Qt's line edit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;

int pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// The width the line edit's own layout gives the text, the last glyph's
// bearing included.
int laidOutWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qRound(line.naturalTextWidth());
}

// Whether the line edit shows the text without scrolling: it needs the
// text's width and a pixel for the cursor. One pixel more absorbs the width
// changing by a pixel from one scale to another.
bool fitsIn(int room, const QFont& font, const QString& text)
{
    return laidOutWidth(font, text) + 2 <= room;
}

const QString kEllipsis = QStringLiteral("\u2026");

} // namespace

OutputBox::OutputBox(QWidget* parent) : QLineEdit(parent), ownFont_(font())
{
    installBoxAccessibility();
    setReadOnly(true);
    // Out of the tab chain, yet a click still lets the user select and copy.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QLineEdit::textChanged, this, &OutputBox::fitText);
}

void OutputBox::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (fitting_)
        return;
    if (event->type() == QEvent::FontChange) {
        // A font the box inherits (its window's, the application's) arrives
        // through the smaller size fitText() gave it, which stays set: the
        // box's own size is still the one it had.
        QFont incoming = font();
        if (shrunkTo_ > 0 && incoming.pixelSize() == shrunkTo_)
            incoming.setPixelSize(pixelSizeOf(ownFont_));
        ownFont_ = incoming;
        fitText();
    } else if (event->type() == QEvent::StyleChange) {
        fitText();
    }
}

void OutputBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

QRect OutputBox::textLine(const QStyleOptionFrame& option) const
{
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

int OutputBox::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return textLine(option).width();
}

void OutputBox::fitText()
{
    if (fitting_)
        return;
    const QScopedValueRollback guard(fitting_, true);

    const QString whole = text();
    if (whole.isEmpty()) {
        // Nothing to measure; loading fonts here would only slow the start.
        if (font() != ownFont_)
            setFont(ownFont_);
        shrunkTo_ = 0;
        setToolTip(QString());
        elided_ = false;
        hidden_ = 0;
        return;
    }
    const int room = textRoom();
    const int floor = std::min(pixelSizeOf(ownFont_), pointsToPixels(kResultFloorPoints));
    QFont shown = ownFont_;
    for (int pixels = pixelSizeOf(ownFont_); pixels > floor && !fitsIn(room, shown, whole);)
        shown.setPixelSize(--pixels);
    const bool elided = !fitsIn(room, shown, whole);

    if (shown != font())
        setFont(shown);
    shrunkTo_ = shown == ownFont_ ? 0 : shown.pixelSize();
    setToolTip(shown == ownFont_ && !elided ? QString() : whole);

    // How much of the text the ellipsis stands for: as little as leaves the
    // rest room beside it.
    qsizetype hidden = 0;
    if (elided) {
        hidden = whole.size();
        while (hidden > 0 && fitsIn(room, shown, kEllipsis + whole.sliced(hidden - 1)))
            --hidden;
    }
    if (elided != elided_ || hidden != hidden_) {
        elided_ = elided;
        hidden_ = hidden;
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
        QLineEdit::mouseDoubleClickEvent(event);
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
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect room = textLine(panel);
    const QString shown = elided_ ? kEllipsis + text().sliced(hidden_) : text();
    QTextLayout layout(shown, font(), this);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetrics rounded(font());
    const int height = std::max(rounded.boundingRect(shown).height(), rounded.height());
    const int x = room.left() + room.width() - qRound(line.naturalTextWidth()) - 2;
    const int y = room.top() + (room.height() - height + 1) / 2;
    return {shown, font(), QPoint(x, y), height, elided_ ? hidden_ : 0};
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
    const QRect room = textLine(panel);
    const ShownText shown = shownText();
    const qsizetype hidden = shown.hidden;

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const auto shownAt = [&](qsizetype at) {
            return at <= hidden ? (at > 0 ? 1 : 0) : at - hidden + 1;
        };
        const qsizetype start = selectionStart() < hidden ? 0 : shownAt(selectionStart());
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(start);
        range.length = static_cast<int>(shownAt(selectionEnd()) - start);
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections << range;
    }

    QTextLayout layout(shown.text, font(), this);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, shown.origin, selections, room);
}
