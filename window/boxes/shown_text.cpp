#include "window/boxes/shown_text.h"

#include "window/boxes/text_line.h"

#include <QtMath>

qsizetype ShownText::drawnCharacter(qsizetype offset) const
{
    if (hidden == 0)
        return offset;
    return offset < hidden ? 0 : offset - hidden + 1;
}

qsizetype ShownText::drawnPosition(qsizetype position) const
{
    return position > 0 ? drawnCharacter(position - 1) + 1 : 0;
}

QRect ShownText::characterRect(qsizetype offset) const
{
    const qsizetype whole = text.size() - (hidden > 0 ? 1 : 0) + hidden;
    if (offset < 0 || offset >= whole)
        return {};
    const qsizetype at = drawnCharacter(offset);
    const TextLine line(text, font);
    const int left = origin.x() + qFloor(line.x(at));
    const int right = origin.x() + qCeil(line.x(at + 1));
    return {left, origin.y(), std::max(right - left, 1), height};
}

qsizetype ShownText::characterAt(QPoint point) const
{
    if (text.isEmpty() || point.y() < origin.y() || point.y() >= origin.y() + height)
        return -1;
    const TextLine line(text, font);
    const qreal x = point.x() - origin.x();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (x >= line.x(at) && x < line.x(at + 1))
            return hidden > 0 ? (at == 0 ? 0 : at + hidden - 1) : at;
    }
    return -1;
}
