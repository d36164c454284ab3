#pragma once

// The calculator's state as data, and the one interface through which the
// calculation reaches the window's boxes. Nothing here knows about widgets:
// the window implements CalculatorView, tests implement it with a recorder.

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

// The eleven text boxes, six inputs then five outputs, by control name.
enum class BoxId : std::uint8_t
{
    txtEn,
    txtTTS,
    txtRiritsu,
    txtMonth,
    txtYear,
    txtTesu,
    txtGan,
    txtRisoku,
    txtMotori,
    txtBunki,
    txtTTM,
};

// The boxes the user types into, and those only the program writes.
inline constexpr std::array kInputBoxes = {BoxId::txtEn,    BoxId::txtTTS,  BoxId::txtRiritsu,
                                           BoxId::txtMonth, BoxId::txtYear, BoxId::txtTesu};
inline constexpr std::array kResultBoxes = {BoxId::txtGan, BoxId::txtRisoku, BoxId::txtMotori,
                                            BoxId::txtBunki, BoxId::txtTTM};
// Every box, in BoxId order: a box's place here is its value.
inline constexpr auto kAllBoxes = [] {
    std::array<BoxId, kInputBoxes.size() + kResultBoxes.size()> all{};
    std::size_t i = 0;
    for (const BoxId box : kInputBoxes)
        all[i++] = box;
    for (const BoxId box : kResultBoxes)
        all[i++] = box;
    return all;
}();
static_assert(
    [] {
        for (std::size_t i = 0; i < kAllBoxes.size(); ++i) {
            if (static_cast<std::size_t>(kAllBoxes[i]) != i)
                return false;
        }
        return true;
    }(),
    "the box lists follow BoxId, inputs first");

inline constexpr int kBoxCount = static_cast<int>(kAllBoxes.size());

// The control name of a box, such as "txtEn".
QStringView boxName(BoxId box);

// Output boxes only ever show what the program wrote.
constexpr bool isOutputBox(BoxId box)
{
    return box >= kResultBoxes.front();
}

// Desktop colours used as box and window backgrounds; the values are the
// classic system colour indices.
enum class SystemColour : std::uint8_t
{
    ScrollBar = 0,
    Menu = 4,
    WindowInterior = 5,
};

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

class CalculatorView
{
public:
    virtual ~CalculatorView() = default;

    // Read at the moment it is needed; callers never keep a copy.
    virtual QString getText(BoxId box) const = 0;
    virtual void setText(BoxId box, const QString& text) = 0;
    virtual void setFocus(BoxId box) = 0;
    // Modal: returns once the user has closed the message.
    virtual void showMessage(const QString& prompt, const QString& title) = 0;
    virtual void setEnabled(BoxId box, bool enabled) = 0;
    virtual void setBackColor(BoxId box, SystemColour colour) = 0;
    virtual void close() = 0;

protected:
    CalculatorView() = default;
    CalculatorView(const CalculatorView&) = default;
    CalculatorView& operator=(const CalculatorView&) = default;
};
