#pragma once

// The calculator's state as data: the figures it keeps between commands, in
// the widths that decide the results.

#include <cstdint>

// A 16-bit truth value stored as -1 (true) or 0 (false), never anything else.
class Bool16
{
public:
    constexpr Bool16() = default;
    constexpr Bool16(bool value) : raw_(value ? -1 : 0) {} // NOLINT: converts like bool
    constexpr operator bool() const { return raw_ != 0; }  // NOLINT
    constexpr std::int16_t raw() const { return raw_; }

private:
    std::int16_t raw_ = 0;
};
static_assert(sizeof(Bool16) == 2);

// The retained figures. Their widths decide the results: amounts are carried
// in single precision, the period as a byte.
struct CalculatorState
{
    float sngEn = 0;
    float sngTTS = 0;
    float sngRiritsu = 0;
    std::uint8_t bytMonth = 0;
    std::uint8_t bytYear = 0;
    float sngGan = 0;
    float sngRisoku = 0;
    float sngMotori = 0;
    float sngTesu = 0;
    Bool16 blnMonthMode; // true: the period is in months (txtMonth); false: years (txtYear)
    float sngBunki = 0;
};
static_assert(sizeof(float) == 4, "single precision must be IEEE 754 binary32");
