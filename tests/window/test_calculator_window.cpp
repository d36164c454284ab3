/*
 * Drives the calculator window as a user would, through Qt Test clicks, keys, pastes and
 * accessibility actions, then checks texts, focus, messages, palette and menus. A `_data` slot
 * fills a table and the slot of the same name runs once per row, with a window opened before the
 * run and closed after it. The usual path is to fill the input boxes, press `cndSum`, take the
 * messages and compare the result boxes as a list in `kResultBoxes` order. Boxes and buttons are
 * named by their object names, so the expected focus and tab order are lists of those names.
 */
#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"
#include "tests/window/window_fixture.h"
#include "window/appearance/system_colours.h"
#include "window/control_table.h"
#include "window/platform/qt_translation.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <memory>

namespace {

// Initialised before main runs, so before QTEST_MAIN creates the application:
// `shownMessage(kNotANumber)` must not need one. Both the letter in a rate and the over-long paste
// are expected to end in this message.
const QString kGeneralMessage = shownMessage(kNotANumber);

// Something the user does to the period options.
struct OptionAction
{
    // A plain function pointer, so a row's lambda can't capture anything. The fixture comes in as
    // an argument because the table is filled before init() opens the window that the action is
    // meant for.
    void (*run)(WindowFixture& ui);
};

// A key on an option button, which takes the focus first.
void keyOn(WindowFixture& ui, const char* option, Qt::Key key)
{
    QAbstractButton* button = ui.button(option);
    // QTest::keyClick delivers to the widget it is given, focused or not. Without this line the
    // button would get a key that a real keyboard would have sent elsewhere, and the focus checks
    // would start from the wrong place.
    button->setFocus();
    QTest::keyClick(button, key);
}

// An assistive tool's action on an option button, as AT-SPI's action
// interface and UI Automation reach it.
void actionOn(WindowFixture& ui, const char* option, const QString& action)
{
    // The interface belongs to Qt's accessibility cache, so it isn't deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(ui.button(option));
    // A failing check returns from this helper alone: the failure is recorded, but the calling
    // test goes on to its own checks.
    QVERIFY(accessible->actionInterface());
    // doAction returns nothing, so a name the button doesn't offer has to be caught before the
    // call.
    QVERIFY(accessible->actionInterface()->actionNames().contains(action));
    accessible->actionInterface()->doAction(action);
}

} // namespace

// QTest finds the private slots through the meta-object and runs them in the order declared.
// init() and cleanup() are names it calls around each run; a `_data` slot must match its test's
// name exactly, or the test runs without its table.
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
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void outputBoxesRefuseTypingButAllowCopying();
    void f6ReachesTheResultsAndGoesBack_data();
    void f6ReachesTheResultsAndGoesBack();
    void theKeysInTheResultsStayAmongThoseWithFigures_data();
    void theKeysInTheResultsStayAmongThoseWithFigures();
    void f6OnAnEmptyWindowStillReachesTheResults();
    void aResultClickedFromAnotherWindowGoesBackToTheFirstBox();
    void contextMenusSpeakTheUsersLanguage_data();
    void contextMenusSpeakTheUsersLanguage();
    void periodSwitchFollowsTheChosenOption_data();
    void periodSwitchFollowsTheChosenOption();
    void clickingTheSelectedOptionAgainEmptiesTheOtherBox();
    void clearAllKeepsTheUnit_data();
    void clearAllKeepsTheUnit();
    void aPastedMegabyteIsCutAndRefused();
    void figuresPastedFromABanksPageAreCalculated();
    void exitEndsTheEventLoop();

private:
    // Texts in `kResultBoxes` order, which expected lists must follow: index 0 is compared with
    // the principal in `txtGan`.
    QStringList resultTexts() const;
    // The window shows one unit and computes in it: mark, flag, enabled box and shading agree.
    void verifyUnitAgrees(bool months) const;

    // One fixture serves the whole class, since QTest uses a single test object for all rows. What
    // separates the rows is the open() in init() and the close() in cleanup().
    WindowFixture ui_;
};

