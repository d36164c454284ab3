#include "window/shown_text.h"

#include <QTextLayout>
#include <QtMath>

namespace {

// Where each caret position of the line falls, as the box lays it out.
class Line
{
public:
    Line(const QString& text, const QFont& font) : layout_(text, font)
    {
        layout_.beginLayout();
        line_ = layout_.createLine();
        layout_.endLayout();
    }

    qreal x(qsizetype position) const { return line_.cursorToX(static_cast<int>(position)); }

private:
    QTextLayout layout_;
    QTextLine line_;
};

} // namespace

QRect ShownText::characterRect(qsizetype offset) const
{
    const qsizetype whole = text.size() - (hidden > 0 ? 1 : 0) + hidden;
    if (offset < 0 || offset >= whole)
        return {};
    const qsizetype at = hidden > 0 ? (offset < hidden ? 0 : offset - hidden + 1) : offset;
    const Line line(text, font);
    const int left = origin.x() + qFloor(line.x(at));
    const int right = origin.x() + qCeil(line.x(at + 1));
    return {left, origin.y(), std::max(right - left, 1), height};
}

qsizetype ShownText::characterAt(QPoint point) const
{
    if (text.isEmpty() || point.y() < origin.y() || point.y() >= origin.y() + height)
        return -1;
    const Line line(text, font);
    const qreal x = point.x() - origin.x();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (x >= line.x(at) && x < line.x(at + 1))
            return hidden > 0 ? (at == 0 ? 0 : at + hidden - 1) : at;
    }
    return -1;
}
