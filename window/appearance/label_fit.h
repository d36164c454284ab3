#pragma once

// Where each label goes once its caption is laid out in the font it draws
// with: the layout's sizes are those of the font it was drawn in, and other
// Japanese fonts run wider and taller.

#include <QRect>

class QLabel;
class QLineEdit;
struct ControlRow;

// Where the label goes as it draws its caption now. A unit stands beside the
// figures of `box`; a heading has none.
QRect fittedLabelRect(const ControlRow& row, const QLabel* label, const QLineEdit* box);