void TestCalculatorWindow::init()
{
    // Set before the window opens, because widgets take the default locale when they are created.
    // Fixing it keeps the figures from depending on the machine's own settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui_.open();
}

void TestCalculatorWindow::cleanup()
{
    // QTest calls cleanup() after a failed row too, so an early return from a QCOMPARE still
    // closes the window. After the tests that press `cmdEnd` the window is already hidden when
    // this runs.
    ui_.close();
    QLocale::setDefault(QLocale::system());
}

QStringList TestCalculatorWindow::resultTexts() const
{
    QStringList texts;
    for (const BoxId box : kResultBoxes)
        texts << ui_.box(box)->text();
    return texts;
}

// With months true, `optMonth` must be marked, `txtMonth` enabled in the interior colour, and
// `txtYear` disabled and shaded; with false the two change places. A failing QCOMPARE leaves this
// function alone, so the caller carries on after the first disagreement is recorded.
void TestCalculatorWindow::verifyUnitAgrees(bool months) const
{
    // The expected colours come from the palette in use rather than fixed values, so the check
    // holds on any desktop theme.
    const QPalette desktop = QApplication::palette();
    const QColor shaded = systemColour(SystemColour::ScrollBar, desktop);
    const QColor interior = systemColour(SystemColour::WindowInterior, desktop);
    QLineEdit* month = ui_.box(BoxId::txtMonth);
    QLineEdit* year = ui_.box(BoxId::txtYear);

    QCOMPARE(ui_.button("optMonth")->isChecked(), months);
    QCOMPARE(ui_.button("optYear")->isChecked(), !months);
    QCOMPARE(bool(ui_.window->state().blnMonthMode), months);
    QCOMPARE(month->isEnabled(), months);
    QCOMPARE(year->isEnabled(), !months);
    // QWidget::palette() sets its current colour group from the widget's state, so the disabled
    // box is read from the Disabled group. A shade set for the Active group alone would fail here.
    QCOMPARE(month->palette().color(QPalette::Base), months ? interior : shaded);
    QCOMPARE(year->palette().color(QPalette::Base), months ? shaded : interior);
}

void TestCalculatorWindow::startsEmptyInMonthMode()
{
    for (const BoxId box : kAllBoxes)
        QVERIFY2(ui_.box(box)->text().isEmpty(), qPrintable(boxName(box).toString()));
    verifyUnitAgrees(true);
    // The comparison as a bool in verifyUnitAgrees doesn't show which number is stored, so the
    // 16-bit value itself is pinned to -1.
    QCOMPARE(ui_.window->state().blnMonthMode.raw(), std::int16_t{-1});
    QCOMPARE(ui_.focusName(), "txtEn");
    QCOMPARE(ui_.window->windowTitle(), programTitle());
    QCOMPARE(ui_.window->size(), QSize(325, 314));
    QVERIFY(!ui_.window->windowIcon().isNull());
}

void TestCalculatorWindow::typedCalculationShowsTheResults_data()
{
    // The helper must add columns named unit, inputs and results with the types fetched below, as
    // QFETCH looks them up by name and checks the type.
    addWorkedExampleRows();
}

void TestCalculatorWindow::typedCalculationShowsTheResults()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    ui_.enter(inputs, unit);
    ui_.click("cndSum");

    // Compared before the results, so an unexpected prompt fails with its own text and not just as
    // blank or differing figures.
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
    QCOMPARE(resultTexts(), results);
}

