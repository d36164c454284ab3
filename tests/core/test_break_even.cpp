// The title and every prompt are written out here on purpose, apart from
// core/messages.h: this is the one check of the texts the command shows.
#include "core/box_id.h"
#include "core/break_even.h"
#include "core/calculator_state.h"
#include "tests/support/recording_view.h"
#include "tests/support/worked_examples.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

const QString kTitle = QStringLiteral("入力エラー");
const QString kNotANumber = QStringLiteral("数字以外は入力できません。入力を確認してください");

// Digits and the full stop as a Japanese input method commits them.
QString fullWidth(QString text)
{
    for (QChar& c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            c = QChar(c.unicode() - u'!' + u'！');
    }
    return text;
}

// The same texts in a locale's decimal separator.
QStringList withDecimalPoint(QStringList texts, const QString& point)
{
    for (QString& text : texts)
        text.replace(u'.', point);
    return texts;
}

} // namespace

class TestBreakEven : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void completeCalculationShowsEveryResult_data();
    void completeCalculationShowsEveryResult();
    void resultsAreWrittenInOrderAfterBeingEmptied();
    void retainedFiguresHoldTheLastCalculation();
    void principalShowsItsGeneralText_data();
    void principalShowsItsGeneralText();
    void stopsAtTheFirstProblem_data();
    void stopsAtTheFirstProblem();
    void pressingTwiceWritesTheSameTexts();
    void theLocaleReadsAndWritesTheNumbers_data();
    void theLocaleReadsAndWritesTheNumbers();

private:
    // Inputs as inputBoxes() orders them. The other period box holds junk
    // that must never be read.
    void fill(Unit unit, const QStringList& inputs);
    QStringList resultTexts() const;

    CalculatorState state_;
    RecordingView view_;
};

void TestBreakEven::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    state_ = CalculatorState{};
    state_.blnMonthMode = true;
    view_ = RecordingView{};
}

void TestBreakEven::fill(Unit unit, const QStringList& inputs)
{
    state_.blnMonthMode = unit == Unit::Months;
    view_.type(unit == Unit::Months ? BoxId::txtYear : BoxId::txtMonth, QStringLiteral("junk"));
    const auto boxes = inputBoxes(unit);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        view_.type(boxes[i], inputs.value(qsizetype(i)));
    // What an earlier calculation left on screen.
    for (const BoxId box : kResultBoxes)
        view_.type(box, QStringLiteral("old"));
}

QStringList TestBreakEven::resultTexts() const
{
    QStringList texts;
    for (const BoxId box : kResultBoxes)
        texts << view_.text(box);
    return texts;
}

void TestBreakEven::completeCalculationShowsEveryResult_data()
{
    addWorkedExampleRows();

    // clang-format off
    QTest::newRow("0 months earn nothing")
        << Unit::Months << QStringList{"1000000", "110", "1", "0", ""}
        << QStringList{"9090.91", "0.00", "9090.91", "110.00", ""};
    QTest::newRow("2.5 months earn two and a half months of interest")
        << Unit::Months << QStringList{"1000000", "110", "1", "2.5", ""}
        << QStringList{"9090.91", "15.15", "9106.06", "109.82", ""};
    QTest::newRow("255 months are the longest period")
        << Unit::Months << QStringList{"1000000", "110", "1", "255", ""}
        << QStringList{"9090.91", "1545.45", "10636.37", "94.02", ""};
    QTest::newRow("a negative year that rounds to 0 passes and earns negative interest")
        << Unit::Years << QStringList{"1000000", "110", "1", "-0.4", ""}
        << QStringList{"9090.91", "-29.09", "9061.82", "110.35", ""};
    QTest::newRow("a negative principal flows through")
        << Unit::Months << QStringList{"-1000000", "110", "1", "12", "1"}
        << QStringList{"-9090.91", "-72.73", "-9163.64", "109.13", "110.13"};
    QTest::newRow("a negative TTS flows through")
        << Unit::Months << QStringList{"1000000", "-110", "1", "12", "1"}
        << QStringList{"-9090.91", "-72.73", "-9163.64", "-109.13", "-108.13"};
    QTest::newRow("a negative rate flows through")
        << Unit::Months << QStringList{"1000000", "110", "-1", "12", ""}
        << QStringList{"9090.91", "-72.73", "9018.18", "110.89", ""};
    // clang-format on

    const WorkedExample& months = workedExample(Unit::Months);
    QStringList typed;
    for (const QString& input : months.inputs)
        typed << fullWidth(input);
    QTest::newRow("full-width input from a Japanese IME")
        << Unit::Months << typed << months.results;
    // clang-format off
    QTest::newRow("the worked example as a bank's page prints it, each figure with its unit")
        << Unit::Months << QStringList{"100万円", "110円", "1%", "12ヶ月", "¥1"} << months.results;
    QTest::newRow("the worked example in years, grouped, with full-width units")
        << Unit::Years << QStringList{"￥1,000,000", "115.5円/ドル", "2.5％", "3年", "1円"}
        << workedExample(Unit::Years).results;
    // clang-format on
}

