#include "core/box_units.h"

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

constexpr bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The text without the first of the endings it ends with.
QStringView withoutEnding(QStringView text, std::span<const std::u16string_view> endings)
{
    for (const std::u16string_view ending : endings) {
        const QStringView suffix(ending);
        if (text.endsWith(suffix))
            return trimmed(text.chopped(suffix.size()));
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
    QStringView number = withoutEnding(trimmed(text), unitsOf(box));
    if (takesYenSign(box) && !number.isEmpty() &&
        std::ranges::find(kYenSigns, number.front().unicode()) != kYenSigns.end())
        number = trimmed(number.sliced(1));
    if (box == BoxId::txtEn && !number.isEmpty()) {
        for (const Multiplier& multiplier : kMultipliers) {
            if (number.back() != multiplier.sign)
                continue;
            const QStringView digits = trimmed(number.chopped(1));
            // An exponent of its own would make the figure ambiguous.
            if (digits.contains(u'e', Qt::CaseInsensitive))
                return text;
            return digits.toString() + QLatin1String(multiplier.exponent);
        }
    }
    return number.size() == text.size() ? text : number.toString();
}
