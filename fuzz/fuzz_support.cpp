#include "fuzz/fuzz_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads a run of ASCII digits from pos on; returns how many there were.
qsizetype digitsAt(const QString& text, qsizetype& pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos]))
        ++pos;
    return pos - start;
}

bool skip(const QString& text, qsizetype& pos, const QString& what)
{
    if (what.isEmpty() || !QStringView(text).sliced(pos).startsWith(what))
        return false;
    pos += what.size();
    return true;
}

} // namespace

QLocale useLocale(std::uint8_t choice)
{
    static const std::array locales = {
        QLocale(QLocale::C),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Japanese, QLocale::Japan),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland),
        // Signs with a direction mark, and a minus that is not ASCII.
        QLocale(QLocale::Hebrew, QLocale::Israel),
        QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
    };
    const QLocale& locale = locales[choice % locales.size()];
    QLocale::setDefault(locale);
    return locale;
}

void fail(const char* invariant, const QString& context)
{
    std::fprintf(stderr, "\n*** invariant broken: %s\n%s\n", invariant,
                 context.toLocal8Bit().constData());
    std::fflush(stderr);
    __builtin_trap();
}

QString inCForm(const QString& text, const QLocale& locale)
{
    QString out = text;
    out.replace(locale.negativeSign(), QStringLiteral("-"));
    out.replace(locale.positiveSign(), QStringLiteral("+"));
    out.replace(locale.decimalPoint(), QStringLiteral("."));
    out.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    return out;
}

QString visible(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

bool isFixed2Text(const QString& text, const QLocale& locale)
{
    qsizetype pos = 0;
    skip(text, pos, locale.negativeSign());
    if (digitsAt(text, pos) == 0 || !skip(text, pos, locale.decimalPoint()))
        return false;
    return digitsAt(text, pos) == 2 && pos == text.size();
}

bool isGeneralText(const QString& text, const QLocale& locale)
{
    qsizetype pos = 0;
    skip(text, pos, locale.negativeSign());

    const qsizetype intStart = pos;
    const qsizetype intDigits = digitsAt(text, pos);
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == u'0'))
        return false;
    QString mantissa = text.sliced(intStart, intDigits);

    if (skip(text, pos, locale.decimalPoint())) {
        const qsizetype fracStart = pos;
        const qsizetype fracDigits = digitsAt(text, pos);
        if (fracDigits == 0 || text[pos - 1] == u'0')
            return false; // a trailing zero or a bare separator
        mantissa += text.sliced(fracStart, fracDigits);
    }

    if (skip(text, pos, locale.exponential())) {
        if (!skip(text, pos, locale.positiveSign()))
            skip(text, pos, locale.negativeSign());
        if (digitsAt(text, pos) == 0)
            return false;
    }
    if (pos != text.size())
        return false;

    // Zeros that only place the digits are not significant: 0.0001234567
    // and 909090900 both carry seven.
    qsizetype first = 0;
    while (first + 1 < mantissa.size() && mantissa[first] == u'0')
        ++first;
    qsizetype last = mantissa.size();
    while (last > first + 1 && mantissa[last - 1] == u'0')
        --last;
    return last - first <= 7;
}
