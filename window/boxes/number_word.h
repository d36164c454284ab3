#pragma once

#include <QString>

#include <utility>

// What a double click takes in a box that holds one number: the number whole,
// as one word. Digits (ASCII or full width) with the decimal separators and
// digit groups between them, an exponent (e or E with its own sign), and a
// sign just before the first digit. Units, currency signs and anything else
// stand apart, so 100 in 100万円 or 1,000,000 in ¥1,000,000 is taken alone.
//
// The number that overlaps the characters from start to end (as Qt's own
// word at the click), as {start, end}; {-1, -1} where none does.
std::pair<qsizetype, qsizetype> numberOver(const QString& text, qsizetype start, qsizetype end);
