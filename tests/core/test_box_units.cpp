#include "core/box_units.h"
#include "core/number_conversions.h"
#include "core/qt_text.h"

#include <QLocale>
#include <QSet>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(BoxId)

namespace {

// What the box reads from the text: a number, or nothing.
std::optional<double> readIn(const QString& text, BoxId box)
{
    try {
        return toDouble(numberIn(text, box));
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

} // namespace

// Each input box reads a figure as Japanese bank and broker pages print it,
// with the unit its own label shows, and no other.
class TestBoxUnits : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aBoxReadsItsOwnUnit_data();
    void aBoxReadsItsOwnUnit();
    void aBoxRefusesAnyOtherUnit_data();
    void aBoxRefusesAnyOtherUnit();
    void everyUnitReadsAsTheNumberWithout_data();
    void everyUnitReadsAsTheNumberWithout();
    void tenThousandsReadExactlyInACommaLocale();
};

void TestBoxUnits::aBoxReadsItsOwnUnit_data()
{
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("yen, grouped, with 円") << BoxId::txtEn << "1,000,000円" << 1e6;
    QTest::newRow("yen after a yen sign") << BoxId::txtEn << "¥1,000,000" << 1e6;
    QTest::newRow("yen after a full-width yen sign") << BoxId::txtEn << "￥1,000,000" << 1e6;
    QTest::newRow("yen in ten thousands, with 円") << BoxId::txtEn << "100万円" << 1e6;
    QTest::newRow("yen in ten thousands alone") << BoxId::txtEn << "100万" << 1e6;
    QTest::newRow("yen in hundred millions") << BoxId::txtEn << "1.5億円" << 1.5e8;
    QTest::newRow("1.5万 is exactly 15000") << BoxId::txtEn << "1.5万" << 15000.0;
    QTest::newRow("1.1万 is exactly 11000, not 1.1 times 10000")
        << BoxId::txtEn << "1.1万" << 11000.0;
    QTest::newRow("blanks between number, 万 and 円") << BoxId::txtEn << " 100 万 円 " << 1e6;
    QTest::newRow("an IME's ideographic blank before 万") << BoxId::txtEn << "100\u3000万円" << 1e6;
    QTest::newRow("a spreadsheet cell, with its tab") << BoxId::txtEn << "1,000,000円\t" << 1e6;
    QTest::newRow("a spreadsheet cell from Windows, with CR LF")
        << BoxId::txtEn << "1,000,000円\r\n"
        << 1e6;
    QTest::newRow("an ideographic blank after the unit")
        << BoxId::txtEn << "1,000,000円\u3000" << 1e6;
    QTest::newRow("a yen sign, 万 and 円 together") << BoxId::txtEn << "¥100万円" << 1e6;
    QTest::newRow("the commission in yen") << BoxId::txtTesu << "1円" << 1.0;
    QTest::newRow("the commission after a yen sign") << BoxId::txtTesu << "￥0.5" << 0.5;
    QTest::newRow("the TTS in yen") << BoxId::txtTTS << "110.25円" << 110.25;
    QTest::newRow("the TTS in yen per dollar") << BoxId::txtTTS << "110円/ドル" << 110.0;
    QTest::newRow("the TTS with a full-width slash and a blank")
        << BoxId::txtTTS << "110 円／ドル" << 110.0;
    QTest::newRow("the rate with a percent sign") << BoxId::txtRiritsu << "1.5%" << 1.5;
    QTest::newRow("the rate in full width") << BoxId::txtRiritsu << "０．５％" << 0.5;
    QTest::newRow("months as ヶ月") << BoxId::txtMonth << "12ヶ月" << 12.0;
    QTest::newRow("months as ケ月") << BoxId::txtMonth << "12ケ月" << 12.0;
    QTest::newRow("months as か月") << BoxId::txtMonth << "12か月" << 12.0;
    QTest::newRow("months as カ月") << BoxId::txtMonth << "12カ月" << 12.0;
    QTest::newRow("months as ヵ月") << BoxId::txtMonth << "12ヵ月" << 12.0;
    QTest::newRow("months as 月") << BoxId::txtMonth << "12月" << 12.0;
    QTest::newRow("years") << BoxId::txtYear << "3年" << 3.0;
    QTest::newRow("a negative commission with its unit") << BoxId::txtTesu << "-1円" << -1.0;
}

void TestBoxUnits::aBoxReadsItsOwnUnit()
{
    QFETCH(BoxId, box);
    QFETCH(QString, text);
    QFETCH(double, value);
    const std::optional<double> read = readIn(text, box);
    QVERIFY(read.has_value());
    QCOMPARE(*read, value);
}

void TestBoxUnits::aBoxRefusesAnyOtherUnit_data()
{
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("yen in the rate") << BoxId::txtRiritsu << "5円";
    QTest::newRow("years in the months box") << BoxId::txtMonth << "12年";
    QTest::newRow("months in the years box") << BoxId::txtYear << "3ヶ月";
    QTest::newRow("a yen sign before the TTS") << BoxId::txtTTS << "¥110";
    QTest::newRow("dollars alone in the TTS") << BoxId::txtTTS << "110ドル";
    QTest::newRow("ten thousands in the commission") << BoxId::txtTesu << "1万";
    QTest::newRow("a percent sign in the yen principal") << BoxId::txtEn << "100%";
    QTest::newRow("a unit before the number") << BoxId::txtEn << "円100";
    QTest::newRow("a unit twice") << BoxId::txtEn << "100円円";
    QTest::newRow("円 before 万") << BoxId::txtEn << "100円万";
    QTest::newRow("万 after an exponent") << BoxId::txtEn << "1e3万";
    QTest::newRow("万 alone") << BoxId::txtEn << "万";
    QTest::newRow("a unit alone") << BoxId::txtEn << "円";
    QTest::newRow("a yen sign alone") << BoxId::txtTesu << "¥";
    QTest::newRow("two yen signs") << BoxId::txtEn << "¥¥100";

    // Every box against every unit of every other box, so that a new unit is
    // refused everywhere else without a row of its own. 円 alone is shared:
    // the yen boxes take it, and the TTS, in yen per dollar.
    const auto takesYen = [](BoxId box) {
        return box == BoxId::txtEn || box == BoxId::txtTesu || box == BoxId::txtTTS;
    };
    for (const BoxId box : kInputBoxes) {
        QSet<QString> refused;
        for (const BoxId other : kInputBoxes) {
            if (other == box)
                continue;
            for (const std::u16string_view unit : unitsOf(other)) {
                if (unit == u"円" && takesYen(box))
                    continue;
                if (!refused.contains(toQString(unit))) {
                    refused.insert(toQString(unit));
                    QTest::addRow("%s of %s in %s", qUtf8Printable(toQString(unit)),
                                  qUtf8Printable(boxName(other).toString()),
                                  qUtf8Printable(boxName(box).toString()))
                        << box << "1" + toQString(unit);
                }
            }
        }
    }
}

// The failure message and its focus stay as they are: the box's text is no
// number.
void TestBoxUnits::aBoxRefusesAnyOtherUnit()
{
    QFETCH(BoxId, box);
    QFETCH(QString, text);
    QCOMPARE(readIn(text, box), std::nullopt);
}

void TestBoxUnits::everyUnitReadsAsTheNumberWithout_data()
{
    QTest::addColumn<BoxId>("box");
    for (const BoxId box : kInputBoxes)
        QTest::newRow(qPrintable(boxName(box).toString())) << box;
}

// The invariant the fuzz target checks too: a unit changes nothing of the
// number it follows, with or without a blank between or after.
void TestBoxUnits::everyUnitReadsAsTheNumberWithout()
{
    QFETCH(BoxId, box);
    QVERIFY(!unitsOf(box).empty());
    for (const QString number : {"0", "12", "110.25", "-1", "１２３．５", "1e2", "1,000"}) {
        const std::optional<double> bare = readIn(number, box);
        QVERIFY(bare.has_value());
        for (const std::u16string_view unit : unitsOf(box)) {
            for (const QString between : {"", " ", "\u3000"}) {
                // After the unit, the blanks a copied cell or an IME leaves.
                for (const QString after : {"", "\t", "\r\n", "\u3000"}) {
                    const QString text = number + between + toQString(unit) + after;
                    QCOMPARE(readIn(text, box), bare);
                }
            }
        }
    }
}

void TestBoxUnits::tenThousandsReadExactlyInACommaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(readIn(QStringLiteral("1,5万円"), BoxId::txtEn), 15000.0);
    QCOMPARE(readIn(QStringLiteral("1.000.000円"), BoxId::txtEn), 1e6);
}

QTEST_GUILESS_MAIN(TestBoxUnits)
#include "test_box_units.moc"