void TestCalculatorWindow::promptsNameWhatIsMissing_data()
{
    QTest::addColumn<Unit>("unit");
    // The order is yen, TTS, rate, period. The commission, a fifth input elsewhere, is left out of
    // every row here, so each expected prompt also shows that a missing commission isn't what gets
    // asked for.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // clang-format off
    QTest::newRow("no yen principal") << Unit::Months << QStringList{"", "110", "1", "12"}
        << shownMessage(kEnterYen) << "txtEn";
    QTest::newRow("no TTS") << Unit::Months << QStringList{"1000000", "", "1", "12"}
        << shownMessage(kEnterTts) << "txtTTS";
    QTest::newRow("no rate") << Unit::Months << QStringList{"1000000", "110", "", "12"}
        << shownMessage(kEnterRate) << "txtRiritsu";
    QTest::newRow("no months: the focus stays on 計算") << Unit::Months << QStringList{"1000000", "110", "1", ""}
        << shownMessage(kEnterMonths) << "cndSum";
    QTest::newRow("no years: the focus stays on 計算") << Unit::Years << QStringList{"1000000", "110", "1", ""}
        << shownMessage(kEnterYears) << "cndSum";
    // Every one of the four boxes is filled, so no prompt for a missing value applies and the x
    // reaches the general message.
    QTest::newRow("not a number: the focus stays on 計算") << Unit::Months << QStringList{"1000000", "110", "x", "12"}
        << kGeneralMessage << "cndSum";
    // clang-format on
}

void TestCalculatorWindow::promptsNameWhatIsMissing()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    ui_.enter(inputs, unit);
    ui_.click("cndSum");

    // Comparing whole lists also proves that there was exactly one message, not a second one after
    // it.
    QCOMPARE(ui_.messages->takeMessages(), QStringList{message});
    QCOMPARE(ui_.focusName(), focus);
}

void TestCalculatorWindow::tabWalksTheInputsAndButtons_data()
{
    QTest::addColumn<bool>("months");
    QTest::addColumn<QStringList>("walk");

    // The walk starts on `txtEn`, which is why that name comes last: nine presses make a full
    // round. The disabled period box, the option not chosen and the result boxes are no stops, so
    // the two rows differ just in the period box and the option.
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
    // Needed in year mode above all, where choosing the option has moved the focus to `txtYear`.
    ui_.box(BoxId::txtEn)->setFocus();

    QStringList forward;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        // The focus is read again for each press, so every Tab starts where the last one landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << ui_.focusName();
    }
    QCOMPARE(forward, walk);

    QStringList backward;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward << ui_.focusName();
    }
    // The forward walk ended on `txtEn`, so going back starts there and the first stop is the one
    // before it. Reversed, the list reads txtEn, optMonth, cmdEnd and so on to txtTTS; moving
    // `txtEn` from the front to the end gives optMonth, cmdEnd, ..., txtTTS, txtEn.
    QStringList expectedBack = walk;
    std::reverse(expectedBack.begin(), expectedBack.end());
    expectedBack.removeFirst();
    expectedBack << "txtEn";
    QCOMPARE(backward, expectedBack);
}

void TestCalculatorWindow::enterAndEscapePressNothing()
{
    const WorkedExample& example = workedExample(Unit::Months);
    // A complete example is typed in so that a key which did press `cndSum` would leave figures
    // behind.
    ui_.enter(example.inputs, example.unit);
    for (const BoxId box : kAllBoxes) {
        QLineEdit* edit = ui_.box(box);
        // A disabled box takes neither click nor key; in month mode this passes over `txtYear`.
        if (!edit->isEnabled())
            continue;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        QTest::keyClick(edit, Qt::Key_Escape);
    }
    // Blank results and no messages show that nothing was calculated, and the visible window shows
    // that Escape didn't close it.
    QCOMPARE(resultTexts(), QStringList(kResultBoxes.size(), QString()));
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
    QVERIFY(ui_.window->isVisible());
}

