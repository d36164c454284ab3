#include "core/figure_text.h"

#include <algorithm>

bool isSign(QChar c)
{
    return QStringView(u"+-\u2212－＋ー").contains(c);
}

bool joinsDigits(QChar c, const QLocale& locale)
{
    return QStringView(u".,．，").contains(c) || locale.decimalPoint().contains(c) ||
           locale.groupSeparator().contains(c);
}

QChar asciiForm(QChar c, bool first)
{
    const char16_t u = c.unicode();
    if (u >= u'０' && u <= u'９')
        return QChar(u'0' + (u - u'０'));
    switch (u) {
    case u'．':
        return u'.';
    case u'，':
        return u','; // grouping or the decimal separator, as the locale reads ','
    case u'－':
        return u'-';
    case u'＋':
        return u'+';
    case u'ー':
        return first ? u'-' : c;
    default:
        return c;
    }
}

namespace {

bool digitAt(const QString& text, qsizetype i)
{
    return i >= 0 && i < text.size() && isFigureDigit(text[i]);
}

// The end of the figure that starts at `begin`.
qsizetype figureEnd(const QString& text, qsizetype begin, const QLocale& locale)
{
    qsizetype i = begin;
    if (isSign(text[i]))
        ++i;
    bool exponent = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isFigureDigit(c)) {
            ++i;
        } else if (!exponent && joinsDigits(c, locale) && digitAt(text, i + 1) &&
                   (digitAt(text, i - 1) || i == begin || isSign(text[i - 1]))) {
            ++i; // 9,090.91, or .5 on its own
        } else if (!exponent && isExponentMark(c) && digitAt(text, i - 1) &&
                   (digitAt(text, i + 1) ||
                    (i + 2 < text.size() && isSign(text[i + 1]) && digitAt(text, i + 2)))) {
            exponent = true;
            i += digitAt(text, i + 1) ? 1 : 2;
        } else {
            break;
        }
    }
    return i;
}

// Where a figure starts: at a digit, at a separator before a digit, or at
// a sign before either, but never inside a run of digits.
bool startsFigure(const QString& text, qsizetype i, const QLocale& locale)
{
    if (digitAt(text, i - 1))
        return false;
    qsizetype first = i;
    if (isSign(text[first]))
        ++first;
    if (first < text.size() && joinsDigits(text[first], locale))
        ++first;
    return digitAt(text, first);
}

} // namespace

std::pair<qsizetype, qsizetype> figureOver(const QString& text, qsizetype start, qsizetype end)
{
    const QLocale locale;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsFigure(text, i, locale)) {
            ++i;
            continue;
        }
        const qsizetype stop = figureEnd(text, i, locale);
        if (i < std::max(end, start + 1) && start < stop)
            return {i, stop};
        i = stop;
    }
    return {-1, -1};
}
