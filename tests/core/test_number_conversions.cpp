#include "core/number_conversions.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

// The value read, or nothing when the text is refused: a refusal then fails
// one row instead of ending the whole table.
template <typename T> std::optional<T> attempt(T (*convert)(const QString&), const QString& text)
{
    try {
        return convert(text);
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

} // namespace

class TestNumberConversions : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void toSingleReadsNumbers_data();
    void toSingleReadsNumbers();
    void toSingleRefusesWhatIsNotASingle_data();
    void toSingleRefusesWhatIsNotASingle();
    void toDoubleReachesBeyondTheSingleRange();
    void toDoubleRefusesInfinitiesAndNaNs_data();
    void toDoubleRefusesInfinitiesAndNaNs();
    void toByteRoundsToNearestTiesToEven_data();
    void toByteRoundsToNearestTiesToEven();
    void toByteRefusesOutsideAByte_data();
    void toByteRefusesOutsideAByte();

    void formatFixed2WritesTwoDecimals_data();
    void formatFixed2WritesTwoDecimals();
    void singleToTextWritesTheGeneralForm_data();
    void singleToTextWritesTheGeneralForm();

    void guardedStoreIntoASingle_data();
    void guardedStoreIntoASingle();
    void guardedStoreIntoADoubleRefusesOverflow();

    void imeFormsReadAsTheirAsciiFormsRead_data();
    void imeFormsReadAsTheirAsciiFormsRead();
    void longVowelMarkIsAMinusSignOnlyInFront_data();
    void longVowelMarkIsAMinusSignOnlyInFront();

    void formattingNeverGroupsDigits_data();
    void formattingNeverGroupsDigits();
    void commaLocaleReadsAndWritesCommas();
    void formattedTextsReadBackInEveryLocale_data();
    void formattedTextsReadBackInEveryLocale();
};

void TestNumberConversions::toSingleReadsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");

    QTest::newRow("a whole number") << "1000000" << 1000000.0f;
    QTest::newRow("a fraction") << "110.25" << 110.25f;
    QTest::newRow("a fraction below one") << "0.5" << 0.5f;
    QTest::newRow("a negative number") << "-3" << -3.0f;
    QTest::newRow("zero") << "0" << 0.0f;
    QTest::newRow("an exponent") << "1.5e3" << 1500.0f;
    QTest::newRow("blanks around it") << "  12\t" << 12.0f;
    QTest::newRow("ideographic blanks around it") << "\u300012\u3000" << 12.0f;
    QTest::newRow("full-width digits") << "１０００" << 1000.0f;
    QTest::newRow("full-width digits and full stop") << "１１０．５" << 110.5f;
    QTest::newRow("every full-width digit") << "９８７６５．４３２１０" << 98765.4321f;
    QTest::newRow("full-width minus") << "－５" << -5.0f;
    QTest::newRow("full-width digits in ideographic blanks") << "\u3000１２\u3000" << 12.0f;
    QTest::newRow("digit grouping in the right places") << "1,000,000" << 1000000.0f;
    QTest::newRow("the largest single") << "3.4028234e38" << FLT_MAX;
    QTest::newRow("a pasted number with eighty leading zeros")
        << QString(80, u'0') + "12.5" << 12.5f;
    QTest::newRow("below the smallest single reads as zero") << "1e-50" << 0.0f;
}

void TestNumberConversions::toSingleReadsNumbers()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    QCOMPARE(toSingle(text), expected);
}

void TestNumberConversions::toSingleRefusesWhatIsNotASingle_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("one blank") << " ";
    QTest::newRow("one ideographic blank") << "\u3000";
    QTest::newRow("words") << "abc";
    QTest::newRow("a number with a trailing word") << "12yen";
    QTest::newRow("two decimal points") << "1..2";
    QTest::newRow("a comma where the locale has a full stop") << "1,5";
    QTest::newRow("digit grouping in the wrong places") << "10,00";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("inf") << "inf";
    QTest::newRow("negative infinity") << "-inf";
    QTest::newRow("infinity spelled out") << "infinity";
    QTest::newRow("nan") << "nan";
    QTest::newRow("NaN") << "NaN";
    QTest::newRow("beyond the single range") << "1e39";
    QTest::newRow("beyond the single range, negative") << "-1e39";
    QTest::newRow("a full-width number with a blank inside") << "１ ０";
    QTest::newRow("an emoji") << "💴";
    QTest::newRow("a NUL and more after a number") << QStringLiteral("1\u0000abc");
}