void TestCalculatorWindow::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // Three buttons by three keys give nine rows. The keypad's Enter carries KeypadModifier, as a
    // real one does, so a handler that compares the modifiers with none would fail its row.
    for (const char* button : {"cndSum", "Command1", "cmdEnd"}) {
        QTest::addRow("Return on %s", button)
            << button << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::addRow("the keypad's Enter on %s", button)
            << button << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::addRow("Space on %s", button) << button << Qt::Key_Space << Qt::KeyboardModifiers();
    }
}

// Enter does what Space does on the button with the focus, as a saver who
// comes from Windows or a GTK program expects.
void TestCalculatorWindow::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    ui_.enter(workedExample(Unit::Months).inputs, Unit::Months);
    QAbstractButton* pressed = ui_.button(qPrintable(button));
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, key, modifiers);
    if (button == "cndSum") {
        QCOMPARE(resultTexts(), workedExample(Unit::Months).results);
    } else if (button == "Command1") {
        // The box was filled by enter() above, so an empty text means that the press cleared it.
        QCOMPARE(ui_.box(BoxId::txtEn)->text(), QString());
        QCOMPARE(ui_.focusName(), "txtEn");
    } else {
        QVERIFY(!ui_.window->isVisible());
    }
}

void TestCalculatorWindow::f6ReachesTheResultsAndGoesBack_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::KeyboardModifiers>("there");
    QTest::addColumn<Qt::Key>("back");

    const Qt::KeyboardModifiers none;
    QTest::newRow("F6 from the TTS box, F6 back") << "txtTTS" << none << Qt::Key_F6;
    QTest::newRow("Shift+F6 from the commission box, Escape back")
        << "txtTesu" << Qt::KeyboardModifiers(Qt::ShiftModifier) << Qt::Key_Escape;
    QTest::newRow("F6 from 計算, F6 back") << "cndSum" << none << Qt::Key_F6;
    QTest::newRow("F6 from the chosen option, Escape back") << "optMonth" << none << Qt::Key_Escape;
}

// A saver on the keyboard alone reaches the results to copy one, and comes
// back to where they were.
void TestCalculatorWindow::f6ReachesTheResultsAndGoesBack()
{
    QFETCH(QString, from);
    QFETCH(Qt::KeyboardModifiers, there);
    QFETCH(Qt::Key, back);

    const WorkedExample& example = workedExample(Unit::Months);
    ui_.enter(example.inputs, example.unit);
    ui_.click("cndSum");
    // Looked up as a plain QWidget because the rows start from both line edits and buttons.
    QWidget* start = ui_.window->findChild<QWidget*>(from);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_F6, there);
    QCOMPARE(ui_.focusName(), "txtGan");
    QLineEdit* principal = ui_.box(BoxId::txtGan);
    // The text arrives selected, so Ctrl+C copies it with no key in between.
    QCOMPARE(principal->selectedText(), example.results[0]);
    // Emptied first, or a figure left by an earlier copy could pass for this one.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(principal, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), example.results[0]);

    QTest::keyClick(principal, back);
    QCOMPARE(ui_.focusName(), from);
}

void TestCalculatorWindow::theKeysInTheResultsStayAmongThoseWithFigures_data()
{
    QTest::addColumn<QString>("commission");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("visits");

    // Each list gives the box reached after each of five presses, starting from `txtGan`, where F6
    // lands; a full round therefore ends on `txtGan`. With the TTM empty the ring has four boxes,
    // so the fifth press is already back on `txtRisoku`.
    const QStringList all = {"txtRisoku", "txtMotori", "txtBunki", "txtTTM", "txtGan"};
    const QStringList noTTM = {"txtRisoku", "txtMotori", "txtBunki", "txtGan", "txtRisoku"};
    const QStringList backwards = {"txtTTM", "txtBunki", "txtMotori", "txtRisoku", "txtGan"};
    const Qt::KeyboardModifiers none;
    QTest::newRow("Tab goes round the five") << "1" << Qt::Key_Tab << none << all;
    QTest::newRow("Down goes round the five") << "1" << Qt::Key_Down << none << all;
    QTest::newRow("Shift+Tab goes round backwards")
        << "1" << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << backwards;
    QTest::newRow("Up goes round backwards") << "1" << Qt::Key_Up << none << backwards;
    // With Num Lock off the keypad sends the arrows, marked as the keypad's.
    QTest::newRow("the keypad's Down goes round the five")
        << "1" << Qt::Key_Down << Qt::KeyboardModifiers(Qt::KeypadModifier) << all;
    QTest::newRow("the keypad's Up goes round backwards")
        << "1" << Qt::Key_Up << Qt::KeyboardModifiers(Qt::KeypadModifier) << backwards;
    QTest::newRow("Tab passes over the empty TTM") << "" << Qt::Key_Tab << none << noTTM;
}

