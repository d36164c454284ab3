#pragma once

#include <QList>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

// One line of text laid out as a box or a label lays it out, fallback fonts
// included: its width, where each caret position falls, and how far it
// reaches above and below its baseline.
class TextLine
{
public:
    TextLine(const QString& text, const QFont& font, const QPaintDevice* device = nullptr);
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    qreal naturalWidth() const { return line_.naturalTextWidth(); }
    int width() const { return qRound(line_.naturalTextWidth()); }
    qreal x(qsizetype position) const { return line_.cursorToX(static_cast<int>(position)); }
    qreal ascent() const { return line_.ascent(); }
    qreal descent() const { return line_.descent(); }

    void draw(QPainter* painter, QPointF origin, const QList<QTextLayout::FormatRange>& selections,
              const QRectF& clip) const;

private:
    QTextLayout layout_;
    QTextLine line_;
};
