#include "tests/support/worked_examples.h"
#include "tests/window/window_fixture.h"
#include "window/qt_translation.h"
#include "window/system_colours.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace {

constexpr std::array kBoxes = {"txtEn",     "txtTTS",   "txtRiritsu", "txtMonth",
                               "txtYear",   "txtTesu",  "txtGan",     "txtRisoku",
                               "txtMotori", "txtBunki", "txtTTM"};
constexpr std::array kResults = {"txtGan", "txtRisoku", "txtMotori", "txtBunki", "txtTTM"};

const QString kNotANumber =
    QStringLiteral("入力エラー: 数字以外は入力できません。入力を確認してください");

} // namespace

class TestCalculatorWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyInMonthMode();
    void typedCalculationShowsTheResults_data();
    void typedCalculationShowsTheResults();
    void promptsNameWhatIsMissing_data();
    void promptsNameWhatIsMissing();
    void tabWalksTheInputsAndButtons_data();
    void tabWalksTheInputsAndButtons();
    void enterAndEscapePressNothing();
    void outputBoxesRefuseTypingButAllowCopying();
    void contextMenusSpeakTheUsersLanguage_data();
    void contextMenusSpeakTheUsersLanguage();
    void periodSwitchFollowsTheChosenOption_data();
    void periodSwitchFollowsTheChosenOption();
    void arrowsMoveBetweenTheTwoOptions();
    void clickingTheSelectedOptionAgainEmptiesTheOtherBox();
    void clearAllKeepsTheUnit_data();
    void clearAllKeepsTheUnit();
    void aPastedMegabyteIsCutAndRefused();
    void exitEndsTheEventLoop();

private:
    QStringList resultTexts() const;
    // The window shows one unit and computes in it: mark, flag, enabled box and shading agree.
    void verifyUnitAgrees(bool months) const;

    WindowFixture ui_;
};

void TestCalculatorWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui_.open();
}

void TestCalculatorWindow::cleanup()
{
    const QStringList unanswered = ui_.messages ? ui_.messages->takeMessages() : QStringList{};
    ui_.close();
    QLocale::setDefault(QLocale::system());
    QCOMPARE(unanswered, QStringList{});
}

QStringList TestCalculatorWindow::resultTexts() const
{
    QStringList texts;
    for (const char* name : kResults)
        texts << ui_.box(name)->text();
    return texts;
}

void TestCalculatorWindow::verifyUnitAgrees(bool months) const
{
    const QPalette desktop = QApplication::palette();
    const QColor shaded = systemColour(SystemColour::ScrollBar, desktop);
    const QColor interior = systemColour(SystemColour::WindowInterior, desktop);
    QLineEdit* month = ui_.box("txtMonth");
    QLineEdit* year = ui_.box("txtYear");

    QCOMPARE(ui_.button("optMonth")->isChecked(), months);
    QCOMPARE(ui_.button("optYear")->isChecked(), !months);
    QCOMPARE(bool(ui_.window->state().blnMonthMode), months);
    QCOMPARE(month->isEnabled(), months);
    QCOMPARE(year->isEnabled(), !months);
    QCOMPARE(month->palette().color(QPalette::Base), months ? interior : shaded);
    QCOMPARE(year->palette().color(QPalette::Base), months ? shaded : interior);
}

void TestCalculatorWindow::startsEmptyInMonthMode()
{
    for (const char* name : kBoxes)
        QVERIFY2(ui_.box(name)->text().isEmpty(), name);
    verifyUnitAgrees(true);
    QCOMPARE(ui_.window->state().blnMonthMode.raw(), std::int16_t{-1});
    QCOMPARE(ui_.focusName(), "txtEn");
    QCOMPARE(ui_.window->windowTitle(), "Zelmoran");
    QCOMPARE(ui_.window->size(), QSize(325, 314));
    QVERIFY(!ui_.window->windowIcon().isNull());
}