void TestCalculatorWindow::theKeysInTheResultsStayAmongThoseWithFigures()
{
    QFETCH(QString, commission);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, visits);

    QStringList inputs = workedExample(Unit::Months).inputs;
    // The commission is the last input. Left empty, it leaves the TTM blank while the other four
    // results still have figures.
    inputs.last() = commission;
    ui_.enter(inputs, Unit::Months);
    ui_.click("cndSum");
    QTest::keyClick(ui_.window->focusWidget(), Qt::Key_F6);
    QStringList visited;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        QWidget* focus = ui_.window->focusWidget();
        QTest::keyClick(focus, key, modifiers);
        visited << ui_.focusName();
        const auto* result = qobject_cast<QLineEdit*>(ui_.window->focusWidget());
        // A key that led out of the result boxes to a button makes the cast null, and this stops
        // the test before the pointer is used.
        QVERIFY(result);
        QCOMPARE(result->selectedText(), result->text()); // for copying whole
    }
    QCOMPARE(visited, visits);
}

void TestCalculatorWindow::f6OnAnEmptyWindowStillReachesTheResults()
{
    // With no figures anywhere F6 still goes to `txtGan`. Tab then finds no other box with a
    // figure and stays, and the second F6 returns to the box that F6 was pressed in.
    QTest::keyClick(ui_.box(BoxId::txtEn), Qt::Key_F6);
    QCOMPARE(ui_.focusName(), "txtGan");
    QTest::keyClick(ui_.box(BoxId::txtGan), Qt::Key_Tab);
    QCOMPARE(ui_.focusName(), "txtGan");
    QTest::keyClick(ui_.box(BoxId::txtGan), Qt::Key_F6);
    QCOMPARE(ui_.focusName(), "txtEn");
}

// Coming back from another window straight into a result, the focus came
// from no control of this one: Escape takes it to the first box.
void TestCalculatorWindow::aResultClickedFromAnotherWindowGoesBackToTheFirstBox()
{
    // Leaves the window with no focused control, so the click below reaches the result with no
    // earlier box to go back to.
    ui_.window->focusWidget()->clearFocus();
    QTest::mouseClick(ui_.box(BoxId::txtRisoku), Qt::LeftButton);
    QCOMPARE(ui_.focusName(), "txtRisoku");
    QTest::keyClick(ui_.box(BoxId::txtRisoku), Qt::Key_Escape);
    QCOMPARE(ui_.focusName(), "txtEn");
}

