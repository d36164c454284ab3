#pragma once

// The blanks around a figure, which every reading ignores: ASCII's (a space,
// and tab to carriage return, as a copied spreadsheet cell ends), and the
// ideographic blank a Japanese IME types for Space. The units and the number
// conversions trim by this one rule, so that a fault in it shows in both.

#include <QStringView>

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
