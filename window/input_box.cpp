#include "window/input_box.h"

#include "window/box_accessibility.h"

#include <QTextLayout>

InputBox::InputBox(QWidget* parent) : QLineEdit(parent)
{
    installBoxAccessibility();
}

// The line edit keeps its scrolling to itself, but its cursor rectangle
// stands centred on the caret: the caret's place in the laid-out text gives
// where the text starts.
ShownText InputBox::shownText() const
{
    QTextLayout layout(text(), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect caret = cursorRect();
    const int caretX = caret.x() + caret.width() / 2;
    return {text(), font(), QPoint(caretX - qRound(line.cursorToX(cursorPosition())), caret.y()),
            caret.height() - 1};
}
