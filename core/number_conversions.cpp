#include "core/number_conversions.h"

#include "core/figure_text.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The smallest magnitude that rounds to infinity in single precision:
// FLT_MAX plus half a unit in its last place.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// The general text: seven significant digits, written as plain digits from
// 1e-4 up to below 1e15 (a principal in won or rupiah reaches 1e8 and more,
// and reads better without an exponent), in exponent form outside.
constexpr int kGeneralDigits = 7;
constexpr double kPlainFrom = 1e-4;
constexpr double kPlainBelow = 1e15;

QString normalised(const QString& text);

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
        if (!plainExponent) {
            exponent = locale.exponential();
            readsOwnExponent = !readsWithE(locale);
        }
    }

    // Where the locale writes its exponent as something other than an e
    // (×10^ in Swedish, اس in Egyptian Arabic), Qt reads one form only, and
    // which one changed between releases: 6.4 reads E and refuses its own
    // symbol, 6.8 the other way round. Asking Qt itself, with the locale's
    // own digits, holds for every release.
    static bool readsWithE(const QLocale& locale)
    {
        QString ten = normalised(locale.toString(10.0, 'e', 0));
        ten.replace(locale.exponential(), QStringLiteral("E"));
        bool ok = false;
        locale.toDouble(ten, &ok);
        return ok;
    }

    QLocale base;
    QLocale locale;
    char16_t decimalPoint = u'.';
    bool plain = false;
    QString exponent;              // the locale's own, where it is not an e: ×10^ in Swedish
    bool readsOwnExponent = false; // whether Qt reads only that, and not an E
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

// Full-width forms to ASCII, invisible direction marks and surrounding blanks
// dropped. Most texts are plain ASCII and pass through without a copy.
// A leading ー is a minus sign, as an IME in hiragana mode types "-";
// anywhere else it is no part of a number.
QString normalised(const QString& text)
{
    const QStringView whole(text);
    const QStringView number = withoutBlanks(whole);
    const qsizetype begin = number.data() - whole.data();
    const qsizetype end = begin + number.size();

    bool plain = true;
    for (qsizetype i = begin; i < end && plain; ++i)
        plain = text[i].unicode() < 0x80;
    if (plain)
        return begin == 0 && end == text.size() ? text : text.sliced(begin, end - begin);

    QString out;
    out.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\u061c' || c == u'\u200e' || c == u'\u200f')
            continue; // bidi marks some locales write before a sign, and cannot read back
        out += asciiForm(c, i == begin);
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
    // QLocale reads an e only where that is the locale's own symbol, and of
    // an E and a symbol of the locale's own (×10^, اس) only the one its
    // release reads. Every form reads everywhere, as does what
    // singleToText() wrote, once each is rewritten to that one.
    QString exponentRead = number;
    if (!numbers.exponent.isEmpty())
        exponentRead.replace(numbers.exponent, QStringLiteral("E"));
    exponentRead.replace(u'e', u'E');
    if (numbers.readsOwnExponent)
        exponentRead.replace(u'E', numbers.exponent);
    bool ok = false;
    const double value = numbers.locale.toDouble(exponentRead, &ok);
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
    const double v = value == 0.0f ? 0.0 : double{value}; // no "-0"
    // Seven significant digits of the single's exact value, exact halves
    // away from zero as Qt rounds them for formatFixed2 too. The rounding
    // decides the form, so 9999999.6 counts as 1e7.
    const QByteArray digits = QString::number(v, 'e', kGeneralDigits - 1).toLatin1();
    double rounded = 0;
    std::from_chars(digits.begin(), digits.end(), rounded);
    const QLocale& locale = numberLocale().locale;
    const double magnitude = std::fabs(rounded);
    // The shortest text of the rounded value is its seven digits without
    // trailing zeros.
    if (magnitude == 0 || (magnitude >= kPlainFrom && magnitude < kPlainBelow))
        return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
    return locale.toString(rounded, 'g', kGeneralDigits);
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
