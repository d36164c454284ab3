#include "window/boxes/text_line.h"

TextLine::TextLine(const QString& text, const QFont& font, const QPaintDevice* device)
    : layout_(text, font, device)
{
    layout_.beginLayout();
    line_ = layout_.createLine();
    layout_.endLayout();
}

void TextLine::draw(QPainter* painter, QPointF origin,
                    const QList<QTextLayout::FormatRange>& selections, const QRectF& clip) const
{
    layout_.draw(painter, origin, selections, clip);
}
