#pragma once

// Text to number and back, in the user's locale (QLocale's default), and the
// guard that every stored arithmetic result passes through.

#include <QString>

#include <cstdint>

// The one failure of a calculation. It carries nothing: whatever went wrong,
// the user sees the same message.
struct ConversionFailure
{};

// Read a decimal number typed in the user's locale. Full-width digits, full
// stop, comma, plus and minus (as a Japanese IME types them) count as their
// ASCII forms, as does a leading long-vowel mark ー for the minus sign, and
// blanks around the number, ASCII or ideographic, are ignored. An exponent
// reads as e or E in every locale, and as the locale's own symbol (×10^ in
// Swedish) where it has one.
// Infinities, NaNs and anything that is not a number throw ConversionFailure.
float toSingle(const QString& text); // also throws outside the single range
double toDouble(const QString& text);
// Rounded to the nearest integer, ties to even; throws outside 0 to 255.
std::uint8_t toByte(const QString& text);

// Two decimals, no digit grouping, the locale's decimal separator.
QString formatFixed2(float value);
// At most seven significant digits, exact halves rounded away from zero as
// formatFixed2 rounds them, no trailing zeros, no digit grouping; plain
// digits from 0.0001 up to below 1e15, an exponent outside.
QString singleToText(float value);

// Store an arithmetic result carried in double precision. Throws
// ConversionFailure when it is not finite (a division by zero, an invalid
// operation or an overflow) or, for a single, when rounding it overflows.
void guardedStore(double result, float& field);
void guardedStore(double result, double& field);
