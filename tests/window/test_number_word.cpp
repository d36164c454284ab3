#include "window/boxes/number_word.h"

#include <QLocale>
#include <QTest>

// What a double click takes, given the word Qt's own rules find at the
// click: the figure that word is part of, whole.
class TestNumberWord : public QObject
{
    Q_OBJECT

private slots:
    void aFigureIsTakenWholeFromAnyOfItsWords_data();
    void aFigureIsTakenWholeFromAnyOfItsWords();
};

void TestNumberWord::aFigureIsTakenWholeFromAnyOfItsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wordStart"); // Qt's word at the click
    QTest::addColumn<int>("wordEnd");
    QTest::addColumn<QString>("taken"); // empty: nothing but Qt's word
    QTest::addColumn<QLocale>("locale");

    const QLocale us(QLocale::English, QLocale::UnitedStates);

    QTest::newRow("the decimals of 9090.91") << "9090.91" << 5 << 7 << "9090.91" << us;
    QTest::newRow("the whole digits of 9090.91") << "9090.91" << 0 << 4 << "9090.91" << us;
    QTest::newRow("a digit group of 1,000,000") << "1,000,000" << 2 << 5 << "1,000,000" << us;
    QTest::newRow("a negative number, at its digits") << "-1" << 1 << 2 << "-1" << us;
    QTest::newRow("an exponent with its sign") << "1.5e-3" << 5 << 6 << "1.5e-3" << us;
    QTest::newRow("a huge result") << "1.000000e+38" << 0 << 1 << "1.000000e+38" << us;
    QTest::newRow("full-width digits and point") << "１２３．５" << 4 << 5 << "１２３．５" << us;
    QTest::newRow("full-width grouping")
        << "１，０００，０００" << 0 << 1 << "１，０００，０００" << us;
    QTest::newRow("a minus typed as ー in hiragana mode") << "ー１" << 1 << 2 << "ー１" << us;
    QTest::newRow("a figure without its leading zero") << ".5" << 1 << 2 << ".5" << us;
    QTest::newRow("a yen sign stays apart") << "¥1,000,000" << 1 << 2 << "1,000,000" << us;
    QTest::newRow("a unit stays apart") << "100万円" << 0 << 3 << "100" << us;
    QTest::newRow("the unit itself is no figure") << "100万円" << 3 << 4 << QString() << us;
    QTest::newRow("a yen sign itself is no figure") << "¥1,000,000" << 0 << 1 << QString() << us;
    QTest::newRow("a percent sign stays apart") << "1.5%" << 2 << 3 << "1.5" << us;
    QTest::newRow("a minus after digits is no sign") << "12-3" << 3 << 4 << "3" << us;
    QTest::newRow("a point at the end is no decimal point") << "12." << 0 << 2 << "12" << us;
    QTest::newRow("a doubled point ends the figure") << "1..5" << 0 << 1 << "1" << us;
    QTest::newRow("an e without digits after it is no exponent") << "12e" << 0 << 2 << "12" << us;
    QTest::newRow("an exponent ends the figure") << "1e3.5" << 0 << 1 << "1e3" << us;
    QTest::newRow("no figure at all") << "abc" << 0 << 3 << QString() << us;
    QTest::newRow("the second of two figures") << "12 34" << 3 << 5 << "34" << us;
    QTest::newRow("Swiss digit groups")
        << "1’000’000" << 2 << 5 << "1’000’000" << QLocale(QLocale::German, QLocale::Switzerland);
    QTest::newRow("a sign before a point") << "-.5" << 2 << 3 << "-.5" << us;
    QTest::newRow("a capital exponent, at its digit") << "1E5" << 2 << 3 << "1E5" << us;
    QTest::newRow("between a yen sign and a unit") << "¥1,000,000円" << 5 << 8 << "1,000,000" << us;
}

void TestNumberWord::aFigureIsTakenWholeFromAnyOfItsWords()
{
    QFETCH(QString, text);
    QFETCH(int, wordStart);
    QFETCH(int, wordEnd);
    QFETCH(QString, taken);
    QFETCH(QLocale, locale);

    QLocale::setDefault(locale);
    const auto [start, end] = numberOver(text, wordStart, wordEnd);
    if (taken.isEmpty()) {
        QCOMPARE(start, qsizetype(-1));
        QCOMPARE(end, qsizetype(-1));
    } else {
        QVERIFY(start >= 0);
        QCOMPARE(text.sliced(start, end - start), taken);
    }
}

int main(int argc, char* argv[])
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication app(argc, argv);
    TestNumberWord test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_number_word.moc"
