// Fuzzes the number conversions.
//
// Input: byte 0 chooses the locale; bytes 1 to 4 are the bit pattern of a
// single, least significant byte first, that is formatted both ways and read
// back; the remaining bytes, as UTF-8, are a text converted every way.
// Missing bytes count as zero.

#include "core/box_units.h"
#include "core/number_conversions.h"
#include "core/qt_text.h"
#include "fuzz/fuzz_support.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The smallest magnitude that rounds to infinity as a single.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

template <typename Convert> auto attempt(Convert convert) -> std::optional<decltype(convert())>
{
    try {
        return convert();
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

// The distance from a single to the next one away from zero.
double ulp(float value)
{
    const float magnitude = std::fabs(value);
    return double{std::nextafter(magnitude, INFINITY)} - double{magnitude};
}

// Whether the value lies exactly halfway between two numbers of seven
// significant digits. The C library writes every digit of a single at this
// precision, without rounding.
bool isExactTie(float value)
{
    std::array<char, 160> digits;
    std::snprintf(digits.data(), digits.size(), "%.111e", double{value});
    const std::string_view text(digits.data());
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    const std::string_view mantissa = text.substr(start, text.find('e') - start);
    // "d.dddddd" kept, then a 5 and nothing but zeros.
    return mantissa.size() > 9 && mantissa[8] == '5' &&
           mantissa.find_first_not_of('0', 9) == std::string_view::npos;
}

// What singleToText writes in the C locale, worked out without Qt, as an
// independent check of the rounding it leaves to Qt: seven significant digits
// of the exact value, rounded by the C library to the nearest, and an exact
// half outward, away from zero; then plain digits from 1e-4 up to below 1e15,
// an exponent outside, no trailing zeros.
std::string expectedGeneralText(float value)
{
    if (value == 0.0f)
        return "0";
    const int mode = std::fegetround();
    std::fesetround(!isExactTie(value) ? FE_TONEAREST : value > 0 ? FE_UPWARD : FE_DOWNWARD);
    std::array<char, 32> rounded;
    std::snprintf(rounded.data(), rounded.size(), "%.6e", double{value});
    std::fesetround(mode);

    // "-d.dddddde-05": the sign, seven digits and the exponent apart.
    const std::string_view text(rounded.data());
    const std::size_t e = text.find('e');
    const bool negative = text.starts_with('-');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(text.data() + e + 1);

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        std::array<char, 8> power;
        std::snprintf(power.data(), power.size(), "e%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        return out + power.data();
    }
    if (exponent < 0)
        return out + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() < whole)
        digits.resize(whole, '0');
    out += digits.substr(0, whole);
    if (digits.size() > whole)
        out += "." + digits.substr(whole);
    return out;
}

bool hasDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit())
            return true;
    }
    return false;
}

