#include "core/number_conversions.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// The smallest magnitude that rounds to infinity in single precision:
// FLT_MAX plus half a unit in its last place.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// The general text: seven significant digits, written as plain digits from
// 1e-4 up to below 1e15 (a principal in won or rupiah reaches 1e8 and more,
// and reads better without an exponent), in exponent form outside.
constexpr int kGeneralDigits = 7;
constexpr int kPlainFromExponent = -4;
constexpr int kPlainBelowExponent = 15;

// The locale that reads and writes numbers: the user's, without digit
// grouping, which would make 9090.91 read as 9,090.91 in Japanese.
struct NumberLocale
{
    explicit NumberLocale(const QLocale& user) : base(user), locale(user)
    {
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        const QString point = locale.decimalPoint();
        decimalPoint = point.size() == 1 ? point[0].unicode() : u'\0';
        // Most locales write numbers with ASCII digits, '-' and 'e'; reading
        // those takes a fast path that QLocale, which compares every
        // character with each of the locale's symbols, would make ten times
        // slower.
        const bool plainExponent = locale.exponential().compare(u"e", Qt::CaseInsensitive) == 0;
        plain = decimalPoint != u'\0' && locale.zeroDigit() == u"0" &&
                locale.negativeSign() == u"-" && plainExponent;
        if (!plainExponent)
            exponent = locale.exponential();
    }

    QLocale base;
    QLocale locale;
    char16_t decimalPoint = u'.';
    bool plain = false;
    QString exponent; // the locale's own, where it is not an e: ×10^ in Swedish
};

// Kept until the default locale changes.
const NumberLocale& numberLocale()
{
    thread_local NumberLocale cached{QLocale()};
    const QLocale current;
    if (current != cached.base)
        cached = NumberLocale(current);
    return cached;
}

// The fast path: ASCII digits, '-', '+', 'e' and the decimal point only.
// Anything it does not take whole goes to QLocale, which has the last word.
std::optional<double> parsePlain(QStringView text, char16_t decimalPoint)
{
    std::array<char, 64> buffer;
    if (text.size() > qsizetype(buffer.size()))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'e' || c == u'E')
            buffer[i] = static_cast<char>(c);
        else if (c == decimalPoint)
            buffer[i] = '.';
        else
            return std::nullopt;
    }
    double value = 0;
    const char* end = buffer.data() + text.size();
    const auto [stop, error] = std::from_chars(buffer.data(), end, value);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

constexpr bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

// Full-width forms to ASCII, invisible direction marks and surrounding blanks
// dropped. Most texts are plain ASCII and pass through without a copy.
// A Japanese IME in hiragana mode types "-" as the long-vowel mark ー, so a
// leading one is a minus sign; anywhere else it is no part of a number.
QString normalised(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;

    bool plain = true;
    for (qsizetype i = begin; i < end && plain; ++i)
        plain = text[i].unicode() < 0x80;
    if (plain)
        return begin == 0 && end == text.size() ? text : text.sliced(begin, end - begin);

    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'０' && c <= u'９')
            out += QChar(u'0' + (c - u'０'));
        else if (c == u'．')
            out += u'.';
        else if (c == u'，')
            out += u','; // grouping or the decimal separator, as the locale reads ','
        else if (c == u'ー' && i == begin)
            out += u'-';
        else if (c == u'－')
            out += u'-';
        else if (c == u'＋')
            out += u'+';
        else if (c == u'\u061c' || c == u'\u200e' || c == u'\u200f')
            continue; // bidi marks some locales write before a sign, and cannot read back
        else
            out += QChar(c);
    }
    return out;
}

double parseFinite(const QString& text)
{
    // QLocale stops reading at a NUL, which would make "1\0abc" read as 1.
    if (text.contains(QChar::Null))
        throw ConversionFailure{};
    const NumberLocale& numbers = numberLocale();
    const QString number = normalised(text);
    if (numbers.plain) {
        if (const std::optional<double> value = parsePlain(number, numbers.decimalPoint))
            return *value;
    }
    // QLocale reads an exponent written E in every locale, but e only where
    // that is the locale's own symbol, and the symbol it writes itself (×10^,
    // اس) not at all. An e reads everywhere, as does what singleToText() wrote.
    QString exponentAsE = number;
    if (!numbers.exponent.isEmpty())
        exponentAsE.replace(numbers.exponent, QStringLiteral("E"));
    exponentAsE.replace(u'e', u'E');
    bool ok = false;
    const double value = numbers.locale.toDouble(exponentAsE, &ok);
    if (!ok || !std::isfinite(value))
        throw ConversionFailure{};
    return value;
}

float narrowToSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= kSingleOverflow)
        throw ConversionFailure{};
    return static_cast<float>(value);
}

// A single's exact value has at most this many significant digits, so
// to_chars writes it to that precision without rounding.
constexpr int kExactSingleDigits = 112;

// A finite value rounded to the general text's seven significant digits,
// exact halves away from zero as formatFixed2 rounds them (to_chars alone
// would send them to even): the rounding decides the exponent, so 9999999.6
// counts as 1e7.
struct GeneralRounding
{
    double value;
    int exponent;          // of the leading digit
    int significantDigits; // without trailing zeros
};

std::optional<GeneralRounding> roundedToGeneralDigits(float single)
{
    const double v = single;
    if (!std::isfinite(v))
        return std::nullopt;
    // "-d.ddd...de-38": every digit of the single, exactly.
    std::array<char, kExactSingleDigits + 16> exact;
    const auto written = std::to_chars(exact.data(), exact.data() + exact.size(), v,
                                       std::chars_format::scientific, kExactSingleDigits - 1);
    if (written.ec != std::errc{})
        return std::nullopt;
    const std::string_view text(exact.data(), static_cast<std::size_t>(written.ptr - exact.data()));
    const bool negative = text.starts_with('-');
    const std::size_t e = text.find('e');
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1); // from_chars takes no plus sign
    GeneralRounding rounding{};
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    rounding.exponent);

    std::array<char, kGeneralDigits> digits{};
    std::size_t taken = 0;
    char next = '0'; // the first digit dropped
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] == '.')
            continue;
        if (taken == digits.size()) {
            next = text[i];
            break;
        }
        digits[taken++] = text[i];
    }
    // The digits dropped are exact, so the first of them says whether they
    // make half a unit or more.
    if (next >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits[0] = '1'; // all nines carry into a new leading digit
            ++rounding.exponent;
        }
    }

    std::size_t significant = digits.size();
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    rounding.significantDigits = static_cast<int>(significant);

    // The rounded value, read back from "-d.dddddde<exponent>".
    std::array<char, 32> rounded;
    char* out = rounded.data();
    if (negative)
        *out++ = '-';
    *out++ = digits[0];
    *out++ = '.';
    out = std::copy(digits.begin() + 1, digits.end(), out);
    *out++ = 'e';
    out = std::to_chars(out, rounded.data() + rounded.size(), rounding.exponent).ptr;
    std::from_chars(rounded.data(), out, rounding.value);
    return rounding;
}

} // namespace

float toSingle(const QString& text)
{
    return narrowToSingle(parseFinite(text));
}

double toDouble(const QString& text)
{
    return parseFinite(text);
}

std::uint8_t toByte(const QString& text)
{
    // nearbyint rounds ties to even in the default rounding mode.
    const double rounded = std::nearbyint(parseFinite(text));
    if (rounded < 0 || rounded > 255)
        throw ConversionFailure{};
    return static_cast<std::uint8_t>(rounded);
}

QString formatFixed2(float value)
{
    double v = value;
    if (std::fabs(v) < 0.005)
        v = 0.0; // a tiny negative amount reads as 0.00, not -0.00
    // QLocale rounds exact halves away from zero in every locale alike.
    return numberLocale().locale.toString(v, 'f', 2);
}

QString singleToText(float value)
{
    const float v = value == 0.0f ? 0.0f : value; // no "-0"
    const QLocale& locale = numberLocale().locale;
    const std::optional<GeneralRounding> rounding = roundedToGeneralDigits(v);
    if (!rounding)
        return locale.toString(double{v}, 'g', kGeneralDigits);
    // The exponent form writes the value already rounded, so both forms
    // round alike.
    if (rounding->exponent < kPlainFromExponent || rounding->exponent >= kPlainBelowExponent)
        return locale.toString(rounding->value, 'g', kGeneralDigits);
    // Plain digits, with just the decimals the rounded value needs.
    return locale.toString(rounding->value, 'f',
                           std::max(0, rounding->significantDigits - 1 - rounding->exponent));
}

void guardedStore(double result, float& field)
{
    field = narrowToSingle(result);
}

void guardedStore(double result, double& field)
{
    if (!std::isfinite(result))
        throw ConversionFailure{};
    field = result;
}