void TestNumberConversions::toSingleRefusesWhatIsNotASingle()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toSingle(text));
}

void TestNumberConversions::toDoubleReachesBeyondTheSingleRange()
{
    QCOMPARE(toDouble("1e39"), 1e39);
    QCOMPARE(toDouble("１１０．２５"), 110.25);
}

void TestNumberConversions::toDoubleRefusesInfinitiesAndNaNs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("inf") << "inf";
    QTest::newRow("nan") << "nan";
    QTest::newRow("beyond the double range") << "1e309";
    QTest::newRow("one blank") << " ";
}

void TestNumberConversions::toDoubleRefusesInfinitiesAndNaNs()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toDouble(text));
}

void TestNumberConversions::toByteRoundsToNearestTiesToEven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("the largest byte") << "255" << 255;
    QTest::newRow("1.5 rounds up to even") << "1.5" << 2;
    QTest::newRow("2.5 rounds down to even") << "2.5" << 2;
    QTest::newRow("3.5 rounds up to even") << "3.5" << 4;
    QTest::newRow("255.4 rounds down") << "255.4" << 255;
    QTest::newRow("a small negative rounds to zero") << "-0.4" << 0;
    QTest::newRow("minus one half rounds to zero") << "-0.5" << 0;
    QTest::newRow("full-width") << "１２" << 12;
}

void TestNumberConversions::toByteRoundsToNearestTiesToEven()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int{toByte(text)}, expected);
}

void TestNumberConversions::toByteRefusesOutsideAByte_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("256") << "256";
    QTest::newRow("300") << "300";
    QTest::newRow("255.5 rounds to 256") << "255.5";
    QTest::newRow("-1") << "-1";
    QTest::newRow("-0.6 rounds to -1") << "-0.6";
    QTest::newRow("far beyond a single") << "1e300";
    QTest::newRow("one blank") << " ";
    QTest::newRow("nan") << "nan";
}

void TestNumberConversions::toByteRefusesOutsideAByte()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toByte(text));
}

void TestNumberConversions::formatFixed2WritesTwoDecimals_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("rounds up") << 72.72728f << "72.73";
    QTest::newRow("rounds up into the next whole") << 8499.997f << "8500.00";
    QTest::newRow("zero") << 0.0f << "0.00";
    QTest::newRow("negative") << -72.72728f << "-72.73";
    QTest::newRow("a tiny negative shows no minus") << -0.001f << "0.00";
    // 1000 yen at 100, 0.5 % for 12 months earn these four cents.
    QTest::newRow("a few cents stay") << 0.04f << "0.04";
    QTest::newRow("just over half a cent rounds up to a cent") << 0.0051f << "0.01";
    QTest::newRow("just over half a cent below zero rounds to minus a cent") << -0.0051f << "-0.01";
    QTest::newRow("negative zero shows no minus") << -0.0f << "0.00";
    QTest::newRow("seven digits, no grouping") << 1000000.0f << "1000000.00";
    QTest::newRow("an exact half rounds away from zero") << 190465.125f << "190465.13";
    QTest::newRow("a negative exact half rounds away from zero") << -0.125f << "-0.13";
}

void TestNumberConversions::formatFixed2WritesTwoDecimals()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(formatFixed2(value), expected);
}

