#include "window/boxes/number_word.h"

#include <QLocale>

namespace {

bool isDigit(QChar c)
{
    return c.isDigit();
}

// Between two digits: a decimal separator or a digit group's, in ASCII, in
// full width, or the user's locale's own (a narrow blank in French).
bool joinsDigits(QChar c)
{
    const QString joiners =
        QStringLiteral(".,．，") + QLocale().decimalPoint() + QLocale().groupSeparator();
    return joiners.contains(c);
}

bool isSign(QChar c)
{
    return QStringLiteral("+-−－＋ー").contains(c);
}

bool isExponent(QChar c)
{
    return c == u'e' || c == u'E';
}

bool digitAt(const QString& text, qsizetype i)
{
    return i >= 0 && i < text.size() && isDigit(text[i]);
}

// The end of the number that starts at `begin`.
qsizetype numberEnd(const QString& text, qsizetype begin)
{
    qsizetype i = begin;
    if (isSign(text[i]))
        ++i;
    bool exponent = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++i;
        } else if (!exponent && joinsDigits(c) && digitAt(text, i + 1) &&
                   (digitAt(text, i - 1) || i == begin || isSign(text[i - 1]))) {
            ++i; // 9,090.91, or .5 on its own
        } else if (!exponent && isExponent(c) && digitAt(text, i - 1) &&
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

// Where a number starts: at a digit, at a separator before a digit, or at
// a sign before either, but never inside a run of digits.
bool startsNumber(const QString& text, qsizetype i)
{
    if (digitAt(text, i - 1))
        return false;
    qsizetype first = i;
    if (isSign(text[first]))
        ++first;
    if (first < text.size() && joinsDigits(text[first]))
        ++first;
    return digitAt(text, first);
}

} // namespace

std::pair<qsizetype, qsizetype> numberOver(const QString& text, qsizetype start, qsizetype end)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!startsNumber(text, i)) {
            ++i;
            continue;
        }
        const qsizetype stop = numberEnd(text, i);
        if (i < std::max(end, start + 1) && start < stop)
            return {i, stop};
        i = stop;
    }
    return {-1, -1};
}
