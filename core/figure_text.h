#pragma once

// What makes a figure in a box's text, the one rule that both the reading
// (number_conversions.*, box_units.*) and the double click that takes a
// figure whole follow: the blanks around it, its digits, its sign, the
// separators between its digits and its exponent.

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <utility>

// The blanks around a figure, which every reading ignores: ASCII's (a space,
// and tab to carriage return, as a copied spreadsheet cell ends), and the
// ideographic blank a Japanese IME types for Space.
constexpr bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

// The text without the blanks at either end.
constexpr QStringView withoutBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front().unicode()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back().unicode()))
        text.chop(1);
    return text;
}

// A digit: ASCII, full width (as an IME types it) or a script's own.
inline bool isFigureDigit(QChar c)
{
    return c.isDigit();
}

// A sign, which stands first in a figure or in its exponent: plus and
// minus in ASCII and full width, the minus sign U+2212, and the long-vowel
// mark ー that an IME in hiragana mode types for "-".
bool isSign(QChar c);

// Between two digits: a decimal separator or a digit group's, in ASCII, in
// full width, or the locale's own (a narrow blank in French).
bool joinsDigits(QChar c, const QLocale& locale);

// The letter that starts an exponent in every locale.
constexpr bool isExponentMark(QChar c)
{
    return c == u'e' || c == u'E';
}

// The ASCII form of a full-width digit, full stop, comma, plus or minus; of
// ー where it stands first, as a sign; else the character itself.
QChar asciiForm(QChar c, bool first);

// What a double click takes in a box that holds one number: the number
// whole, as one word. Digits with the separators between them, an exponent
// with its own sign, and a sign just before the first digit. Units,
// currency signs and anything else stand apart, so 100 in 100万円 or
// 1,000,000 in ¥1,000,000 is taken alone.
//
// The figure that overlaps the characters from start to end (as Qt's own
// word at the click), as {start, end}, read in the default locale;
// {-1, -1} where none does.
std::pair<qsizetype, qsizetype> figureOver(const QString& text, qsizetype start, qsizetype end);