void TestBreakEven::completeCalculationShowsEveryResult()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    fill(unit, inputs);
    QVERIFY(calculate(state_, view_));

    QCOMPARE(view_.messages(), QStringList{});
    QCOMPARE(resultTexts(), results);
    QCOMPARE(view_.log().filter(QRegularExpression("^setFocus ")), QStringList{});
}

void TestBreakEven::resultsAreWrittenInOrderAfterBeingEmptied()
{
    const WorkedExample& example = workedExample(Unit::Months);
    fill(example.unit, example.inputs);
    calculate(state_, view_);

    // Emptied first; the principal twice, once more as the interest re-reads it.
    QStringList expected;
    for (const BoxId box : kResultBoxes)
        expected << QStringLiteral("setText %1 ").arg(boxName(box));
    expected << QStringLiteral("setText txtGan ") + example.results[0];
    for (std::size_t i = 0; i < kResultBoxes.size(); ++i)
        expected << QStringLiteral("setText %1 %2")
                        .arg(boxName(kResultBoxes[i]), example.results[qsizetype(i)]);
    QVERIFY(!example.results.last().isEmpty()); // every box written
    QCOMPARE(view_.log(), expected);
}

void TestBreakEven::retainedFiguresHoldTheLastCalculation()
{
    fill(Unit::Months, {"1000000", "110", "1.5", "12.4", "1"});
    calculate(state_, view_);

    QCOMPARE(state_.sngEn, 1000000.0f);
    QCOMPARE(state_.sngTTS, 110.0f);
    QCOMPARE(state_.sngRiritsu, 1.5f);
    QCOMPARE(int{state_.bytMonth}, 12);
    QCOMPARE(state_.sngGan, 9090.91f);
    QCOMPARE(state_.sngTesu, 1.0f);
    QCOMPARE(state_.blnMonthMode.raw(), std::int16_t{-1});
    QCOMPARE(state_.sngMotori, state_.sngGan + state_.sngRisoku);

    fill(Unit::Years, {"1000000", "110", "1", "3", ""});
    calculate(state_, view_);
    QCOMPARE(int{state_.bytYear}, 3);
    QCOMPARE(state_.blnMonthMode.raw(), std::int16_t{0});
}

void TestBreakEven::principalShowsItsGeneralText_data()
{
    QTest::addColumn<QString>("yen");
    QTest::addColumn<QString>("tts");
    QTest::addColumn<QString>("principal");

    QTest::newRow("one decimal shows one decimal") << "904950"
                                                   << "100"
                                                   << "9049.5";
    QTest::newRow("a whole amount shows no decimals") << "11000"
                                                      << "110"
                                                      << "100";
    QTest::newRow("six integer digits leave one decimal") << "50000000"
                                                          << "110"
                                                          << "454545.5";
    // A principal in won: eight and nine integer digits, still plain.
    QTest::newRow("ten million yen at 0.11 shows eight digits") << "10000000"
                                                                << "0.11"
                                                                << "90909090";
    QTest::newRow("a hundred million yen at 0.11 shows nine digits") << "100000000"
                                                                     << "0.11"
                                                                     << "909090900";
}

void TestBreakEven::principalShowsItsGeneralText()
{
    QFETCH(QString, yen);
    QFETCH(QString, tts);
    QFETCH(QString, principal);

    fill(Unit::Months, {yen, tts, "1", "12", ""});
    calculate(state_, view_);
    QCOMPARE(view_.messages(), QStringList{});
    QCOMPARE(view_.text(BoxId::txtGan), principal);
}

