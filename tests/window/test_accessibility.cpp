// What a screen reader is told of the window, through Qt's accessibility
// interfaces. What each box and option is heard as is written out again here
// on purpose, apart from the control table, as what a blind saver hears.

#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"
#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/control_table.h"
#include "window/results_announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>
#include <vector>

namespace {

const QStringList kHugeInputs = {"1e38", "0.5", "1", "12", "1"};
const QStringList kLongInputs = {"9999999999", "0.01", "1", "12", "1"};

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

// What a screen reader is told about the boxes and options, read through
// Qt's accessibility interfaces as the AT-SPI and UI Automation bridges read
// them.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyBoxHasOneAttributeRunOverItsText_data();
    void everyBoxHasOneAttributeRunOverItsText();
    void charactersAreFoundWhereTheyAreDrawn_data();
    void charactersAreFoundWhereTheyAreDrawn();
    void everyBoxTellsItsUnitAndKeepsItsHeadingAsName_data();
    void everyBoxTellsItsUnitAndKeepsItsHeadingAsName();
    void thePeriodOptionsAreLabelledByTheirHeading();
    void eachOptionIsFoundAtItsCircle();
    void theWindowIsAWindow();
    void aFinishedCalculationIsAnnounced();
    void assistiveToolsStillEditTheInputBoxes();
    void assistiveToolsEditInsideAnInput_data();
    void assistiveToolsEditInsideAnInput();
    void tabReachesTheSelectedOptionHoweverItWasChosen_data();
    void tabReachesTheSelectedOptionHoweverItWasChosen();

private:
    void calculate(const QStringList& inputs);

    WindowFixture ui_;
};

void TestAccessibility::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui_.open();
}

void TestAccessibility::cleanup()
{
    ui_.close();
    QLocale::setDefault(QLocale::system());
}

void TestAccessibility::calculate(const QStringList& inputs)
{
    ui_.enter(inputs, Unit::Months);
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
}

void TestAccessibility::everyBoxHasOneAttributeRunOverItsText_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<BoxId>("box");

    const QStringList worked = workedExample(Unit::Months).inputs;
    std::vector<BoxId> boxes(inputBoxes(Unit::Months).begin(), inputBoxes(Unit::Months).end());
    boxes.insert(boxes.end(), kResultBoxes.begin(), kResultBoxes.end());
    for (const BoxId box : boxes)
        QTest::newRow(
            qPrintable(boxName(box).toString() + QStringLiteral(" after the worked example")))
            << worked << box;
    QTest::newRow("a total drawn smaller") << kLongInputs << BoxId::txtMotori;
    QTest::newRow("a total behind an ellipsis") << kHugeInputs << BoxId::txtMotori;
}

// Qt reports an empty run at every offset; Orca then reads a figure without
// its last character.
void TestAccessibility::everyBoxHasOneAttributeRunOverItsText()
{
    QFETCH(QStringList, inputs);
    QFETCH(BoxId, box);

    calculate(inputs);
    QAccessibleTextInterface* text = accessible(ui_.box(box))->textInterface();
    QVERIFY(text);
    const int count = text->characterCount();
    QVERIFY(count > 0);
    for (int offset = 0; offset < count; ++offset) {
        int start = -1;
        int end = -1;
        QCOMPARE(text->attributes(offset, &start, &end), QString());
        QVERIFY2(start <= offset && offset < end,
                 qPrintable(QStringLiteral("%1: %2..%3").arg(offset).arg(start).arg(end)));
        QCOMPARE(std::make_pair(start, end), std::make_pair(0, count));
    }
}

