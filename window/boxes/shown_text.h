#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

// A box's text as it stands on screen, so that a screen reader's review mode
// finds each character where a sighted user sees it. An elided result shows
// an ellipsis for its head: every character it stands for is found there.
struct ShownText
{
    QString text;         // as drawn, the ellipsis included
    QFont font;           // as drawn, shrunk or not
    QPoint origin;        // the top left of the text line, in the box's coordinates
    int height = 0;       // of the line
    qsizetype hidden = 0; // characters of the whole text the ellipsis stands for

    // In the box's coordinates; empty past the end of the text.
    QRect characterRect(qsizetype offset) const;
    // The character of the whole text under the point, or -1 beside the text.
    qsizetype characterAt(QPoint point) const;

    // Where a character of the whole text is drawn: its index in `text`.
    qsizetype drawnCharacter(qsizetype offset) const;
    // Where a caret position of the whole text falls in `text`: before the
    // ellipsis at the start, just after it anywhere in the hidden head.
    qsizetype drawnPosition(qsizetype position) const;
};
