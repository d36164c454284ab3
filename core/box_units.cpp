#include "core/box_units.h"

#include "core/figure_text.h"

#include <algorithm>
#include <array>

namespace {

using namespace std::string_view_literals;

constexpr std::array kYen = {u"円"sv};
constexpr std::array kTts = {u"円/ドル"sv, u"円／ドル"sv, u"円"sv};
constexpr std::array kPercent = {u"％"sv, u"%"sv};
// ケ月 is ヶ月 written with a full-size ケ, as many pages do.
constexpr std::array kMonths = {u"ヶ月"sv, u"ケ月"sv, u"か月"sv, u"カ月"sv, u"ヵ月"sv, u"月"sv};
constexpr std::array kYears = {u"年"sv};

constexpr std::array kYenSigns = {u'¥', u'￥'};

// 万 and 億, as powers of ten.
struct Multiplier
{
    char16_t sign;
    const char* exponent;
};
constexpr std::array kMultipliers = {Multiplier{u'万', "E4"}, Multiplier{u'億', "E8"}};

// The text without the first of the endings it ends with.
QStringView withoutEnding(QStringView text, std::span<const std::u16string_view> endings)
{
    for (const std::u16string_view ending : endings) {
        const QStringView suffix(ending);
        if (text.endsWith(suffix))
            return withoutBlanks(text.chopped(suffix.size()));
    }
    return text;
}

bool takesYenSign(BoxId box)
{
    return box == BoxId::txtEn || box == BoxId::txtTesu;
}

} // namespace

std::span<const std::u16string_view> unitsOf(BoxId box)
{
    switch (box) {
    case BoxId::txtEn:
    case BoxId::txtTesu:
        return kYen;
    case BoxId::txtTTS:
        return kTts;
    case BoxId::txtRiritsu:
        return kPercent;
    case BoxId::txtMonth:
        return kMonths;
    case BoxId::txtYear:
        return kYears;
    default:
        return {};
    }
}

QString numberIn(const QString& text, BoxId box)
{
    QStringView number = withoutEnding(withoutBlanks(text), unitsOf(box));
    if (takesYenSign(box) && !number.isEmpty() &&
        std::ranges::find(kYenSigns, number.front().unicode()) != kYenSigns.end())
        number = withoutBlanks(number.sliced(1));
    if (box == BoxId::txtEn && !number.isEmpty()) {
        for (const Multiplier& multiplier : kMultipliers) {
            if (number.back() != multiplier.sign)
                continue;
            const QStringView digits = withoutBlanks(number.chopped(1));
            // An exponent of its own would make the figure ambiguous.
            if (std::ranges::any_of(digits, isExponentMark))
                return text;
            return digits.toString() + QLatin1String(multiplier.exponent);
        }
    }
    return number.size() == text.size() ? text : number.toString();
}
