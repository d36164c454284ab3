/*
 * Builds random texts by drawing fragments from fixed families and joining them, and builds
 * numbers from a range per kind of input, some of which it then disguises. The text builders all
 * go through hostileText(), which calls piece() once per fragment; they differ in how many they
 * ask for, and megabyteText() repeats one such block. Nothing is kept between calls but a constant
 * table, so a result depends on the generator's state and the arguments alone. Adding, dropping or
 * reordering a draw or a fragment therefore changes what a seed gives.
 */
#include "tests/soak/hostile_text.h"

#include <QStringList>

#include <array>

namespace {

QStringList controlCharacters()
{
    QStringList controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls << QString(QChar(c));
    controls << QStringLiteral("\x7f") << QStringLiteral("\u0085") << QStringLiteral("\u2028")
             << QStringLiteral("\u2029") << QStringLiteral("\ufffd") << QString(QChar(0xffff))
             << QString(QChar(0xd800)) << QString(QChar(0xdfff)); // lone surrogates
    return controls;
}

// One list of fragments per family; a text draws its family first, so the
// rare families are not drowned by the big ones.
const std::array<QStringList, 8>& families()
{
    static const std::array<QStringList, 8> all = {
        // Digits.
        QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
        // Signs, decimal points and other punctuation near a number.
        QStringList{"+", "-", ".", ",", "e", "E", "'", "_", "%", "$", "¥", "/", "\\", "(", ")"},
        // Full-width forms, as a Japanese IME types them.
        QStringList{"０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "．", "，", "－",
                    "＋", "ｅ", "￥", "％"},
        // Blanks of every width.
        QStringList{" ", "\u3000", "\t", "\u00a0", "\u2003", "\u200b", "\ufeff", "\n", "\r\n"},
        // Emoji, with modifiers, joiners, flags and keycaps.
        QStringList{"😀", "👍🏽", "👨‍👩‍👧", "🇯🇵", "1️⃣", "💴", "🧮", "💵"},
        // Other scripts and digit forms.
        QStringList{"円",     "ドル", "ヶ月", "年", "ｱｲｳ", "é",      "e\u0301", "١٢٣",  "۱۲", "१२",
                    "一二三", "〇",   "Ⅻ",    "½",  "²",   "\u202e", "\u200f",  "שלום", "Ω",  "ß"},
        // Control characters, noncharacters and lone surrogates.
        controlCharacters(),
        // Words and numbers at the edges of what converts.
        QStringList{"inf",      "-inf",
                    "Infinity", "nan",
                    "NaN",      "1e39",
                    "-1e39",    "1e-50",
                    "1e308",    "1e309",
                    "0x10",     "0x1p3",
                    "255",      "256",
                    "-0",       "1,000",
                    "1.000,5",  "--1",
                    "1..2",     "1.2.3",
                    "+.5",      "5.",
                    ".5",       "1e",
                    "e5",       "9999999999999999999999",
                    "１e５",    "0.005",
                    "-0.005"},
    };
    return all;
}

QString piece(SoakRandom& random)
{
    // Two even draws, so a fragment's chance depends on the size of its family: the digit 7 comes
    // up once in 8 * 10 = 80 pieces, one given control character once in 8 * 40 = 320.
    const QStringList& family = families()[uniform(random, 0, families().size() - 1)];
    return family[uniform(random, 0, family.size() - 1)];
}

QString digits(SoakRandom& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + uniform(random, 0, 9));
    return text;
}

// Expects ASCII digits, whose distance from '0' is carried over to the full-width block. A decimal
// comma passes through unchanged.
QString toFullWidth(const QString& text)
{
    QString wide;
    for (const QChar c : text) {
        if (c.isDigit())
            wide += QChar(u'０' + (c.unicode() - u'0'));
        else if (c == u'.')
            wide += u'．';
        else if (c == u'-')
            wide += u'－';
        else
            wide += c;
    }
    return wide;
}

struct Range
{
    int low;
    int high;
    int decimals; // at most
};

Range rangeFor(NumberFor input)
{
    switch (input) {
    case NumberFor::Yen:
        return {1, 100'000'000, 0};
    case NumberFor::Rate:
        return {50, 200, 2};
    case NumberFor::Percent:
        return {0, 10, 3};
    case NumberFor::Period:
        return {0, 300, 1};
    case NumberFor::Commission:
        return {0, 5, 2};
    }
    // Reached only by a value that is none of the enumerators.
    return {0, 1, 0};
}

} // namespace

int uniform(SoakRandom& random, int low, int high)
{
    // Needs low <= high. The standard leaves the distribution's algorithm to the library, so a
    // seed repeats its texts only with the same standard library.
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool chance(SoakRandom& random, int percent)
{
    return uniform(random, 1, 100) <= percent;
}

QString hostileText(SoakRandom& random, int pieces)
{
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += piece(random);
    return text;
}

QString shortHostileText(SoakRandom& random)
{
    const int roll = uniform(random, 1, 100);
    const int pieces = roll <= 60   ? uniform(random, 1, 4)
                       : roll <= 90 ? uniform(random, 5, 20)
                                    : uniform(random, 21, 60);
    return hostileText(random, pieces);
}

QString longHostileText(SoakRandom& random)
{
    return hostileText(random,
                       chance(random, 80) ? uniform(random, 1, 200) : uniform(random, 200, 5000));
}

QString megabyteText(SoakRandom& random)
{
    // A random block repeated: the size is what costs, not the variety.
    const QString block = hostileText(random, uniform(random, 50, 500));
    const qsizetype size = uniform(random, 64 * 1024, 1024 * 1024);
    QString text;
    // The last append starts below size and adds one block, so this room is enough for the whole
    // loop. No fragment is empty, so the block is not either and the loop ends.
    text.reserve(size + block.size());
    while (text.size() < size)
        text += block;
    // Counts UTF-16 units, so the cut may leave half of a surrogate pair at the end.
    text.truncate(size);
    return text;
}

QString plausibleNumber(SoakRandom& random, NumberFor input, QChar decimalPoint)
{
    const Range range = rangeFor(input);
    // The range bounds the whole part only: a rate of 200 with two decimals can become 200.99.
    QString text = QString::number(uniform(random, range.low, range.high));
    const int decimals = uniform(random, 0, range.decimals);
    if (decimals > 0)
        text += decimalPoint + digits(random, decimals);

    // Of 100 numbers about 80 stay as they are, 10 turn full-width, 5 get blanks, 3 a minus and 2
    // an exponent.
    const int roll = uniform(random, 1, 100);
    if (roll <= 10)
        text = toFullWidth(text);
    else if (roll <= 15)
        text = QStringLiteral("\u3000") + text + QStringLiteral(" ");
    else if (roll <= 18)
        text.prepend(u'-');
    else if (roll <= 20)
        text += QStringLiteral("e1");
    return text;
}

QString describe(const QString& text)
{
    constexpr qsizetype kShown = 40;
    QString shown;
    for (qsizetype i = 0; i < text.size() && i < kShown; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0x7f && c != u'\\')
            shown += QChar(c);
        else
            shown += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    if (text.size() > kShown)
        shown += QStringLiteral("… (%1 chars)").arg(text.size());
    return u'"' + shown + u'"';
}