void TestBreakEven::stopsAtTheFirstProblem_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("written");

    const QStringList none;
    const QStringList principal = {"txtGan"};
    const QStringList upToTTB = {"txtGan", "txtRisoku", "txtMotori", "txtBunki"};

    // clang-format off
    QTest::newRow("no yen principal")
        << Unit::Months << QStringList{"", "110", "1", "12", "1"}
        << "円建て元本の値を入力してください" << "txtEn" << none;
    QTest::newRow("no TTS")
        << Unit::Months << QStringList{"1000000", "", "1", "12", "1"}
        << "TTSの値を入力してください" << "txtTTS" << none;
    QTest::newRow("no rate")
        << Unit::Months << QStringList{"1000000", "110", "", "12", "1"}
        << "利率を入力してください" << "txtRiritsu" << principal;
    QTest::newRow("no months in month mode")
        << Unit::Months << QStringList{"1000000", "110", "1", "", "1"}
        << "月数を入力してください" << "" << principal;
    QTest::newRow("no years in year mode")
        << Unit::Years << QStringList{"1000000", "110", "1", "", "1"}
        << "年数を入力してください" << "" << principal;
    QTest::newRow("a bad yen principal is reported before the missing TTS")
        << Unit::Months << QStringList{"abc", "", "1", "12", "1"}
        << kNotANumber << "" << none;
    QTest::newRow("a yen principal of one blank")
        << Unit::Months << QStringList{" ", "110", "1", "12", "1"}
        << kNotANumber << "" << none;
    QTest::newRow("a bad TTS is reported before the missing rate")
        << Unit::Months << QStringList{"1000000", "x", "", "12", "1"}
        << kNotANumber << "" << none;
    QTest::newRow("a TTS of zero")
        << Unit::Months << QStringList{"1000000", "0", "1", "12", "1"}
        << kNotANumber << "" << none;
    QTest::newRow("a bad rate")
        << Unit::Months << QStringList{"1000000", "110", "x", "12", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("yen in the rate box is no rate")
        << Unit::Months << QStringList{"1000000", "110", "5円", "12", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("years in the months box are no months")
        << Unit::Months << QStringList{"1000000", "110", "1", "12年", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("a bad rate is not noticed before the missing period")
        << Unit::Months << QStringList{"1000000", "110", "x", "", "1"}
        << "月数を入力してください" << "" << principal;
    QTest::newRow("a rate of one blank")
        << Unit::Months << QStringList{"1000000", "110", " ", "12", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("a rate beyond the single range")
        << Unit::Months << QStringList{"1000000", "110", "1e39", "12", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("a period of one blank")
        << Unit::Months << QStringList{"1000000", "110", "1", " ", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("256 months")
        << Unit::Months << QStringList{"1000000", "110", "1", "256", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("a negative year")
        << Unit::Years << QStringList{"1000000", "110", "1", "-1", "1"}
        << kNotANumber << "" << principal;
    QTest::newRow("a yen principal of zero divides zero by zero for the TTB")
        << Unit::Months << QStringList{"0", "110", "1", "12", "1"}
        << kNotANumber << "" << QStringList{"txtGan", "txtRisoku", "txtMotori"};
    QTest::newRow("a maturity total beyond the single range")
        << Unit::Months << QStringList{"3e38", "1", "50", "12", "1"}
        << kNotANumber << "" << QStringList{"txtGan", "txtRisoku"};
    QTest::newRow("a bad commission")
        << Unit::Months << QStringList{"1000000", "110", "1", "12", "x"}
        << kNotANumber << "" << upToTTB;
    QTest::newRow("a TTM beyond the single range")
        << Unit::Months << QStringList{"3e38", "1e38", "0", "0", "3e38"}
        << kNotANumber << "" << upToTTB;
    // clang-format on
}

void TestBreakEven::stopsAtTheFirstProblem()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QStringList, written);

    fill(unit, inputs);
    QVERIFY(!calculate(state_, view_));

    QCOMPARE(view_.messages(), QStringList{kTitle + ": " + message});
    const QStringList focusMoves = view_.log().filter(QRegularExpression("^setFocus "));
    QCOMPARE(focusMoves, focus.isEmpty() ? QStringList{} : QStringList{"setFocus " + focus});

    // Nothing of the earlier calculation survives; only this one's steps show.
    QStringList nonEmpty;
    for (const BoxId box : kResultBoxes) {
        QVERIFY2(view_.text(box) != "old", qPrintable(boxName(box).toString()));
        if (!view_.text(box).isEmpty())
            nonEmpty << boxName(box).toString();
    }
    QCOMPARE(nonEmpty, written);
    // Nothing is written once the message has been shown; only the focus moves.
    const QStringList& log = view_.log();
    const auto messageAt = std::find_if(
        log.begin(), log.end(), [](const QString& line) { return line.startsWith("message "); });
    QVERIFY(std::all_of(messageAt + 1, log.end(),
                        [](const QString& line) { return line.startsWith("setFocus "); }));
}

void TestBreakEven::pressingTwiceWritesTheSameTexts()
{
    const WorkedExample& example = workedExample(Unit::Years);
    fill(example.unit, example.inputs);
    calculate(state_, view_);
    const QStringList first = view_.log();
    view_.clearLog();
    calculate(state_, view_);
    QCOMPARE(view_.log(), first);
}

void TestBreakEven::theLocaleReadsAndWritesTheNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("point");

    // The years example's principal and total run past a thousand, where a
    // group separator would show.
    QTest::newRow("Japanese writes no digit grouping") << "ja_JP"
                                                       << ".";
    QTest::newRow("German reads and writes decimal commas") << "de_DE"
                                                            << ",";
    QTest::newRow("C") << "C"
                       << ".";
}

void TestBreakEven::theLocaleReadsAndWritesTheNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, point);

    const WorkedExample& example = workedExample(Unit::Years);
    QLocale::setDefault(QLocale(locale));
    fill(example.unit, withDecimalPoint(example.inputs, point));
    calculate(state_, view_);
    QCOMPARE(view_.messages(), QStringList{});
    QCOMPARE(resultTexts(), withDecimalPoint(example.results, point));
}

QTEST_GUILESS_MAIN(TestBreakEven)
#include "test_break_even.moc"