void TestCalculatorWindow::typedCalculationShowsTheResults_data()
{
    addWorkedExampleRows();
}

void TestCalculatorWindow::typedCalculationShowsTheResults()
{
    QFETCH(bool, months);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    if (!months)
        ui_.click("optYear");
    ui_.typeInto("txtEn", inputs[0]);
    ui_.typeInto("txtTTS", inputs[1]);
    ui_.typeInto("txtRiritsu", inputs[2]);
    ui_.typeInto(months ? "txtMonth" : "txtYear", inputs[3]);
    ui_.typeInto("txtTesu", inputs[4]);
    ui_.click("cndSum");

    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
    QCOMPARE(resultTexts(), results);
}

void TestCalculatorWindow::promptsNameWhatIsMissing_data()
{
    QTest::addColumn<bool>("months");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // clang-format off
    QTest::newRow("no yen principal") << true << QStringList{"", "110", "1", "12"}
        << "入力エラー: 円建て元本の値を入力してください" << "txtEn";
    QTest::newRow("no TTS") << true << QStringList{"1000000", "", "1", "12"}
        << "入力エラー: TTSの値を入力してください" << "txtTTS";
    QTest::newRow("no rate") << true << QStringList{"1000000", "110", "", "12"}
        << "入力エラー: 利率を入力してください" << "txtRiritsu";
    QTest::newRow("no months: the focus stays on 計算") << true << QStringList{"1000000", "110", "1", ""}
        << "入力エラー: 月数を入力してください" << "cndSum";
    QTest::newRow("no years: the focus stays on 計算") << false << QStringList{"1000000", "110", "1", ""}
        << "入力エラー: 年数を入力してください" << "cndSum";
    QTest::newRow("not a number: the focus stays on 計算") << true << QStringList{"1000000", "110", "x", "12"}
        << kNotANumber << "cndSum";
    // clang-format on
}

void TestCalculatorWindow::promptsNameWhatIsMissing()
{
    QFETCH(bool, months);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    if (!months)
        ui_.click("optYear");
    const char* period = months ? "txtMonth" : "txtYear";
    const std::array names = {"txtEn", "txtTTS", "txtRiritsu", period};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!inputs[int(i)].isEmpty())
            ui_.typeInto(names[i], inputs[int(i)]);
    }
    ui_.click("cndSum");

    QCOMPARE(ui_.messages->takeMessages(), QStringList{message});
    QCOMPARE(ui_.focusName(), focus);
}

void TestCalculatorWindow::tabWalksTheInputsAndButtons_data()
{
    QTest::addColumn<bool>("months");
    QTest::addColumn<QStringList>("walk");

    QTest::newRow("month mode") << true << QStringList{"txtTTS",  "txtRiritsu", "txtMonth",
                                                       "txtTesu", "cndSum",     "Command1",
                                                       "cmdEnd",  "optMonth",   "txtEn"};
    QTest::newRow("year mode") << false << QStringList{"txtTTS",  "txtRiritsu", "txtYear",
                                                       "txtTesu", "cndSum",     "Command1",
                                                       "cmdEnd",  "optYear",    "txtEn"};
}

void TestCalculatorWindow::tabWalksTheInputsAndButtons()
{
    QFETCH(bool, months);
    QFETCH(QStringList, walk);

    if (!months)
        ui_.click("optYear");
    ui_.box("txtEn")->setFocus();

    QStringList forward;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << ui_.focusName();
    }
    QCOMPARE(forward, walk);

    QStringList backward;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward << ui_.focusName();
    }
    QStringList expectedBack = walk;
    std::reverse(expectedBack.begin(), expectedBack.end());
    expectedBack.removeFirst();
    expectedBack << "txtEn";
    QCOMPARE(backward, expectedBack);
}

