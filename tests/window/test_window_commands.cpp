#include "core/box_id.h"
#include "core/calculator_state.h"
#include "tests/support/recording_view.h"
#include "window/window_commands.h"

#include <QTest>

class TestWindowCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dateClearEmptiesEveryBoxAndNothingElse();
    void loadingEmptiesTheBoxesAndChoosesMonths();
    void clearAllKeepsTheUnitAndReturnsToTheYenBox();
    void switchingTheUnit_data();
    void switchingTheUnit();
    void exitClosesTheWindow();

private:
    CalculatorState state_;
    RecordingView view_;
};

namespace {

const QStringList kClearAll = {
    "setText txtEn ",    "setText txtTTS ", "setText txtRiritsu ", "setText txtMonth ",
    "setText txtYear ",  "setText txtGan ", "setText txtRisoku ",  "setText txtMotori ",
    "setText txtBunki ", "setText txtTTM ", "setText txtTesu ",
};

} // namespace

void TestWindowCommands::init()
{
    state_ = CalculatorState{};
    view_ = RecordingView{};
}

void TestWindowCommands::dateClearEmptiesEveryBoxAndNothingElse()
{
    state_.blnMonthMode = false;
    state_.sngGan = 12.5f;
    dateClear(view_);
    QCOMPARE(view_.log(), kClearAll);
}

void TestWindowCommands::loadingEmptiesTheBoxesAndChoosesMonths()
{
    loadWindow(state_, view_);
    // The year box starts shaded and takes no input, as after a switch to months.
    const QStringList yearShaded = {
        "setBackColor txtYear ScrollBar",
        "setBackColor txtMonth WindowInterior",
        "setEnabled txtMonth true",
        "setEnabled txtYear false",
    };
    QCOMPARE(view_.log(), kClearAll + yearShaded);
    QCOMPARE(state_.blnMonthMode.raw(), std::int16_t{-1});
}

void TestWindowCommands::clearAllKeepsTheUnitAndReturnsToTheYenBox()
{
    state_.blnMonthMode = false;
    clearAll(view_);
    QCOMPARE(view_.log(), kClearAll + QStringList{"setFocus txtEn"});
    QVERIFY(!state_.blnMonthMode);
}

void TestWindowCommands::switchingTheUnit_data()
{
    QTest::addColumn<bool>("toMonths");
    QTest::addColumn<bool>("wasMonths");
    QTest::addColumn<QStringList>("steps");

    const QStringList toMonths = {
        "setText txtYear ",
        "setBackColor txtYear ScrollBar",
        "setBackColor txtMonth WindowInterior",
        "setEnabled txtMonth true",
        "setEnabled txtYear false",
        "setFocus txtMonth",
    };
    const QStringList toYears = {
        "setText txtMonth ",
        "setBackColor txtMonth ScrollBar",
        "setBackColor txtYear WindowInterior",
        "setEnabled txtYear true",
        "setEnabled txtMonth false",
        "setFocus txtYear",
    };
    QTest::newRow("years to months") << true << false << toMonths;
    QTest::newRow("months to years") << false << true << toYears;
    QTest::newRow("months again still empties the year box") << true << true << toMonths;
    QTest::newRow("years again still empties the month box") << false << false << toYears;
}

void TestWindowCommands::switchingTheUnit()
{
    QFETCH(bool, toMonths);
    QFETCH(bool, wasMonths);
    QFETCH(QStringList, steps);

    state_.blnMonthMode = wasMonths;
    view_.type(BoxId::txtMonth, "12");
    view_.type(BoxId::txtYear, "3");
    if (toMonths)
        switchToMonths(state_, view_);
    else
        switchToYears(state_, view_);

    QCOMPARE(view_.log(), steps);
    QCOMPARE(state_.blnMonthMode.raw(), std::int16_t(toMonths ? -1 : 0));
    // Only the box of the unit left behind is emptied.
    QCOMPARE(view_.text(BoxId::txtMonth), toMonths ? "12" : "");
    QCOMPARE(view_.text(BoxId::txtYear), toMonths ? "" : "3");
}

void TestWindowCommands::exitClosesTheWindow()
{
    exitCalculator(view_);
    QCOMPARE(view_.log(), QStringList{"close"});
}

QTEST_GUILESS_MAIN(TestWindowCommands)
#include "test_window_commands.moc"