void TestAccessibility::charactersAreFoundWhereTheyAreDrawn_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<bool>("caretAtStart");

    const QStringList worked = workedExample(Unit::Months).inputs;
    QTest::newRow("the interest in the box's font") << worked << BoxId::txtRisoku << false << false;
    QTest::newRow("the break-even TTB in the box's font")
        << worked << BoxId::txtBunki << false << false;
    QTest::newRow("a total drawn smaller") << kLongInputs << BoxId::txtMotori << false << false;
    QTest::newRow("a total behind an ellipsis") << kHugeInputs << BoxId::txtMotori << true << false;
    QTest::newRow("the yen principal as typed") << worked << BoxId::txtEn << false << false;
    QTest::newRow("the yen principal with the caret moved to its start")
        << worked << BoxId::txtEn << false << true;
    QTest::newRow("the TTS with the caret moved to its start")
        << worked << BoxId::txtTTS << false << true;
}

// Review modes find a text by its characters' places: each on screen, left
// to right with no gap between them, where the box draws it, and found again
// at its own middle and at the top and the bottom of its ink. The characters
// an ellipsis stands for are found at the ellipsis, and the first one after
// it just beside.
void TestAccessibility::charactersAreFoundWhereTheyAreDrawn()
{
    QFETCH(QStringList, inputs);
    QFETCH(BoxId, box);
    QFETCH(bool, elided);
    QFETCH(bool, caretAtStart);

    calculate(inputs);
    QLineEdit* edit = ui_.box(box);
    if (caretAtStart) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_Home);
        QCOMPARE(edit->cursorPosition(), 0);
        ui_.button("cndSum")->setFocus(); // the caret stays, and draws no ink
    }
    QAccessibleTextInterface* text = accessible(edit)->textInterface();
    const int count = text->characterCount();
    QVERIFY(count > 0);
    const QPoint origin = edit->mapToGlobal(QPoint(0, 0));
    const QRect area = textArea(edit).translated(origin);

    QRect previous;
    int hidden = 0;
    for (int offset = 0; offset < count; ++offset) {
        const QRect rect = text->characterRect(offset);
        const QString at = QStringLiteral("%1 at %2").arg(offset).arg(boxName(box).toString());
        QVERIFY2(!rect.isEmpty() && area.contains(rect.center()), qPrintable(at));
        if (elided && offset > 0 && rect == previous) {
            ++hidden; // another character behind the ellipsis
        } else {
            // Neighbours may share the column where one glyph ends and the
            // next begins, and no more.
            QVERIFY2(previous.isNull() || rect.left() >= previous.right() - 1, qPrintable(at));
            QVERIFY2(previous.isNull() || rect.left() <= previous.right() + 1,
                     qPrintable(at + QStringLiteral(": a gap after %1..%2")
                                         .arg(previous.left())
                                         .arg(previous.right())));
            QCOMPARE(text->offsetAtPoint(rect.center()), offset);
            const QRect local = rect.translated(-origin);
            const auto [top, bottom] = inkedRows(edit, local.left() + 1, local.right() - 1);
            if (top >= 0) {
                QCOMPARE(text->offsetAtPoint(QPoint(rect.center().x(), origin.y() + top)), offset);
                QCOMPARE(text->offsetAtPoint(QPoint(rect.center().x(), origin.y() + bottom)),
                         offset);
            }
        }
        previous = rect;
    }
    QCOMPARE(hidden > 0, elided);
    QCOMPARE(text->characterRect(count), QRect());
    QCOMPARE(text->offsetAtPoint(QPoint(area.left() - 20, area.center().y())), -1);

    // The first ink stands in the first character's place, the last in the
    // last one's.
    const auto [left, right] = inkedColumns(edit);
    const QRect first = text->characterRect(0).translated(-origin);
    const QRect last = text->characterRect(count - 1).translated(-origin);
    QVERIFY2(first.left() - 1 <= left && left <= first.right(),
             qPrintable(QStringLiteral("ink from %1, first character %2..%3")
                            .arg(left)
                            .arg(first.left())
                            .arg(first.right())));
    QVERIFY2(last.left() <= right && right <= last.right() + 1,
             qPrintable(QStringLiteral("ink to %1, last character %2..%3")
                            .arg(right)
                            .arg(last.left())
                            .arg(last.right())));
}