void TestCalculatorWindow::enterAndEscapePressNothing()
{
    ui_.typeInto("txtEn", "1000000");
    ui_.typeInto("txtTTS", "110");
    ui_.typeInto("txtRiritsu", "1");
    ui_.typeInto("txtMonth", "12");
    ui_.typeInto("txtTesu", "1");
    for (const char* name : kBoxes) {
        QLineEdit* edit = ui_.box(name);
        if (!edit->isEnabled())
            continue;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QTest::keyClick(edit, Qt::Key_Escape);
    }
    QCOMPARE(resultTexts(), QStringList(kResults.size(), QString()));
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
    QVERIFY(ui_.window->isVisible());
}

void TestCalculatorWindow::outputBoxesRefuseTypingButAllowCopying()
{
    ui_.typeInto("txtEn", "1000000");
    ui_.typeInto("txtTTS", "110");
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{"入力エラー: 利率を入力してください"});

    QLineEdit* principal = ui_.box("txtGan");
    QTest::mouseClick(principal, Qt::LeftButton);
    QCOMPARE(ui_.focusName(), "txtGan");
    QTest::keyClicks(principal, "123");
    QTest::keyClick(principal, Qt::Key_Backspace);
    QCOMPARE(principal->text(), "9090.91");

    QApplication::clipboard()->clear();
    QTest::keyClick(principal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(principal, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "9090.91");
}

void TestCalculatorWindow::contextMenusSpeakTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("items");

    const QStringList english = {"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                 "&Paste", "Delete", "Select All"};
    const QStringList japanese = {"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                  "貼り付け(&P)", "削除",         "すべてを選択"};
    QTest::newRow("ja_JP: an input box offers Qt's edit menu in Japanese") << "ja_JP"
                                                                           << "txtEn" << japanese;
    // A result box offers what applies to read-only text, and nothing more.
    QTest::newRow("ja_JP: a result box offers only to copy and to select all, in Japanese")
        << "ja_JP"
        << "txtGan" << QStringList{"コピー(&C)", "すべてを選択"};
    QTest::newRow("C: an input box keeps Qt's English") << "C"
                                                        << "txtEn" << english;
    QTest::newRow("C: a result box offers only to copy and to select all")
        << "C"
        << "txtGan" << QStringList{"&Copy", "Select All"};
    QTest::newRow("en_US: Qt's English catalogue keeps the English menu") << "en_US"
                                                                          << "txtEn" << english;
}

// The translator the program installs at start, for the user's locale.
void TestCalculatorWindow::contextMenusSpeakTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, box);
    QFETCH(QStringList, items);

    const std::unique_ptr<QTranslator> qtTexts = qtTranslation(QLocale(locale));
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());
    const std::unique_ptr<QMenu> menu(ui_.box(qPrintable(box))->createStandardContextMenu());
    QStringList shown;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            shown << action->text().section(u'\t', 0, 0); // without the shortcut
    }
    QCOMPARE(shown, items);
}

void TestCalculatorWindow::periodSwitchFollowsTheChosenOption_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("months");
    QTest::addColumn<QString>("focus");

    // A right or middle click takes the focus, as any click does, but selects nothing.
    QTest::newRow("left click on 年") << "left click" << false << "txtYear";
    QTest::newRow("right click on 年 switches nothing") << "right click" << true << "optYear";
    QTest::newRow("middle click on 年 switches nothing") << "middle click" << true << "optYear";
    QTest::newRow("arrow right from ヶ月") << "right arrow" << false << "txtYear";
    QTest::newRow("arrow down from ヶ月") << "down arrow" << false << "txtYear";
    QTest::newRow("Space on the selected ヶ月") << "space" << true << "txtMonth";
}