void TestCalculatorWindow::outputBoxesRefuseTypingButAllowCopying()
{
    // The yen and the TTS alone: the principal, then a prompt for the rate.
    const WorkedExample& example = workedExample(Unit::Months);
    ui_.enter(example.inputs.mid(0, 2), example.unit);
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{shownMessage(kEnterRate)});

    // The principal depends on the yen and the TTS alone, so the first figure of the full example
    // holds though the other inputs are missing.
    const QString shown = example.results[0];
    QLineEdit* principal = ui_.box(BoxId::txtGan);
    QTest::mouseClick(principal, Qt::LeftButton);
    QCOMPARE(ui_.focusName(), "txtGan");
    QTest::keyClicks(principal, "123");
    // Typing and deleting are tried separately, as refusing one doesn't prove that the other is
    // refused.
    QTest::keyClick(principal, Qt::Key_Backspace);
    QCOMPARE(principal->text(), shown);
    // A screen reader is told so, and that the input boxes take typing.
    QVERIFY(QAccessible::queryAccessibleInterface(principal)->state().readOnly);
    const QAccessible::State input =
        QAccessible::queryAccessibleInterface(ui_.box(BoxId::txtEn))->state();
    QVERIFY(input.editable && !input.readOnly);

    QApplication::clipboard()->clear();
    QTest::keyClick(principal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(principal, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), shown);
    // Or a part of it, chosen with the keys.
    QTest::keyClick(principal, Qt::Key_End);
    QTest::keyClick(principal, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(principal, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(principal, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), shown.right(2));
}

void TestCalculatorWindow::contextMenusSpeakTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QStringList>("items");

    // The lists hold the texts with their & mnemonics, in menu order and without separators.
    const QStringList english = {"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                 "&Paste", "Delete", "Select All"};
    const QStringList japanese = {"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                  "貼り付け(&P)", "削除",         "すべてを選択"};
    QTest::newRow("ja_JP: an input box offers Qt's edit menu in Japanese")
        << "ja_JP" << BoxId::txtEn << japanese;
    // A result box offers what applies to read-only text, and nothing more.
    QTest::newRow("ja_JP: a result box offers only to copy and to select all, in Japanese")
        << "ja_JP" << BoxId::txtGan << QStringList{"コピー(&C)", "すべてを選択"};
    QTest::newRow("C: an input box keeps Qt's English") << "C" << BoxId::txtEn << english;
    QTest::newRow("C: a result box offers only to copy and to select all")
        << "C" << BoxId::txtGan << QStringList{"&Copy", "Select All"};
    QTest::newRow("en_US: Qt's English catalogue keeps the English menu")
        << "en_US" << BoxId::txtEn << english;
}

// The translator the program installs at start, for the user's locale.
void TestCalculatorWindow::contextMenusSpeakTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(BoxId, box);
    QFETCH(QStringList, items);

    // Held for the length of the row. QTranslator's destructor removes it from the application, so
    // the next row starts without it even if this one returns early.
    const std::unique_ptr<QTranslator> qtTexts = qtTranslation(QLocale(locale));
    // No translator at all is an accepted answer, and Qt's built-in English then stands.
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());
    // The menu's texts are translated as it is built, so it has to come after the translator is
    // installed. Qt leaves the menu to the caller to delete, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(ui_.box(box)->createStandardContextMenu());
    QStringList shown;
    for (const QAction* action : menu->actions()) {
        // Qt appends the shortcut after a tab: "&Copy\tCtrl+C" is cut to "&Copy".
        if (!action->isSeparator())
            shown << action->text().section(u'\t', 0, 0); // without the shortcut
    }
    QCOMPARE(shown, items);
}

