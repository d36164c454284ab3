#include "window/boxes/input_box.h"

#include "window/boxes/line_edit_text.h"
#include "window/boxes/text_line.h"

InputBox::InputBox(QWidget* parent) : FigureBox(parent) {}

// The line edit keeps its scrolling to itself, but its cursor rectangle
// stands centred on the caret: the caret's place in the laid-out text gives
// where the text starts.
ShownText InputBox::shownText() const
{
    const TextLine line(text(), font());
    const QRect caret = cursorRect();
    const int caretX = caret.x() + caret.width() / 2;
    return {text(), font(), QPoint(caretX - qRound(line.x(cursorPosition())), caret.y()),
            caret.height() - kCursorBelowLine};
}
