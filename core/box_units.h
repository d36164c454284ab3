#pragma once

// What an input box takes around its number, besides blanks: the unit its
// label shows, in the forms Japanese bank and broker pages print it, so that
// a figure copied from such a page reads as it is. The yen boxes also take a
// yen sign before the number, and the yen principal 万 (ten thousand) or 億
// (a hundred million) after its digits, before an optional 円. A box knows
// its own unit alone: 5円 in the rate box is no number.

#include "core/box_id.h"

#include <QString>

#include <span>
#include <string_view>

// The number of a box's text with what the box takes around it taken off:
// what the number conversions then read. 万 and 億 become an exponent, so
// that 1.5万 reads as exactly 15000. Anything else is left as it is, and so
// does not read as a number.
QString numberIn(const QString& text, BoxId box);

// The units the box takes after its number, longest first; none for a result.
std::span<const std::u16string_view> unitsOf(BoxId box);