void TestCalculatorWindow::periodSwitchFollowsTheChosenOption_data()
{
    QTest::addColumn<OptionAction>("action");
    QTest::addColumn<bool>("months");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("monthHolds");

    // Each starts in month mode with 12 typed into txtMonth and the focus in
    // txtEn. A right or middle click takes the focus, as any click does, but
    // selects nothing; an arrow on either option chooses the other.
    // clang-format off
    QTest::newRow("left click on 年")
        << OptionAction{[](WindowFixture& ui) { ui.click("optYear"); }}
        << false << "txtYear" << "";
    QTest::newRow("right click on 年 switches nothing")
        << OptionAction{[](WindowFixture& ui) { ui.click("optYear", Qt::RightButton); }}
        << true << "optYear" << "12";
    QTest::newRow("middle click on 年 switches nothing")
        << OptionAction{[](WindowFixture& ui) { ui.click("optYear", Qt::MiddleButton); }}
        << true << "optYear" << "12";
    QTest::newRow("arrow right from ヶ月")
        << OptionAction{[](WindowFixture& ui) { keyOn(ui, "optMonth", Qt::Key_Right); }}
        << false << "txtYear" << "";
    QTest::newRow("arrow down from ヶ月")
        << OptionAction{[](WindowFixture& ui) { keyOn(ui, "optMonth", Qt::Key_Down); }}
        << false << "txtYear" << "";
    QTest::newRow("arrow up from ヶ月")
        << OptionAction{[](WindowFixture& ui) { keyOn(ui, "optMonth", Qt::Key_Up); }}
        << false << "txtYear" << "";
    // The arrow counts from the option with the focus, not from the chosen one. keyOn puts the
    // focus on `optYear` without choosing it, so Left arrives at `optMonth`, which was chosen all
    // along, and the 12 is kept.
    QTest::newRow("arrow left from 年 while ヶ月 is chosen chooses ヶ月 again")
        << OptionAction{[](WindowFixture& ui) { keyOn(ui, "optYear", Qt::Key_Left); }}
        << true << "txtMonth" << "12";
    // The click on `optYear` has already emptied `txtMonth`; going back doesn't restore the 12.
    QTest::newRow("arrow right from the chosen 年 goes back to ヶ月")
        << OptionAction{[](WindowFixture& ui) {
               ui.click("optYear");
               keyOn(ui, "optYear", Qt::Key_Right);
           }}
        << true << "txtMonth" << "";
    QTest::newRow("Space on the selected ヶ月")
        << OptionAction{[](WindowFixture& ui) { keyOn(ui, "optMonth", Qt::Key_Space); }}
        << true << "txtMonth" << "12";
    // An assistive tool may use either Toggle or Press, and both must do what a left click does,
    // moving the focus included.
    QTest::newRow("a screen reader's Toggle on 年")
        << OptionAction{[](WindowFixture& ui) {
               actionOn(ui, "optYear", QAccessibleActionInterface::toggleAction());
           }}
        << false << "txtYear" << "";
    QTest::newRow("a screen reader's Press on 年")
        << OptionAction{[](WindowFixture& ui) {
               actionOn(ui, "optYear", QAccessibleActionInterface::pressAction());
           }}
        << false << "txtYear" << "";
    // Toggling the chosen option must not unmark it, which would leave neither unit chosen.
    QTest::newRow("a screen reader's Toggle on the chosen ヶ月 chooses it again")
        << OptionAction{[](WindowFixture& ui) {
               actionOn(ui, "optMonth", QAccessibleActionInterface::toggleAction());
           }}
        << true << "txtMonth" << "12";
    // clang-format on
}

void TestCalculatorWindow::periodSwitchFollowsTheChosenOption()
{
    QFETCH(OptionAction, action);
    QFETCH(bool, months);
    QFETCH(QString, focus);
    QFETCH(QString, monthHolds);

    // The 12 shows whether the action emptied the month box, and moving the focus to `txtEn` makes
    // sure that any focus on an option or period box comes from the action.
    ui_.typeInto(BoxId::txtMonth, "12");
    ui_.box(BoxId::txtEn)->setFocus();
    action.run(ui_);

    verifyUnitAgrees(months);
    QCOMPARE(ui_.focusName(), focus);
    QCOMPARE(ui_.box(BoxId::txtMonth)->text(), monthHolds);
}