void TestAccessibility::everyBoxTellsItsUnitAndKeepsItsHeadingAsName_data()
{
    // Restated from the layout on purpose: the heading and the unit each box
    // stands between, as a sighted user reads them.
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("unit");

    QTest::newRow("the yen principal, in yen")
        << BoxId::txtEn << QStringLiteral("円建て元本") << QStringLiteral("円");
    QTest::newRow("the TTS, in yen per dollar")
        << BoxId::txtTTS << QStringLiteral("購入時の為替レート(TTS)") << QStringLiteral("円/ドル");
    QTest::newRow("the rate, in percent")
        << BoxId::txtRiritsu << QStringLiteral("年利") << QStringLiteral("％");
    QTest::newRow("the months") << BoxId::txtMonth << QStringLiteral("預入期間 ヶ月")
                                << QStringLiteral("ヶ月");
    QTest::newRow("the years") << BoxId::txtYear << QStringLiteral("預入期間 年")
                               << QStringLiteral("年");
    QTest::newRow("the commission, in yen")
        << BoxId::txtTesu << QStringLiteral("片道為替手数料") << QStringLiteral("円");
    QTest::newRow("the foreign principal, in dollars")
        << BoxId::txtGan << QStringLiteral("外貨建て元本") << QStringLiteral("ドル");
    QTest::newRow("the interest, in dollars")
        << BoxId::txtRisoku << QStringLiteral("課税後の外貨建て利息") << QStringLiteral("ドル");
    QTest::newRow("the total, in dollars")
        << BoxId::txtMotori << QStringLiteral("満期時外貨建て元利合計額") << QStringLiteral("ドル");
    QTest::newRow("the break-even TTB")
        << BoxId::txtBunki << QStringLiteral("損益分岐レート(TTB)") << QStringLiteral("ドル");
    QTest::newRow("the break-even TTM")
        << BoxId::txtTTM << QStringLiteral("損益分岐レート(TTM)") << QStringLiteral("ドル");
}

// Orca leaves out a description that the name holds, so the unit alone
// would go unheard beside 円建て元本.
void TestAccessibility::everyBoxTellsItsUnitAndKeepsItsHeadingAsName()
{
    QFETCH(BoxId, box);
    QFETCH(QString, heading);
    QFETCH(QString, unit);

    QAccessibleInterface* edit = accessible(ui_.box(box));
    QCOMPARE(edit->text(QAccessible::Name), heading);
    QCOMPARE(edit->text(QAccessible::Description), QStringLiteral("単位 ") + unit);
    QVERIFY(!heading.contains(edit->text(QAccessible::Description)));
}

void TestAccessibility::thePeriodOptionsAreLabelledByTheirHeading()
{
    for (const char* name : {"optMonth", "optYear"}) {
        QAccessibleInterface* option = accessible(ui_.button(name));
        QCOMPARE(option->role(), QAccessible::RadioButton);
        QStringList labels;
        for (const auto& [label, relation] : option->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        QCOMPARE(labels, QStringList{"預入期間"});
    }
    QCOMPARE(accessible(ui_.button("optMonth"))->text(QAccessible::Name), "ヶ月");
    QCOMPARE(accessible(ui_.button("optYear"))->text(QAccessible::Name), "年");
    QVERIFY(accessible(ui_.button("optMonth"))->state().checked);
    QVERIFY(!accessible(ui_.button("optYear"))->state().checked);
    QVERIFY(accessible(ui_.button("optYear"))->state().checkable);
}

// A screen reader's highlight and a magnifier go where an option is said to
// be: over its circle, at the least, where a click chooses it.
void TestAccessibility::eachOptionIsFoundAtItsCircle()
{
    for (const char* name : {"optMonth", "optYear"}) {
        QAbstractButton* option = ui_.button(name);
        QStyleOptionButton styleOption;
        styleOption.initFrom(option);
        const QRect circle =
            option->style()
                ->subElementRect(QStyle::SE_RadioButtonIndicator, &styleOption, option)
                .translated(option->mapToGlobal(QPoint(0, 0)));
        const QRect told = accessible(option)->rect();
        QVERIFY2(told.contains(circle), qPrintable(QStringLiteral("%1: told %2,%3 %4x%5")
                                                       .arg(name)
                                                       .arg(told.x())
                                                       .arg(told.y())
                                                       .arg(told.width())
                                                       .arg(told.height())));
    }
}

void TestAccessibility::theWindowIsAWindow()
{
    QAccessibleInterface* window = accessible(ui_.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), programTitle());
}