void TestNumberConversions::singleToTextWritesTheGeneralForm_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trailing digits beyond the cents dropped") << 9090.91015625f << "9090.91";
    QTest::newRow("one decimal") << 9049.5f << "9049.5";
    QTest::newRow("a whole number has no separator") << 100.0f << "100";
    QTest::newRow("seven significant digits") << 454545.46875f << "454545.5";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("negative") << -2.5f << "-2.5";
    // Won and rupiah principals run to eight digits and more.
    QTest::newRow("ten million yen at 0.11 in plain digits") << 90909090.9f << "90909090";
    QTest::newRow("a hundred million yen at 0.11 in plain digits") << 909090909.0f << "909090900";
    QTest::newRow("a rounding that carries to the next power of ten") << 9999999.6f << "10000000";
    QTest::newRow("a carry through six nines into the leading digit") << 2999999.75f << "3000000";
    QTest::newRow("a tie carried through six nines into the leading digit")
        << 1999999.5f << "2000000";
    QTest::newRow("the largest plain magnitude") << 999999900000000.0f << "999999900000000";
    QTest::newRow("negative in plain digits") << -123456789.0f << "-123456800";
    QTest::newRow("1e15 in exponent form") << 1e15f << "1E+15";
    QTest::newRow("rounding up to 1e15 gives the exponent") << 999999970000000.0f << "1E+15";
    QTest::newRow("the largest single") << 3.4028235e38f << "3.402823E+38";
    QTest::newRow("the smallest plain magnitude") << 0.0001234567f << "0.0001234567";
    QTest::newRow("below 1e-4 in exponent form") << 0.00001234567f << "1.234567E-05";
    QTest::newRow("rounding up to 1e-4 gives plain digits") << 0.000099999997f << "0.0001";
    QTest::newRow("negative in exponent form") << -1.5e20f << "-1.5E+20";
    QTest::newRow("the smallest subnormal in exponent form") << 1.4e-45f << "1.401298E-45";

    // Exact halves go away from zero, as formatFixed2 rounds them; rounding
    // to even would drop each of these. 2842183.27677 yen at a TTS of 0.5
    // makes the first. No single lies halfway at seven digits below 1e-4 or
    // from 1e8 up, so the exponent form has no tie to show.
    QTest::newRow("a principal halfway between two whole numbers rounds up")
        << 5684366.5f << "5684367";
    QTest::newRow("a principal halfway between two tenths rounds up") << 555769.25f << "555769.3";
    QTest::newRow("a negative tie rounds away from zero") << -5684366.5f << "-5684367";
    QTest::newRow("an eight-digit tie rounds up in plain digits") << 10000005.0f << "10000010";
    QTest::newRow("a tie just above 1 rounds up") << 1.0078125f << "1.007813";
    QTest::newRow("a tie among the smallest plain magnitudes rounds up")
        << 0.00048828125f << "0.0004882813";
}

void TestNumberConversions::singleToTextWritesTheGeneralForm()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(singleToText(value), expected);
}

void TestNumberConversions::guardedStoreIntoASingle_data()
{
    QTest::addColumn<double>("result");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<float>("stored");

    const double zero = 0.0;
    QTest::newRow("five divided by zero") << 5.0 / zero << true << 0.0f;
    QTest::newRow("zero divided by zero") << zero / zero << true << 0.0f;
    QTest::newRow("one third stores the nearest single") << 1.0 / 3.0 << false << 1.0f / 3.0f;
    QTest::newRow("beyond the single range") << 1e39 << true << 0.0f;
    QTest::newRow("just below rounding up to infinity")
        << 0x1.fffffefffffffp+127 << false << FLT_MAX;
    QTest::newRow("rounding to infinity") << 0x1.ffffffp+127 << true << 0.0f;
    QTest::newRow("underflow is no failure") << 1e-50 << false << 0.0f;
}

void TestNumberConversions::guardedStoreIntoASingle()
{
    QFETCH(double, result);
    QFETCH(bool, fails);
    QFETCH(float, stored);

    float field = 0;
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(ConversionFailure, guardedStore(result, field));
    } else {
        guardedStore(result, field);
        QCOMPARE(field, stored);
    }
}

void TestNumberConversions::guardedStoreIntoADoubleRefusesOverflow()
{
    double field = 0;
    guardedStore(1e39, field);
    QCOMPARE(field, 1e39);
    const double huge = 1e308;
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, guardedStore(huge * 10, field));
    QCOMPARE(field, 1e39);
}

