#pragma once

// How far apart colours look, whatever their hue: the measures the window's
// shades and outlines are chosen by, and that its tests judge them by.

class QColor;

// WCAG's relative luminance, from 0 (black) to 1 (white).
double luminance(const QColor& colour);
// WCAG's contrast ratio, from 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// CIE L*, from 0 (black) to 100 (white), in which equal steps look equally
// far apart.
double lightness(const QColor& colour);
// How far apart two colours look, hue and all: their distance in CIE L*a*b*,
// where L* runs from 0 to 100.
double difference(const QColor& one, const QColor& other);