void TestCalculatorWindow::periodSwitchFollowsTheChosenOption()
{
    QFETCH(QString, action);
    QFETCH(bool, months);
    QFETCH(QString, focus);

    ui_.typeInto("txtMonth", "12");
    ui_.box("txtEn")->setFocus();
    QAbstractButton* month = ui_.button("optMonth");
    if (action.endsWith("arrow") || action == "space")
        month->setFocus();
    if (action == "left click")
        ui_.click("optYear");
    else if (action == "right click")
        ui_.click("optYear", Qt::RightButton);
    else if (action == "middle click")
        ui_.click("optYear", Qt::MiddleButton);
    else if (action == "right arrow")
        QTest::keyClick(month, Qt::Key_Right);
    else if (action == "down arrow")
        QTest::keyClick(month, Qt::Key_Down);
    else if (action == "space")
        QTest::keyClick(month, Qt::Key_Space);

    verifyUnitAgrees(months);
    QCOMPARE(ui_.focusName(), focus);
    QCOMPARE(ui_.box("txtMonth")->text(), months ? "12" : "");
}

void TestCalculatorWindow::arrowsMoveBetweenTheTwoOptions()
{
    QAbstractButton* month = ui_.button("optMonth");
    QAbstractButton* year = ui_.button("optYear");
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Left);
    verifyUnitAgrees(true);
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Up);
    verifyUnitAgrees(false);
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Right);
    verifyUnitAgrees(true);
    QCOMPARE(ui_.focusName(), "txtMonth");
}

void TestCalculatorWindow::clickingTheSelectedOptionAgainEmptiesTheOtherBox()
{
    ui_.click("optYear");
    ui_.typeInto("txtYear", "3");
    ui_.click("optMonth");
    verifyUnitAgrees(true);
    QCOMPARE(ui_.box("txtYear")->text(), "");
    QCOMPARE(ui_.focusName(), "txtMonth");

    ui_.typeInto("txtMonth", "12");
    ui_.box("txtEn")->setFocus();
    ui_.click("optMonth");
    verifyUnitAgrees(true);
    QCOMPARE(ui_.box("txtMonth")->text(), "12");
    QCOMPARE(ui_.focusName(), "txtMonth");
}

void TestCalculatorWindow::clearAllKeepsTheUnit_data()
{
    QTest::addColumn<bool>("months");
    QTest::newRow("in month mode") << true;
    QTest::newRow("in year mode") << false;
}

void TestCalculatorWindow::clearAllKeepsTheUnit()
{
    QFETCH(bool, months);

    if (!months)
        ui_.click("optYear");
    ui_.typeInto("txtEn", "1000000");
    ui_.typeInto("txtTTS", "110");
    ui_.typeInto("txtRiritsu", "1");
    ui_.typeInto(months ? "txtMonth" : "txtYear", "2");
    ui_.typeInto("txtTesu", "1");
    ui_.click("cndSum");
    QCOMPARE(ui_.box("txtTTM")->text().isEmpty(), false);

    ui_.click("Command1");
    for (const char* name : kBoxes)
        QVERIFY2(ui_.box(name)->text().isEmpty(), name);
    verifyUnitAgrees(months);
    QCOMPARE(ui_.focusName(), "txtEn");
}

void TestCalculatorWindow::aPastedMegabyteIsCutAndRefused()
{
    const QString megabyte(1 << 20, u'7');
    QApplication::clipboard()->setText(megabyte);
    for (const char* name : {"txtEn", "txtTTS", "txtRiritsu", "txtMonth", "txtTesu"}) {
        QLineEdit* edit = ui_.box(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), megabyte.left(1024));
    }
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{kNotANumber});
    QCOMPARE(resultTexts(), QStringList(kResults.size(), QString()));
}

void TestCalculatorWindow::exitEndsTheEventLoop()
{
    bool timedOut = false;
    QTimer::singleShot(0, ui_.window.get(), [this] { ui_.click("cmdEnd"); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QApplication::quit();
    });
    guard.start(10000);
    QApplication::exec();
    QVERIFY(!timedOut);
    QVERIFY(!ui_.window->isVisible());
}

QTEST_MAIN(TestCalculatorWindow)
#include "test_calculator_window.moc"