// What a screen reader says after 計算, written out as a saver hears it.
// Qt 6.8 and later send it as an announcement, which only a platform bridge
// sees (the AT-SPI check hears it); before, a notification stands in for
// it, which must be named with the results, shown anew for each finished
// calculation only, and kept out of the picture and the Tab order.
void TestAccessibility::aFinishedCalculationIsAnnounced()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Counts the times the notice is shown; it stops listening when it goes.
    struct ShowCounter : QObject
    {
        int shown = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } counter;

    QCOMPARE(ui_.window->findChild<ResultsNotice*>(), nullptr);
    calculate(workedExample(Unit::Months).inputs);
    auto* notice = ui_.window->findChild<ResultsNotice*>();
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    notice->installEventFilter(&counter);
    QCOMPARE(accessible(notice)->role(), QAccessible::Notification);
    QCOMPARE(accessible(notice)->text(QAccessible::Name),
             "外貨建て元本 9090.91 ドル、課税後の外貨建て利息 72.73 ドル、"
             "満期時外貨建て元利合計額 9163.64 ドル、損益分岐レート(TTB) 109.13 ドル、"
             "損益分岐レート(TTM) 110.13 ドル");
    QVERIFY(!notice->geometry().intersects(ui_.window->rect()));
    QVERIFY(!ui_.window->frameGeometry().contains(notice->mapToGlobal(QPoint(0, 0))));
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);

    // No commission: the TTM is left out, as its box is empty.
    QStringList inputs = workedExample(Unit::Months).inputs;
    inputs.last().clear();
    calculate(inputs);
    QCOMPARE(counter.shown, 1);
    QVERIFY(accessible(notice)->text(QAccessible::Name).endsWith(u"(TTB) 109.13 ドル"));

    // A calculation stopped by a message says the message, and nothing more.
    inputs.first().clear();
    ui_.enter(inputs, Unit::Months);
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{shownMessage(kEnterYen)});
    QCOMPARE(counter.shown, 1);
#else
    // Nothing stands in the window for the announcement.
    calculate(workedExample(Unit::Months).inputs);
    const QList<QWidget*> children = ui_.window->findChildren<QWidget*>();
    QVERIFY(std::ranges::none_of(children, [](const QWidget* child) {
        const QAccessibleInterface* face = accessible(const_cast<QWidget*>(child));
        return face && face->role() == QAccessible::Notification;
    }));
#endif
}

// The input boxes' interface replaces Qt's own; what an assistive tool
// could do through Qt's, it still does.
void TestAccessibility::assistiveToolsStillEditTheInputBoxes()
{
    QAccessibleInterface* box = accessible(ui_.box(BoxId::txtEn));
    QVERIFY(box->state().editable);
    QVERIFY(!box->state().readOnly);
    QAccessibleEditableTextInterface* editing = box->editableTextInterface();
    QVERIFY(editing);
    box->setText(QAccessible::Value, QStringLiteral("1000000"));
    QCOMPARE(ui_.box(BoxId::txtEn)->text(), "1000000");
    editing->insertText(7, QStringLiteral("0"));
    QCOMPARE(ui_.box(BoxId::txtEn)->text(), "10000000");
    editing->deleteText(0, 1);
    QCOMPARE(ui_.box(BoxId::txtEn)->text(), "0000000");
    editing->replaceText(0, 2, QStringLiteral("12"));
    QCOMPARE(box->text(QAccessible::Value), "1200000");
    box->textInterface()->setSelection(0, 1, 3);
    QCOMPARE(ui_.box(BoxId::txtEn)->selectedText(), "20");
}

