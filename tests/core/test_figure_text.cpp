#include "core/figure_text.h"
#include "core/number_conversions.h"

#include <QLocale>
#include <QTest>

// What a double click takes, given the word Qt's own rules find at the
// click: the figure that word is part of, whole, and one the box reads.
class TestFigureText : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void aFigureIsTakenWholeFromAnyOfItsWords_data();
    void aFigureIsTakenWholeFromAnyOfItsWords();
};

void TestFigureText::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestFigureText::aFigureIsTakenWholeFromAnyOfItsWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wordStart"); // Qt's word at the click
    QTest::addColumn<int>("wordEnd");
    QTest::addColumn<QString>("taken"); // empty: nothing but Qt's word
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("reads"); // what the reading makes of what is taken

    const QLocale us(QLocale::English, QLocale::UnitedStates);

    QTest::newRow("the decimals of 9090.91") << "9090.91" << 5 << 7 << "9090.91" << us << 9090.91;
    QTest::newRow("the whole digits of 9090.91")
        << "9090.91" << 0 << 4 << "9090.91" << us << 9090.91;
    QTest::newRow("a digit group of 1,000,000")
        << "1,000,000" << 2 << 5 << "1,000,000" << us << 1e6;
    QTest::newRow("a negative number, at its digits") << "-1" << 1 << 2 << "-1" << us << -1.0;
    QTest::newRow("an exponent with its sign") << "1.5e-3" << 5 << 6 << "1.5e-3" << us << 1.5e-3;
    QTest::newRow("a huge result") << "1.000000e+38" << 0 << 1 << "1.000000e+38" << us << 1e38;
    QTest::newRow("full-width digits and point")
        << "１２３．５" << 4 << 5 << "１２３．５" << us << 123.5;
    QTest::newRow("full-width grouping")
        << "１，０００，０００" << 0 << 1 << "１，０００，０００" << us << 1e6;
    QTest::newRow("a minus typed as ー in hiragana mode")
        << "ー１" << 1 << 2 << "ー１" << us << -1.0;
    QTest::newRow("a figure without its leading zero") << ".5" << 1 << 2 << ".5" << us << 0.5;
    QTest::newRow("a yen sign stays apart") << "¥1,000,000" << 1 << 2 << "1,000,000" << us << 1e6;
    QTest::newRow("a unit stays apart") << "100万円" << 0 << 3 << "100" << us << 100.0;
    QTest::newRow("the unit itself is no figure") << "100万円" << 3 << 4 << QString() << us << 0.0;
    QTest::newRow("a yen sign itself is no figure")
        << "¥1,000,000" << 0 << 1 << QString() << us << 0.0;
    QTest::newRow("a percent sign stays apart") << "1.5%" << 2 << 3 << "1.5" << us << 1.5;
    QTest::newRow("a minus after digits is no sign") << "12-3" << 3 << 4 << "3" << us << 3.0;
    QTest::newRow("a point at the end is no decimal point")
        << "12." << 0 << 2 << "12" << us << 12.0;
    QTest::newRow("a doubled point ends the figure") << "1..5" << 0 << 1 << "1" << us << 1.0;
    QTest::newRow("an e without digits after it is no exponent")
        << "12e" << 0 << 2 << "12" << us << 12.0;
    QTest::newRow("an exponent ends the figure") << "1e3.5" << 0 << 1 << "1e3" << us << 1e3;
    QTest::newRow("no figure at all") << "abc" << 0 << 3 << QString() << us << 0.0;
    QTest::newRow("the second of two figures") << "12 34" << 3 << 5 << "34" << us << 34.0;
    QTest::newRow("Swiss digit groups") << "1’000’000" << 2 << 5 << "1’000’000"
                                        << QLocale(QLocale::German, QLocale::Switzerland) << 1e6;
    QTest::newRow("a sign before a point") << "-.5" << 2 << 3 << "-.5" << us << -0.5;
    QTest::newRow("a capital exponent, at its digit") << "1E5" << 2 << 3 << "1E5" << us << 1e5;
    QTest::newRow("between a yen sign and a unit")
        << "¥1,000,000円" << 5 << 8 << "1,000,000" << us << 1e6;
}

void TestFigureText::aFigureIsTakenWholeFromAnyOfItsWords()
{
    QFETCH(QString, text);
    QFETCH(int, wordStart);
    QFETCH(int, wordEnd);
    QFETCH(QString, taken);
    QFETCH(QLocale, locale);
    QFETCH(double, reads);

    QLocale::setDefault(locale);
    const auto [start, end] = figureOver(text, wordStart, wordEnd);
    if (taken.isEmpty()) {
        QCOMPARE(start, qsizetype(-1));
        QCOMPARE(end, qsizetype(-1));
    } else {
        QVERIFY(start >= 0);
        QCOMPARE(text.sliced(start, end - start), taken);
        QCOMPARE(toDouble(taken), reads);
    }
}

QTEST_GUILESS_MAIN(TestFigureText)

#include "test_figure_text.moc"
