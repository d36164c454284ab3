#pragma once

// Texts that a keyboard, an input method or the clipboard can put into a box:
// digits and signs, full-width forms, blanks of every width, emoji, other
// scripts, control characters, words Qt would read as infinities, and long
// runs of all of these. Every choice comes from the caller's generator, so a
// seed gives the same texts again.

#include <QChar>
#include <QString>

#include <random>

using SoakRandom = std::mt19937_64;

// A uniformly chosen integer in [low, high].
int uniform(SoakRandom& random, int low, int high);
// True with the given chance in percent.
bool chance(SoakRandom& random, int percent);

// A text of `pieces` fragments drawn from every family.
QString hostileText(SoakRandom& random, int pieces);
// A few fragments mostly, now and then dozens.
QString shortHostileText(SoakRandom& random);
// A clipboard's worth: up to several thousand fragments.
QString longHostileText(SoakRandom& random);
// Between 64 Ki and 1 Mi characters, as a big paste brings.
QString megabyteText(SoakRandom& random);

// Which input a plausible number is meant for: the ranges differ.
enum class NumberFor
{
    Yen,
    Rate,
    Percent,
    Period,
    Commission,
};

// A number a saver might type, in the given decimal separator: mostly
// ordinary, sometimes full-width, surrounded by blanks, negative, in
// exponent form or out of the period's range.
QString plausibleNumber(SoakRandom& random, NumberFor input, QChar decimalPoint);

// The text with control characters, surrogates and non-ASCII escaped, cut to
// a readable length, for the action log.
QString describe(const QString& text);