void TestNumberConversions::imeFormsReadAsTheirAsciiFormsRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ascii");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<float>("expected");

    // The full-width comma is whatever ',' is in the locale: a group
    // separator in C and Japanese, the decimal separator in German. mozc
    // offers a grouped number (１，０００，０００) as its second candidate.
    QTest::newRow("C: full-width commas group thousands") << "C"
                                                          << "１，０００，０００"
                                                          << "1,000,000" << true << 1000000.0f;
    QTest::newRow("C: a full-width comma among ASCII digits") << "C"
                                                              << "1，000.5"
                                                              << "1,000.5" << true << 1000.5f;
    QTest::newRow("C: a full-width comma in the wrong place") << "C"
                                                              << "１，５"
                                                              << "1,5" << false << 0.0f;
    QTest::newRow("ja_JP: full-width commas group thousands") << "ja_JP"
                                                              << "１，０００，０００"
                                                              << "1,000,000" << true << 1000000.0f;
    QTest::newRow("ja_JP: full-width commas and point") << "ja_JP"
                                                        << "１，１１０．５"
                                                        << "1,110.5" << true << 1110.5f;
    QTest::newRow("ja_JP: a full-width comma in the wrong place") << "ja_JP"
                                                                  << "１０，００"
                                                                  << "10,00" << false << 0.0f;
    QTest::newRow("de_DE: a full-width comma is the decimal separator")
        << "de_DE"
        << "１１０，２５"
        << "110,25" << true << 110.25f;
    QTest::newRow("de_DE: full-width points group, a full-width comma separates")
        << "de_DE"
        << "１．０００，５"
        << "1.000,5" << true << 1000.5f;
    QTest::newRow("de_DE: two full-width commas are two decimal separators")
        << "de_DE"
        << "１，０００，０００"
        << "1,000,000" << false << 0.0f;

    // "-" typed in hiragana mode commits ー; in front it is a minus sign.
    QTest::newRow("C: a leading long-vowel mark") << "C"
                                                  << "ー１"
                                                  << "-1" << true << -1.0f;
    QTest::newRow("C: a leading long-vowel mark before ASCII digits")
        << "C"
        << "ー110.5"
        << "-110.5" << true << -110.5f;
    QTest::newRow("ja_JP: a leading long-vowel mark") << "ja_JP"
                                                      << "ー１１０．５"
                                                      << "-110.5" << true << -110.5f;
    QTest::newRow("ja_JP: a long-vowel mark after ideographic blanks") << "ja_JP"
                                                                       << "\u3000\u3000ー１２\u3000"
                                                                       << "-12" << true << -12.0f;
    QTest::newRow("ja_JP: a long-vowel mark before grouped digits") << "ja_JP"
                                                                    << "ー１，０００"
                                                                    << "-1,000" << true << -1000.0f;
    QTest::newRow("de_DE: a leading long-vowel mark before a decimal comma")
        << "de_DE"
        << "ー７２，７３"
        << "-72,73" << true << -72.73f;
    QTest::newRow("de_DE: a long-vowel mark after a blank") << "de_DE"
                                                            << " ー５"
                                                            << "-5" << true << -5.0f;
    // A paste brings tabs and line breaks along; a QLineEdit keeps them.
    QTest::newRow("C: a long-vowel mark after a pasted tab") << "C"
                                                             << "\tー１００００００"
                                                             << "-1000000" << true << -1000000.0f;
    QTest::newRow("C: a long-vowel mark after a pasted line break") << "C"
                                                                    << "\r\nー５\r\n"
                                                                    << "-5" << true << -5.0f;

    QTest::newRow("C: a full-width plus sign") << "C"
                                               << "＋１２"
                                               << "+12" << true << 12.0f;
    QTest::newRow("C: a full-width plus between digits") << "C"
                                                         << "１＋５"
                                                         << "1+5" << false << 0.0f;
}

void TestNumberConversions::imeFormsReadAsTheirAsciiFormsRead()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, ascii);
    QFETCH(bool, reads);
    QFETCH(float, expected);

    QLocale::setDefault(QLocale(locale));
    const std::optional<float> wanted = reads ? std::optional(expected) : std::nullopt;
    QCOMPARE(attempt(toSingle, ascii), wanted);
    QCOMPARE(attempt(toSingle, typed), wanted);
    QCOMPARE(attempt(toDouble, typed), attempt(toDouble, ascii));
}

void TestNumberConversions::longVowelMarkIsAMinusSignOnlyInFront_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    const struct
    {
        const char* name;
        const char16_t* text;
    } cases[] = {
        {"between digits", u"1ー2"},          {"twice in front", u"ーー1"},
        {"after the digits", u"１ー"},        {"alone", u"ー"},
        {"as the exponent's sign", u"1eー5"}, {"after a minus sign", u"-ー1"},
        {"before a minus sign", u"ー-1"},     {"apart from the digits", u"ー　１"},
    };
    for (const char* locale : {"C", "ja_JP", "de_DE"}) {
        for (const auto& row : cases)
            QTest::addRow("%s: a long-vowel mark %s", locale, row.name)
                << QString::fromLatin1(locale) << QString::fromUtf16(row.text);
    }
}