void TestCalculatorWindow::clickingTheSelectedOptionAgainEmptiesTheOtherBox()
{
    // The year has to be chosen first, because `txtYear` is disabled in month mode and couldn't be
    // typed into.
    ui_.click("optYear");
    ui_.typeInto(BoxId::txtYear, "3");
    ui_.click("optMonth");
    verifyUnitAgrees(true);
    QCOMPARE(ui_.box(BoxId::txtYear)->text(), "");
    QCOMPARE(ui_.focusName(), "txtMonth");

    ui_.typeInto(BoxId::txtMonth, "12");
    ui_.box(BoxId::txtEn)->setFocus();
    // The unit is months already: the click keeps the 12 and just brings the focus from `txtEn` to
    // `txtMonth`.
    ui_.click("optMonth");
    verifyUnitAgrees(true);
    QCOMPARE(ui_.box(BoxId::txtMonth)->text(), "12");
    QCOMPARE(ui_.focusName(), "txtMonth");
}

void TestCalculatorWindow::clearAllKeepsTheUnit_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::newRow("in month mode") << Unit::Months;
    QTest::newRow("in year mode") << Unit::Years;
}

void TestCalculatorWindow::clearAllKeepsTheUnit()
{
    QFETCH(Unit, unit);

    // All five inputs are given, the commission too, so that the TTM gets a figure.
    ui_.enter({"1000000", "110", "1", "2", "1"}, unit);
    ui_.click("cndSum");
    // Makes sure there is a result to clear; otherwise the empty boxes below would prove nothing.
    QCOMPARE(ui_.box(BoxId::txtTTM)->text().isEmpty(), false);

    ui_.click("Command1");
    for (const BoxId box : kAllBoxes)
        QVERIFY2(ui_.box(box)->text().isEmpty(), qPrintable(boxName(box).toString()));
    // In the year row this fails if clearing puts the window back into the month mode it opens in.
    verifyUnitAgrees(unit == Unit::Months);
    QCOMPARE(ui_.focusName(), "txtEn");
}

void TestCalculatorWindow::aPastedMegabyteIsCutAndRefused()
{
    // 1 << 20 is 1,048,576 characters, of which each box must keep the first 1024. They are all
    // digits, so the general message expected below isn't caused by a stray character.
    const QString megabyte(1 << 20, u'7');
    QApplication::clipboard()->setText(megabyte);
    for (const BoxId box : inputBoxes(Unit::Months)) {
        QLineEdit* edit = ui_.box(box);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), megabyte.left(1024));
    }
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{kGeneralMessage});
    QCOMPARE(resultTexts(), QStringList(kResultBoxes.size(), QString()));
}

// The worked example as a bank's page prints it, each figure with its unit,
// pasted box by box.
void TestCalculatorWindow::figuresPastedFromABanksPageAreCalculated()
{
    // In the order of inputBoxes(Unit::Months): yen, TTS, rate, months, commission. The texts
    // bring a currency sign, thousands separators, a full-width percent sign and unit names.
    const QStringList pasted = {"¥1,000,000", "110円", "1.0％", "12ヶ月", "1円"};
    const auto boxes = inputBoxes(Unit::Months);
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        QApplication::clipboard()->setText(pasted[i]);
        QLineEdit* edit = ui_.box(boxes[std::size_t(i)]);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The box keeps the text exactly as pasted, so the signs and units have to be dealt with
        // when calculating, not when pasting.
        QCOMPARE(edit->text(), pasted[i]);
    }
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
    QCOMPARE(resultTexts(), workedExample(Unit::Months).results);
}

void TestCalculatorWindow::exitEndsTheEventLoop()
{
    bool timedOut = false;
    // QApplication::quit() has no effect before exec() is running, so the click is put off until
    // the loop's first turn. With the window as context, the lambda isn't called once the window
    // is gone.
    QTimer::singleShot(0, ui_.window.get(), [this] { ui_.click("cmdEnd"); });
    // If the click doesn't end the loop, this ends it after ten seconds, so the test fails instead
    // of hanging. The flag tells the two endings apart, since exec() returns in both.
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

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a .cpp file, so moc's output has to be included after it.
QTEST_MAIN(TestCalculatorWindow)
#include "test_calculator_window.moc"
