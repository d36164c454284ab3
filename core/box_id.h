#pragma once

// The eleven text boxes by control name, and which are inputs and which
// results: the one list the calculation, the window and the tests share.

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