void TestNumberConversions::longVowelMarkIsAMinusSignOnlyInFront()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);

    QLocale::setDefault(QLocale(locale));
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toSingle(text));
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toDouble(text));
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toByte(text));
}

void TestNumberConversions::formattingNeverGroupsDigits_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fixed2");
    QTest::addColumn<QString>("general");

    QTest::newRow("Japanese") << "ja_JP"
                              << "9090.91"
                              << "454545.5";
    QTest::newRow("American English") << "en_US"
                                      << "9090.91"
                                      << "454545.5";
    QTest::newRow("German") << "de_DE"
                            << "9090,91"
                            << "454545,5";
    QTest::newRow("C") << "C"
                       << "9090.91"
                       << "454545.5";
}

void TestNumberConversions::formattingNeverGroupsDigits()
{
    QFETCH(QString, locale);
    QFETCH(QString, fixed2);
    QFETCH(QString, general);

    QLocale::setDefault(QLocale(locale));
    QCOMPARE(formatFixed2(9090.91f), fixed2);
    QCOMPARE(singleToText(454545.46875f), general);
}

void TestNumberConversions::commaLocaleReadsAndWritesCommas()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(toSingle("1,5"), 1.5f);
    QVERIFY_THROWS_EXCEPTION(ConversionFailure, toSingle("1.5"));

    // The principal is rounded by way of its text, so the round trip must hold.
    const float principal = 1000000.0f / 110.0f;
    const QString text = formatFixed2(principal);
    QCOMPARE(text, "9090,91");
    QCOMPARE(toSingle(text), 9090.91f);
}

void TestNumberConversions::formattedTextsReadBackInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("negative");

    // Some locales write their own minus sign, digits or exponent; those
    // texts must read back just as plain ones do. An exponent typed as e or
    // E reads in every locale, as does the locale's own.
    QTest::newRow("C") << "C"
                       << "-72.73";
    QTest::newRow("Japanese") << "ja_JP"
                              << "-72.73";
    QTest::newRow("German") << "de_DE"
                            << "-72,73";
    QTest::newRow("Swedish, with its own minus sign and exponent") << "sv_SE"
                                                                   << "−72,73";
    QTest::newRow("Estonian, exponent ×10^") << "et_EE"
                                             << "−72,73";
    QTest::newRow("Lithuanian, exponent ×10^") << "lt_LT"
                                               << "−72,73";
    QTest::newRow("Northern Sami, exponent ·10^") << "se_NO"
                                                  << "−72,73";
    QTest::newRow("Egyptian Arabic, with Arabic-Indic digits") << "ar_EG"
                                                               << "؜-٧٢٫٧٣";
}

void TestNumberConversions::formattedTextsReadBackInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, negative);

    QLocale::setDefault(QLocale(locale));
    QCOMPARE(formatFixed2(-72.72728f), negative);
    // An exact half rounds the same way whatever the locale.
    QCOMPARE(toSingle(formatFixed2(190465.125f)), 190465.13f);
    for (const float value : {9090.91f, -72.73f, 0.0f, 1000000.0f, 454545.5f, -3e38f, 1.5e-7f})
        QCOMPARE(toSingle(formatFixed2(value)), QString::number(value, 'f', 2).toFloat());
    for (const float value :
         {9090.91f, -9049.5f, 0.0f, 100.0f, 454545.5f, -0.001234f, 1e15f, -1.234567e-5f})
        QCOMPARE(attempt(toSingle, singleToText(value)),
                 std::optional(QString::number(value, 'g', 7).toFloat()));
    QCOMPARE(attempt(toSingle, QStringLiteral("1e6")), std::optional(1e6f));
    QCOMPARE(attempt(toSingle, QStringLiteral("1E6")), std::optional(1e6f));
    QCOMPARE(attempt(toSingle, QStringLiteral("1E+15")), std::optional(1e15f));
    QCOMPARE(attempt(toDouble, QStringLiteral("2e-3")), std::optional(2e-3));
    // The locale's own exponent, as a user of that locale types it.
    QCOMPARE(attempt(toDouble, QLocale().toString(-2.5e-3, 'e', 1)), std::optional(-2.5e-3));
}

QTEST_GUILESS_MAIN(TestNumberConversions)
#include "test_number_conversions.moc"