bool isOnlyBlanks(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// What a number may be made of in this locale, typed in ASCII or full width:
// also the minus sign U+2212 and the zero-width no-break space, which Qt
// reads in every locale, and the direction marks some locales write around
// signs.
bool isNumberCharacter(QChar c, const QLocale& locale)
{
    static const QString common =
        QString::fromUtf16(u"0123456789０１２３４５６７８９"
                           u".,．，+-＋－ー\u2212eE\ufeff\u061c\u200e\u200f");
    if (c.isSpace() || common.contains(c))
        return true;
    for (const QString& part :
         {locale.decimalPoint(), locale.groupSeparator(), locale.negativeSign(),
          locale.positiveSign(), locale.exponential()}) {
        if (part.contains(c))
            return true;
    }
    return false;
}

// ASCII without blanks at either end: what the conversions read unchanged.
bool isPlainAscii(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    if (!text.isEmpty() && (blank(text.front()) || blank(text.back())))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The blanks the conversions ignore around a number.
bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

// Where the number starts once the blanks in front are skipped.
qsizetype numberStart(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// Bit for bit the same outcome: both refused, or the same double.
bool sameReading(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

struct Input
{
    QLocale locale;
    float single = 0;
    QString text;
};

void checkTextConversions(const Input& in)
{
    const auto describe = [&] {
        return QStringLiteral("locale %1, text %2").arg(in.locale.name(), visible(in.text));
    };
    const std::optional<float> single = attempt([&] { return toSingle(in.text); });
    const std::optional<double> dbl = attempt([&] { return toDouble(in.text); });
    const std::optional<std::uint8_t> byte = attempt([&] { return toByte(in.text); });

    if (dbl)
        require(std::isfinite(*dbl), "toDouble gives a finite value", describe);
    if (single) {
        require(std::isfinite(*single), "toSingle gives a finite value", describe);
        require(dbl.has_value(), "a text toSingle reads, toDouble reads too", describe);
        require(std::fabs(double{*single} - *dbl) <= ulp(*single),
                "toSingle gives the double's value to single precision", describe);
    }
    if (dbl && std::fabs(*dbl) <= FLT_MAX)
        require(single.has_value(), "toSingle reads a number within the single range", describe);
    if (dbl && std::fabs(*dbl) >= kSingleOverflow)
        require(!single, "toSingle refuses a number beyond the single range", describe);

    if (byte) {
        require(dbl.has_value(), "a text toByte reads, toDouble reads too", describe);
        require(std::fabs(*byte - *dbl) <= 0.5, "toByte rounds to the nearest integer", describe);
    }
    if (dbl && *dbl > -0.5 && *dbl < 255.5)
        require(byte.has_value(), "toByte reads a number that rounds into 0 to 255", describe);
    if (dbl && (*dbl < -0.5 || *dbl > 255.5))
        require(!byte, "toByte refuses a number that rounds outside 0 to 255", describe);

    // A text that needs no normalising reads exactly as QLocale reads it,
    // whichever way the conversions take to get there.
    if (isPlainAscii(in.text)) {
        QLocale reader = in.locale;
        reader.setNumberOptions(QLocale::OmitGroupSeparator);
        bool ok = false;
        const double expected = reader.toDouble(in.text, &ok);
        const bool readable = ok && std::isfinite(expected);
        require(dbl.has_value() == readable, "toDouble accepts what QLocale reads as finite",
                describe);
        if (dbl)
            require(std::bit_cast<std::uint64_t>(*dbl) == std::bit_cast<std::uint64_t>(expected),
                    "toDouble gives the value QLocale reads", describe);
    }

    // What a Japanese IME types in place of ASCII: a full-width comma reads
    // as ',' reads in the locale, and a leading ー as a minus sign.
    QString widened = in.text;
    widened.replace(u',', u'，');
    QString narrowed = in.text;
    narrowed.replace(u'，', u',');
    require(sameReading(dbl, attempt([&] { return toDouble(widened); })),
            "a full-width comma reads as the ASCII comma", describe);
    require(sameReading(dbl, attempt([&] { return toDouble(narrowed); })),
            "an ASCII comma reads as the full-width comma", describe);
    const qsizetype start = numberStart(in.text);
    if (start < in.text.size() && (in.text[start] == u'-' || in.text[start] == u'ー')) {
        QString other = in.text;
        other[start] = in.text[start] == u'-' ? u'ー' : u'-';
        require(sameReading(dbl, attempt([&] { return toDouble(other); })),
                "a leading long-vowel mark reads as a minus sign", describe);
    }
    if (in.text.indexOf(u'ー', start + 1) >= 0)
        require(!single && !dbl && !byte, "a long-vowel mark after the start is no number",
                describe);

    const bool accepted = single || dbl || byte;
    if (accepted) {
        require(hasDigit(in.text), "a text without a digit is not a number", describe);
        require(!isOnlyBlanks(in.text), "blanks alone are not a number", describe);
        for (const QChar c : in.text)
            require(isNumberCharacter(c, in.locale),
                    "a text with a character foreign to numbers is not a number", describe);
    }
}

// A unit a box takes changes nothing of the number it follows: a text that
// reads with the unit after it reads as the same number without.
void checkBoxUnits(const Input& in)
{
    for (const BoxId box : kInputBoxes) {
        const auto read = [box](const QString& text) {
            return attempt([&] { return toDouble(numberIn(text, box)); });
        };
        const std::optional<double> without = read(in.text);
        for (const std::u16string_view unit : unitsOf(box)) {
            for (const QString& between : {QString(), QStringLiteral(" ")}) {
                const QString text = in.text + between + toQString(unit);
                // Where the text already ends in the start of a longer unit
                // (ヶ before 月), the box takes that unit off, not this one.
                const auto taken = std::ranges::find_if(
                    unitsOf(box), [&](auto ending) { return text.endsWith(QStringView(ending)); });
                if (*taken != unit)
                    continue;
                const std::optional<double> with = read(text);
                require(!with || sameReading(with, without),
                        "a box's unit after a number reads as the number without it",
                        [&] { return QStringLiteral("%1 in %2").arg(text, boxName(box)); });
            }
        }
    }
}

// What the program writes, it must be able to read back.
void checkRoundTrips(float value, const QLocale& locale)
{
    if (!std::isfinite(value)) {
        formatFixed2(value); // never throws, whatever it writes
        singleToText(value);
        return;
    }

    const QString fixed = formatFixed2(value);
    const auto describeFixed = [&] {
        return QStringLiteral("locale %1, value %2, formatFixed2 %3")
            .arg(locale.name(), QString::number(value, 'g', 9), visible(fixed));
    };
    require(isFixed2Text(fixed, locale), "formatFixed2 writes two decimals, no grouping",
            describeFixed);
    const std::optional<float> fixedBack = attempt([&] { return toSingle(fixed); });
    require(fixedBack.has_value(), "toSingle reads what formatFixed2 wrote", describeFixed);
    require(std::fabs(double{*fixedBack} - double{value}) <=
                0.005 + std::fmax(ulp(value), ulp(*fixedBack)),
            "formatFixed2 rounds to the nearest hundredth", describeFixed);

    const QString general = singleToText(value);
    const auto describeGeneral = [&] {
        return QStringLiteral("locale %1, value %2, singleToText %3")
            .arg(locale.name(), QString::number(value, 'g', 9), visible(general));
    };
    require(isGeneralText(general, locale),
            "singleToText writes up to seven significant digits, no trailing zeros",
            describeGeneral);
    // Plain digits from 1e-4 up to below 1e15, judged after the rounding to
    // seven digits; zero is plain.
    const QString scientific = QString::number(double{value}, 'e', 6);
    const int exponent = scientific.sliced(scientific.indexOf(u'e') + 1).toInt();
    const bool plainExpected = value == 0.0f || (exponent >= -4 && exponent < 15);
    require(general.contains(locale.exponential(), Qt::CaseInsensitive) != plainExpected,
            "singleToText writes plain digits exactly from 1e-4 up to below 1e15", describeGeneral);
    const std::optional<float> generalBack = attempt([&] { return toSingle(general); });
    require(generalBack.has_value(), "toSingle reads what singleToText wrote", describeGeneral);
    require(std::fabs(double{*generalBack} - double{value}) <=
                5e-7 * std::fabs(double{value}) + ulp(value),
            "singleToText keeps seven significant digits", describeGeneral);
    if (isExactTie(value)) {
        const std::optional<double> tieBack = attempt([&] { return toDouble(general); });
        require(tieBack && std::fabs(*tieBack) > std::fabs(double{value}),
                "singleToText rounds an exact half away from zero", describeGeneral);
    }

    // Only the symbols change with the locale, never the digits.
    useLocale(0);
    const QString cFixed = formatFixed2(value);
    const QString cGeneral = singleToText(value);
    QLocale::setDefault(locale);
    require(inCForm(fixed, locale) == cFixed, "formatFixed2 writes the same digits in every locale",
            [&] { return describeFixed() + QStringLiteral(", in C ") + visible(cFixed); });
    require(inCForm(general, locale) == cGeneral,
            "singleToText writes the same digits in every locale",
            [&] { return describeGeneral() + QStringLiteral(", in C ") + visible(cGeneral); });
    const QString expected = QString::fromStdString(expectedGeneralText(value));
    require(cGeneral == expected,
            "singleToText writes the seven digits nearest the exact value, a half away from zero",
            [&] { return describeGeneral() + QStringLiteral(", expected ") + visible(expected); });
}

void checkGuardedStore(double result)
{
    const auto describe = [&] { return QStringLiteral("result %1").arg(result, 0, 'g', 17); };

    float single = 0;
    const bool singleStored = attempt([&] {
                                  guardedStore(result, single);
                                  return true;
                              }).has_value();
    const bool fitsSingle = std::isfinite(result) && std::fabs(result) < kSingleOverflow;
    require(singleStored == fitsSingle,
            "a single field takes exactly the results that stay finite as singles", describe);
    if (singleStored)
        require(single == static_cast<float>(result), "a single field holds the nearest single",
                describe);

    double field = 0;
    const bool doubleStored = attempt([&] {
                                  guardedStore(result, field);
                                  return true;
                              }).has_value();
    require(doubleStored == std::isfinite(result),
            "a double field takes exactly the finite results", describe);
    if (doubleStored)
        require(std::bit_cast<std::uint64_t>(field) == std::bit_cast<std::uint64_t>(result),
                "a double field holds the result unchanged", describe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t header[5] = {};
    std::memcpy(header, data, size < sizeof header ? size : sizeof header);
    const std::size_t textStart = size < sizeof header ? size : sizeof header;

    Input in{useLocale(header[0]),
             std::bit_cast<float>(std::uint32_t{header[1]} | std::uint32_t{header[2]} << 8 |
                                  std::uint32_t{header[3]} << 16 | std::uint32_t{header[4]} << 24),
             QString::fromUtf8(reinterpret_cast<const char*>(data + textStart),
                               static_cast<qsizetype>(size - textStart))};

    checkTextConversions(in);
    checkBoxUnits(in);
    checkRoundTrips(in.single, in.locale);
    checkGuardedStore(double{in.single});

    if (const auto parsed = attempt([&] { return toDouble(in.text); })) {
        checkGuardedStore(*parsed);
        // The arithmetic the calculation guards: quotients, products, sums.
        checkGuardedStore(*parsed / double{in.single});
        checkGuardedStore(*parsed * double{in.single});
        checkGuardedStore(*parsed + double{in.single});
        if (const auto single = attempt([&] { return toSingle(in.text); }))
            checkRoundTrips(*single, in.locale);
    }
    return 0;
}
