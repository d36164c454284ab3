#pragma once

// Where Qt's line edit lays out its one line of text. Qt keeps these places
// to itself; the boxes that draw or measure their text as the line edit does
// rebuild them here, once, from what QLineEdit's own painting does.

#include <QRect>

class QFont;
class QLineEdit;

// The line edit keeps this many pixels free on each side of its text.
inline constexpr int kLineEditMargin = 2;
// Right-aligned text that fits ends this far inside that margin: a pixel the
// line edit keeps for the cursor after the text, and one more that its
// alignment takes.
inline constexpr int kRightAlignedTextEnd = 2;
// The cursor rectangle is a pixel taller than the line of text.
inline constexpr int kCursorBelowLine = 1;

// Inside the frame and the text margins, as the style gives it.
QRect textArea(const QLineEdit* edit);
// The text area less the line edit's own margins: where its text may stand.
QRect textRoom(const QLineEdit* edit);
// Where a line of the given height starts: the line edit centres it
// vertically in the text area.
int lineTop(const QRect& area, int lineHeight);
// How far below the box's top the baseline of text in `font` lies.
int baselineIn(const QLineEdit* edit, const QFont& font);
