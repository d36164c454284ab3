#include "window/boxes/line_edit_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

QRect textArea(const QLineEdit* edit)
{
    // The frame option as QLineEdit::initStyleOption() makes it.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins());
}

QRect textRoom(const QLineEdit* edit)
{
    return textArea(edit).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

int lineTop(const QRect& area, int lineHeight)
{
    return area.top() + (area.height() - lineHeight + 1) / 2;
}

int baselineIn(const QLineEdit* edit, const QFont& font)
{
    const QFontMetrics metrics(font);
    return lineTop(textArea(edit), metrics.height()) + metrics.ascent();
}
