#pragma once

// Shared by the fuzz targets: the locales an input may choose, the shapes of
// the texts the program writes, and the way a broken invariant is reported.

#include <QLocale>
#include <QString>

#include <cstdint>

// Makes one of a small fixed list of locales the default and returns it:
// full stop and comma decimals, grouping marks (comma, full stop, narrow
// no-break space, apostrophe) that the program must never write, and signs
// that are not plain ASCII. Choice 0 is the C locale.
QLocale useLocale(std::uint8_t choice);

// Prints the invariant and what led to it, then traps so that libFuzzer
// reports the input as a crash and keeps it.
[[noreturn]] void fail(const char* invariant, const QString& context);

template <typename Describe>
void require(bool holds, const char* invariant, const Describe& describe)
{
    if (!holds)
        fail(invariant, describe());
}

// A number written in the given locale, rewritten with the C locale's
// symbols: '-', '+', '.', 'e'.
QString inCForm(const QString& text, const QLocale& locale);

// A text with control and non-ASCII characters spelled out, for reports.
QString visible(const QString& text);

// What formatFixed2 writes: optional minus, digits, the decimal separator,
// exactly two digits; ASCII digits, no grouping.
bool isFixed2Text(const QString& text, const QLocale& locale);
// What singleToText writes: optional minus, digits, a fraction without
// trailing zeros, an optional exponent; at most seven significant digits.
bool isGeneralText(const QString& text, const QLocale& locale);
