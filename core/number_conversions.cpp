#include "core/number_conversions.h"

#include <QLocale>

#include <cmath>

namespace {

// The smallest magnitude that rounds to infinity in single precision:
// FLT_MAX plus half a unit in its last place.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// The locale that reads and writes numbers: the user's, without digit
// grouping, which would make 9090.91 read as 9,090.91 in Japanese.
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

constexpr bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u3000';
}

// Full-width forms to ASCII and surrounding blanks dropped. Most texts are
// plain ASCII and pass through without a copy.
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
        else if (c == u'－')
            out += u'-';
        else if (c == u'＋')
            out += u'+';
        else
            out += QChar(c);
    }
    return out;
}

double parseFinite(const QString& text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(normalised(text), &ok);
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
    return numberLocale().toString(v, 'f', 2);
}

QString singleToText(float value)
{
    const double v = value == 0.0f ? 0.0 : value; // no "-0"
    return numberLocale().toString(v, 'g', 7);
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