void TestAccessibility::assistiveToolsEditInsideAnInput_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("holds");

    // AT-SPI's CutText comes to the box as a delete of the same characters.
    QTest::newRow("characters 2 to 4 deleted or cut") << "delete" << 2 << 4 << "12567";
    QTest::newRow("characters 2 to 4 replaced by 9") << "replace" << 2 << 4 << "129567";
    QTest::newRow("a 0 inserted at 3") << "insert" << 3 << 3 << "12304567";
    QTest::newRow("the last character deleted") << "delete" << 6 << 7 << "123456";
}

// In the middle of a figure, where its start and its end say nothing of
// whether an edit took the range or its length.
void TestAccessibility::assistiveToolsEditInsideAnInput()
{
    QFETCH(QString, edit);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, holds);

    ui_.box(BoxId::txtEn)->setText(QStringLiteral("1234567"));
    QAccessibleEditableTextInterface* editing =
        accessible(ui_.box(BoxId::txtEn))->editableTextInterface();
    if (edit == "delete")
        editing->deleteText(start, end);
    else if (edit == "replace")
        editing->replaceText(start, end, QStringLiteral("9"));
    else
        editing->insertText(start, QStringLiteral("0"));
    QCOMPARE(ui_.box(BoxId::txtEn)->text(), holds);
}

void TestAccessibility::tabReachesTheSelectedOptionHoweverItWasChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selected");
    // The first option the keys land on takes the tab stop from the other,
    // so the keys come first from the side where the option not chosen
    // would be met first: Tab from 終了 meets ヶ月, Shift+Tab from 円建て元本 年.
    QTest::addColumn<bool>("backwardsFirst");

    QTest::newRow("years chosen by a click") << "click"
                                             << "optYear" << false;
    QTest::newRow("years chosen with an arrow key") << "arrow"
                                                    << "optYear" << false;
    QTest::newRow("years chosen with Space") << "space"
                                             << "optYear" << false;
    QTest::newRow("years, then months again with an arrow key") << "arrow twice"
                                                                << "optMonth" << true;
    QTest::newRow("a press on years released elsewhere chooses nothing") << "press and leave"
                                                                         << "optMonth" << true;
    // The focus never reaches the option a screen reader toggles.
    QTest::newRow("years chosen by a screen reader's Toggle") << "toggle"
                                                              << "optYear" << false;
}

void TestAccessibility::tabReachesTheSelectedOptionHoweverItWasChosen()
{
    QFETCH(QString, how);
    QFETCH(QString, selected);
    QFETCH(bool, backwardsFirst);

    QAbstractButton* months = ui_.button("optMonth");
    QAbstractButton* years = ui_.button("optYear");
    if (how == "click") {
        ui_.click("optYear");
    } else if (how == "space") {
        years->setFocus(Qt::TabFocusReason);
        QTest::keyClick(years, Qt::Key_Space);
    } else if (how.startsWith("arrow")) {
        months->setFocus(Qt::TabFocusReason);
        QTest::keyClick(months, Qt::Key_Right);
        if (how == "arrow twice") {
            years->setFocus(Qt::TabFocusReason);
            QTest::keyClick(years, Qt::Key_Left);
        }
    } else if (how == "toggle") {
        accessible(years)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else {
        QTest::mousePress(years, Qt::LeftButton);
        QTest::mouseRelease(ui_.box(BoxId::txtEn), Qt::LeftButton);
    }
    QCOMPARE(ui_.button(qPrintable(selected))->isChecked(), true);

    if (backwardsFirst) {
        ui_.box(BoxId::txtEn)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(ui_.focusName(), selected);
    }
    ui_.button("cmdEnd")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ui_.focusName(), selected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(ui_.focusName(), "txtEn");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(ui_.focusName(), selected);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
