// A long random use of the real window: keys, input methods, pastes and
// clicks of every button on every control, with every message answered.
// After each action the window must still be open and must agree with
// itself: the unit it marks is the unit it computes in, the result boxes hold
// what the last 計算 computed from the inputs on screen, and no input box
// changed unless it was typed into or a command emptied it.
//
// ZELMORAN_SOAK_SEED repeats a run; ZELMORAN_SOAK_ACTIONS sets its length.

#include "core/break_even.h"
#include "core/calculator_state.h"
#include "core/calculator_view.h"
#include "tests/soak/hostile_text.h"
#include "tests/support/message_watcher.h"
#include "tests/support/recording_view.h"
#include "tests/support/worked_examples.h"
#include "window/appearance/system_colours.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace {

// Used when ZELMORAN_SOAK_ACTIONS is unset, not a number, or not positive.
constexpr int kDefaultActions = 20000;
// How many of the latest actions a failure message lists.
constexpr int kLogLines = 12;
constexpr int kProgressEvery = 50000;

QString name(BoxId box)
{
    return boxName(box).toString();
}

// A box's enumerator is its position in expected_, so the values of BoxId must stay within 0 to
// kBoxCount - 1.
std::size_t index(BoxId box)
{
    return static_cast<std::size_t>(box);
}

// Success is judged by the parse and not by the value, so 0 is accepted as a seed. An unset or
// malformed variable gives a random one, which the test prints so that the run can be repeated.
quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("ZELMORAN_SOAK_SEED").toULongLong(&ok);
    if (ok)
        return seed;
    std::random_device device;
    // random_device yields 32 bits a call; two calls fill the upper and lower halves of the seed.
    return (quint64{device()} << 32) | device();
}

// Read twice in a run, by main() for the time limit and by the test for its length, so both must
// go through here to agree. "0", "-5" and "abc" all give the default.
int actionsFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ZELMORAN_SOAK_ACTIONS", &ok);
    return ok && count > 0 ? count : kDefaultActions;
}

// The handler that was in place before withoutPlatformChatter, which calls it without a null
// check. initTestCase() must therefore store it as it installs the filter.
QtMessageHandler qtestHandler = nullptr;

// The offscreen platform says so for every popup and message box, the font
// engine for every fallback font that an exotic character brings in.
void withoutPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The first text must open the message, the second may stand anywhere in it. Whatever matches
    // neither goes on with its type and context unchanged, so Qt Test still logs it as usual.
    if (text.startsWith(u"This plugin does not support") ||
        text.contains(u"OpenType support missing"))
        return;
    qtestHandler(type, context, text);
}

// Allows one step of difference a channel, as rounding can cause: a red of 200 matches 201 but not
// 202. Alpha is not compared.
bool sameColour(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 &&
           qAbs(a.blue() - b.blue()) <= 1;
}

// Renders the box and reads the pixel at its centre. That pixel is the background only if no text
// covers it, so callers make sure that the box is empty first. The centre comes from the image's
// own size, which keeps it right on a scaled display.
QColor drawnBackground(QLineEdit* box)
{
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// Drives one window and keeps a model beside it, expected_, of the text its boxes should hold. The
// model changes in two ways: hooks on the window's buttons write what a command must leave behind,
// and input boxes that an action typed into are taken as they stand. disagreement() compares
// window and model after each action.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around the test function;
    // cleanup() also runs after a failure.
    void initTestCase();
    void init();
    void cleanup();

    void randomUseKeepsTheWindowConsistent();

private:
    // One kind of user action. The weight is a share of the sum of all weights, not a percentage,
    // and run returns the text for the log.
    struct Action
    {
        const char* name;
        int weight;
        QString (TestSoak::*run)();
    };
    static std::span<const Action> actions();
    const Action& pickAction();

    // The actions; each says what it did, for the log.
    QString typeKeys();
    QString typeNumber();
    QString commitInputMethod();
    QString pasteClipboard();
    QString pressEditingKey();
    QString clickSomewhere();
    QString doubleClickControl();
    QString dragAcross();
    QString pressTab();
    QString pressArrow();
    QString pressSpace();
    QString pressEnter();
    QString pressEscape();
    QString clickCalculate();
    QString clickClearAll();
    QString chooseUnit();
    QString fillEveryInput();

    // Helpers that act as the user.
    QWindow* handle() const { return window_->windowHandle(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
    void typeCodePoint(char32_t c, const QString& unit);
    void type(const QString& text);
    void click(QWidget* control, Qt::MouseButton button, QPoint at);
    QPoint somewhereIn(const QWidget* control);
    QString aimTyping();
    QString closePopups();
    void keepWindowActive();

    QLineEdit* box(BoxId box) const;
    QAbstractButton* button(const char* name) const;
    QLineEdit* focusedBox() const;
    QWidget* anyControl();
    // The left button up to `left` percent of the time, the right one up to
    // `right`, else the middle one.
    Qt::MouseButton anyMouseButton(int left, int right);

    // What the window should show, kept up to date by the hooks on its buttons.
    void watchCommands();
    // These keep two kinds of result apart: afterCalculate() updates the model from inside a
    // button's signal, while the disagreement functions return a description of the first
    // mismatch, or an empty string if there is none.
    void afterCalculate();
    QString disagreement();
    QString unitDisagreement() const;
    QString resultFormDisagreement() const;

    // The one source of chance for the actions. The order of draws is part of what a seed means:
    // one draw more or less in an action shifts everything after it.
    SoakRandom random_;
    // Declared before the window so that it also outlives it when the members are destroyed, and
    // can still answer a message shown while the window goes away.
    std::unique_ptr<MessageWatcher> messages_;
    std::unique_ptr<CalculatorWindow> window_;
    // The text each box should hold, by index(). Result entries come from the button hooks; input
    // entries are copied from the screen after typing and emptied by the hooks.
    std::array<QString, kBoxCount> expected_;
    // The boxes the current action was allowed to change. Emptied before each action; duplicates
    // and result boxes in it do no harm, as it is only asked whether it contains a given input
    // box.
    QList<QLineEdit*> typedInto_;
    // The first mismatch found inside a signal handler, which cannot end the test function itself.
    // disagreement() reports it once the action has returned.
    QString hookProblem_;
    QStringList recent_;
};

// The table is static, so the span stays valid after the call. The array size must equal the
// number of rows: with fewer rows, the rest would be filled with entries whose run is null.
std::span<const TestSoak::Action> TestSoak::actions()
{
    static constexpr std::array<Action, 17> table = {{
        {"type keys", 20, &TestSoak::typeKeys},
        {"type a number", 10, &TestSoak::typeNumber},
        {"commit input method text", 7, &TestSoak::commitInputMethod},
        {"paste", 5, &TestSoak::pasteClipboard},
        {"editing key", 5, &TestSoak::pressEditingKey},
        {"click", 18, &TestSoak::clickSomewhere},
        {"double click", 2, &TestSoak::doubleClickControl},
        {"drag", 2, &TestSoak::dragAcross},
        {"Tab or Shift-Tab", 8, &TestSoak::pressTab},
        {"arrow", 5, &TestSoak::pressArrow},
        {"Space", 4, &TestSoak::pressSpace},
        {"Enter", 2, &TestSoak::pressEnter},
        {"Escape", 2, &TestSoak::pressEscape},
        {"計算", 6, &TestSoak::clickCalculate},
        {"全てクリア", 1, &TestSoak::clickClearAll},
        {"choose a unit", 3, &TestSoak::chooseUnit},
        {"fill every input", 3, &TestSoak::fillEveryInput},
    }};
    return table;
}

// Draws an action in proportion to its weight.
const TestSoak::Action& TestSoak::pickAction()
{
    int total = 0;
    for (const Action& action : actions())
        total += action.weight;
    // The weights add up to 103. A roll of 20 becomes 0 at the first row and picks it; a roll of
    // 25 leaves 5 there and -5 at the second, which picks "type a number". Each row thus owns
    // exactly as many rolls as its weight.
    int roll = uniform(random_, 1, total);
    for (const Action& action : actions()) {
        roll -= action.weight;
        if (roll <= 0)
            return action;
    }
    // Not reached, as the roll is at most the total and the last subtraction brings it to 0 or
    // below; it gives every path a return value.
    return actions().back();
}

void TestSoak::initTestCase()
{
    // Installed here, when Qt Test has its own handler in place, so that the filter passes
    // messages on to Qt Test.
    qtestHandler = qInstallMessageHandler(withoutPlatformChatter);
}

void TestSoak::init()
{
    // The Japanese user the window is made for; the checks follow its separator.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    messages_ = std::make_unique<MessageWatcher>();
    // Built after the default locale is set, since widgets take their locale from it when created,
    // and after the watcher, so that a message shown early is already caught.
    window_ = std::make_unique<CalculatorWindow>();
    window_->show();
    window_->activateWindow();
    // Keys sent to the window reach a control through its focus, so the window must be active
    // first. A failure here leaves init(), and Qt Test then skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    watchCommands();
    // A new window is expected to have every box empty; null and empty strings compare equal.
    expected_ = {};
    hookProblem_.clear();
    recent_.clear();
}

// The comparison stands last because a failed QCOMPARE returns at once, which would skip the
// teardown. The messages are taken before their watcher is destroyed, and the window goes before
// the watcher.
void TestSoak::cleanup()
{
    const QStringList unanswered = messages_ ? messages_->takeMessages() : QStringList{};
    window_.reset();
    messages_.reset();
    QLocale::setDefault(QLocale::system());
    QCOMPARE(unanswered, QStringList{});
}

// Relies on the window naming its line edits as boxName() does. Callers use the result unchecked,
// so a renamed box shows up as a null pointer there.
QLineEdit* TestSoak::box(BoxId id) const
{
    return window_->findChild<QLineEdit*>(name(id));
}

QAbstractButton* TestSoak::button(const char* objectName) const
{
    return window_->findChild<QAbstractButton*>(QLatin1String(objectName));
}

// Null when a button, or nothing, has the focus. A result box counts too, as it is also a line
// edit.
QLineEdit* TestSoak::focusedBox() const
{
    return qobject_cast<QLineEdit*>(window_->focusWidget());
}

// Direct children only, so that parts inside a control are not picked by themselves. Disabled
// controls are included. The order of the children is fixed by the window, which keeps the choice
// repeatable.
QWidget* TestSoak::anyControl()
{
    const QList<QWidget*> controls =
        window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return controls[uniform(random_, 0, controls.size() - 1)];
}

// Qt calls the slots of a signal in the order they were connected, so this must run after the
// window has connected its own handlers. The clicked signal is used, and not mouse events, because
// the keyboard activates these buttons too.
void TestSoak::watchCommands()
{
    connect(button("cndSum"), &QAbstractButton::clicked, this, &TestSoak::afterCalculate);
    connect(button("Command1"), &QAbstractButton::clicked, this, [this] { expected_ = {}; });
    // Choosing a unit must empty the period box of the other one. Choosing the unit already in
    // force repeats the step on an expectation that is already empty.
    connect(button("optMonth"), &QAbstractButton::clicked, this,
            [this] { expected_[index(BoxId::txtYear)].clear(); });
    connect(button("optYear"), &QAbstractButton::clicked, this,
            [this] { expected_[index(BoxId::txtMonth)].clear(); });
}

// Runs after the window's own handler: the core, given the inputs on screen
// and the unit the window computes in, says what the boxes and the message
// must be.
void TestSoak::afterCalculate()
{
    // A view without widgets that takes the same inputs, so that the core can be run a second time
    // apart from the window.
    RecordingView oracle;
    for (const BoxId input : kInputBoxes)
        oracle.type(input, box(input)->text());
    // Only the unit is copied into a fresh state: the results must follow from the inputs and the
    // unit, not from anything left over from earlier calculations.
    CalculatorState state;
    state.blnMonthMode = window_->state().blnMonthMode;
    calculate(state, oracle);
    for (const BoxId result : kResultBoxes)
        expected_[index(result)] = oracle.text(result);

    // Taking the messages here also removes them from the watcher, which is why disagreement() can
    // treat whatever it still finds as a message that no calculation accounts for.
    const QStringList shown = messages_->takeMessages();
    // Only the first mismatch is kept, as later ones may merely follow from it.
    if (shown != oracle.messages() && hookProblem_.isEmpty()) {
        hookProblem_ = QStringLiteral("計算 showed [%1] where the inputs call for [%2]")
                           .arg(shown.join(u" | "), oracle.messages().join(u" | "));
    }
}

// Sends press and release to the native window and not to a widget, so that Qt routes them by
// focus as it does real keys. The text matters beside the key code, because a line edit inserts
// the text.
void TestSoak::key(Qt::Key code, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, handle(), code, text, modifiers);
}

// As a keyboard sends it: control characters as Ctrl with a letter, the
// rest with the key Qt's keyboard layer derives from the character.
void TestSoak::typeCodePoint(char32_t c, const QString& unit)
{
    // A space on an option button moves the focus into a period box, so the
    // box a key reaches is taken key by key.
    if (QLineEdit* focused = focusedBox())
        typedInto_ << focused;
    // Escape in the results takes the focus back to where it came from,
    // which may be 終了: a space there would press it, and 終了 is left to
    // the end.
    if (c == u' ' && window_->focusWidget() == button("cmdEnd"))
        return;
    if (c >= 1 && c <= 26)
        key(Qt::Key(Qt::Key_A + int(c) - 1), Qt::ControlModifier, unit);
    else if (c == 0x1b)
        key(Qt::Key_Escape, {}, unit);
    else if (c == 0x7f)
        key(Qt::Key_Delete, {}, unit);
    else if (c < 0x20)
        key(Qt::Key_unknown, {}, unit);
    else if (c >= u'A' && c <= u'Z')
        key(Qt::Key(c), Qt::ShiftModifier, unit);
    else
        key(Qt::Key(QChar::toUpper(c)), {}, unit);
}

// Sends one key for each code point. An emoji outside the basic plane takes two UTF-16 units,
// which go together in a single key; a lone surrogate goes alone, as unpaired as it is in the
// text.
void TestSoak::type(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        typeCodePoint(c, text.mid(i, length));
        i += length;
    }
}

QPoint TestSoak::somewhereIn(const QWidget* control)
{
    const QRect area = control->rect();
    // Half of the points are the centre, so that ordinary hits are common; the rest cover the
    // whole area up to its edges. QRect's right() and bottom() are the last pixels inside, so the
    // inclusive range stays within the control.
    if (chance(random_, 50))
        return area.center();
    // The braces fix the order of evaluation, x before y. As arguments in a function call the two
    // draws could happen in either order, and a seed could mean different points with different
    // compilers.
    return {uniform(random_, area.left(), area.right()),
            uniform(random_, area.top(), area.bottom())};
}

// The point is in the control's own coordinates, or in the window's if the window itself is
// passed. The click goes to the native window, so whatever lies at that point receives it, as with
// a real mouse.
void TestSoak::click(QWidget* control, Qt::MouseButton mouseButton, QPoint at)
{
    const QPoint inWindow = control == window_.get() ? at : control->mapTo(window_.get(), at);
    QTest::mouseClick(handle(), mouseButton, {}, inWindow);
}

// Keys and input methods reach the focused control; now and then the user
// clicks a box first. Whatever box then holds the focus may change.
QString TestSoak::aimTyping()
{
    QString aimed;
    // Without a focused box a click is made for certain and no chance is drawn.
    if (!focusedBox() || chance(random_, 30)) {
        // Any box can be the target, the disabled period box and the results included, so the
        // click need not move the focus there.
        QLineEdit* target = box(kAllBoxes[uniform(random_, 0, kBoxCount - 1)]);
        click(target, Qt::LeftButton, somewhereIn(target));
        aimed = QStringLiteral("click %1, ").arg(target->objectName());
    }
    // Asked again after the click, since only the box that really has the focus will receive the
    // typing.
    if (QLineEdit* focused = focusedBox())
        typedInto_ << focused;
    QWidget* focus = window_->focusWidget();
    return aimed +
           QStringLiteral("into %1: ").arg(focus ? focus->objectName() : QStringLiteral("nothing"));
}

// A context menu that a click or the menu key opened: pick an item now and
// then, or close it with Escape, as a user does before going on.
QString TestSoak::closePopups()
{
    // Choosing an item can open a further popup, so this loops, but for ten rounds at most. From
    // the fourth round on it only presses Escape. A popup that survives even that is reported by
    // disagreement().
    QString said;
    for (int round = 0; QApplication::activePopupWidget() && round < 10; ++round) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QList<QAction*> items;
        if (menu) {
            // Disabled items stay in the list, as a user may click one; if the menu remains open,
            // the next round deals with it. A popup that is no menu has no items here and gets
            // Escape.
            for (QAction* item : menu->actions()) {
                if (!item->isSeparator() && item->isVisible())
                    items << item;
            }
        }
        if (round < 3 && !items.isEmpty() && chance(random_, 60)) {
            QAction* item = items[uniform(random_, 0, items.size() - 1)];
            // Drops the shortcut that follows a tab in the item's text.
            said += QStringLiteral(", menu item %1").arg(item->text().section(u'\t', 0, 0));
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                              menu->actionGeometry(item).center());
        } else {
            said += QStringLiteral(", Escape closes the popup");
            QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        }
    }
    return said;
}

// A desktop gives the focus back to the window when a message box closes;
// the offscreen platform does not.
void TestSoak::keepWindowActive()
{
    // Runs before each action. Without an active window the keys would not reach the control the
    // action aims at, and processEvents() lets the activation take effect first.
    if (QApplication::activeWindow() != window_.get()) {
        window_->activateWindow();
        QCoreApplication::processEvents();
    }
}

QString TestSoak::typeKeys()
{
    // Must come before the text is adjusted and typed, because it may move the focus.
    const QString where = aimTyping();
    QString text = shortHostileText(random_);
    // Space would press 終了, which the soak leaves to the end.
    if (window_->focusWidget() == button("cmdEnd"))
        text.remove(u' ');
    type(text);
    return where + describe(text);
}

QString TestSoak::typeNumber()
{
    const QString where = aimTyping();
    // The range 0 to 4 spans NumberFor from Yen to Commission. The kind is drawn without regard to
    // the focused box, so a rate can well end up in a period box.
    const auto input = NumberFor(uniform(random_, 0, 4));
    const QString text = plausibleNumber(random_, input, QLocale().decimalPoint().front());
    // Half of the time the old content is selected, so that the number replaces it; otherwise the
    // number is inserted at the cursor and can make a malformed mixture.
    if (chance(random_, 50))
        key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    type(window_->focusWidget() == button("cmdEnd") ? QString(text).remove(u' ') : text);
    return where + describe(text);
}

QString TestSoak::commitInputMethod()
{
    const QString where = aimTyping();
    QWidget* focus = window_->focusWidget();
    // Buttons, for one, take no input method text, and a platform would send them none.
    if (!focus || !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return where + QStringLiteral("no input method there");
    const QString text = chance(random_, 80) ? shortHostileText(random_) : longHostileText(random_);
    QString said = where;
    if (chance(random_, 50)) {
        // Text still being composed is shown in the box but is not part of its text(). The
        // attribute puts a visible cursor behind the last character.
        QInputMethodEvent composing(
            text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(text.size()), 1)});
        QCoreApplication::sendEvent(focus, &composing);
        QCoreApplication::processEvents();
        said += QStringLiteral("composing, ");
    }
    // An event without preedit text ends the composition in either case. With a commit string the
    // text is inserted; without one the composed text just disappears, as when a user cancels.
    QInputMethodEvent done;
    if (chance(random_, 85)) {
        done.setCommitString(text);
        said += QStringLiteral("commit ");
    } else {
        said += QStringLiteral("cancel ");
    }
    QCoreApplication::sendEvent(focus, &done);
    QCoreApplication::processEvents();
    return said + describe(text);
}

QString TestSoak::pasteClipboard()
{
    // Rarely: a box holding 32767 characters makes every later key cost Qt
    // tens of milliseconds of layout until the box is emptied again.
    const QString text = chance(random_, 1) ? megabyteText(random_) : longHostileText(random_);
    QGuiApplication::clipboard()->setText(text);
    const QString where = aimTyping();
    key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    return where + QStringLiteral("Ctrl+V ") + describe(text);
}

QString TestSoak::pressEditingKey()
{
    struct EditingKey
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    // The text of each row is the character a keyboard delivers along with the key, empty for pure
    // navigation keys. The array size must match the number of rows, or empty rows could be drawn.
    static constexpr std::array<EditingKey, 18> keys = {{
        {"Backspace", Qt::Key_Backspace, {}, "\b"},
        {"Delete", Qt::Key_Delete, {}, "\x7f"},
        {"Home", Qt::Key_Home, {}, ""},
        {"End", Qt::Key_End, {}, ""},
        {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, ""},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, ""},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01"},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a"},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a"},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, "\x19"},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03"},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b"},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, "\x7f"},
        {"Ctrl+K", Qt::Key_K, Qt::ControlModifier, "\x0b"},
        {"Insert", Qt::Key_Insert, {}, ""},
        {"Page Down", Qt::Key_PageDown, {}, ""},
        {"Menu", Qt::Key_Menu, {}, ""},
    }};
    const EditingKey& chosen = keys[uniform(random_, 0, keys.size() - 1)];
    // Recorded before the key is sent. This covers the menu key as well, whose context menu can
    // change the same box when closePopups() picks an item.
    if (QLineEdit* focused = focusedBox())
        typedInto_ << focused;
    key(chosen.key, chosen.modifiers, QString::fromLatin1(chosen.text));
    return QLatin1String(chosen.name) + closePopups();
}

// The limits are cumulative: with 55 and 85, rolls 1 to 55 are left, 56 to 85 right and 86 to 100
// middle, which makes 55, 30 and 15 percent.
Qt::MouseButton TestSoak::anyMouseButton(int left, int right)
{
    const int roll = uniform(random_, 1, 100);
    return roll <= left ? Qt::LeftButton : roll <= right ? Qt::RightButton : Qt::MiddleButton;
}

QString TestSoak::clickSomewhere()
{
    const Qt::MouseButton mouseButton = anyMouseButton(55, 85);
    QWidget* hit = nullptr;
    QPoint at;
    // Draws again while the result would be a left click on 終了, which would close the window in
    // the middle of the run. Other buttons of the mouse may land there.
    do {
        if (chance(random_, 70)) {
            QWidget* control = anyControl();
            at = control->mapTo(window_.get(), somewhereIn(control));
        } else {
            at = somewhereIn(window_.get());
        }
        // What lies at the point decides, not the control that was drawn; null means the bare
        // window.
        hit = window_->childAt(at);
    } while (mouseButton == Qt::LeftButton && hit == button("cmdEnd"));

    if (auto* edit = qobject_cast<QLineEdit*>(hit))
        typedInto_ << edit; // a middle click or a context menu may change it
    // The point is already in window coordinates, so the window is passed as the control and
    // nothing is mapped.
    click(window_.get(), mouseButton, at);
    const char* buttonName = mouseButton == Qt::LeftButton    ? "left"
                             : mouseButton == Qt::RightButton ? "right"
                                                              : "middle";
    return QStringLiteral("%1 click at (%2, %3) on %4")
               .arg(QLatin1String(buttonName))
               .arg(at.x())
               .arg(at.y())
               .arg(hit ? hit->objectName() : QStringLiteral("the window")) +
           closePopups();
}

// Not on a box: a press after a box's double click selects all by the clock,
// which would make a run depend on more than its seed.
QString TestSoak::doubleClickControl()
{
    QWidget* control = nullptr;
    do
        control = anyControl();
    while (qobject_cast<QLineEdit*>(control) || control == button("cmdEnd"));
    QTest::mouseDClick(handle(), Qt::LeftButton, {},
                       control->mapTo(window_.get(), somewhereIn(control)));
    return QStringLiteral("double click on %1").arg(control->objectName()) + closePopups();
}

// Pressed on one control and released over another. Never starting on a
// box, where a press in selected text would begin a drag and drop that waits
// for a real pointer.
QString TestSoak::dragAcross()
{
    const Qt::MouseButton mouseButton = anyMouseButton(60, 85);
    QWidget* from = nullptr;
    QPoint start;
    QPoint end;
    // A drag may start on 終了 with the left button as long as it ends elsewhere, because a button
    // is clicked only if the release falls on it too.
    do {
        from = anyControl();
        start = from->mapTo(window_.get(), somewhereIn(from));
        end = somewhereIn(window_.get());
    } while (qobject_cast<QLineEdit*>(from) ||
             (mouseButton == Qt::LeftButton && from == button("cmdEnd") &&
              window_->childAt(end) == from));
    // The stop halfway gives the pressed control real movement to follow before the release. No
    // box is recorded as typed into, so a drag that changed an input would be reported.
    QTest::mousePress(handle(), mouseButton, {}, start);
    QTest::mouseMove(handle(), (start + end) / 2);
    QTest::mouseMove(handle(), end);
    QTest::mouseRelease(handle(), mouseButton, {}, end);
    QWidget* over = window_->childAt(end);
    return QStringLiteral("drag from %1 to %2")
               .arg(from->objectName(), over ? over->objectName() : QStringLiteral("the window")) +
           closePopups();
}

QString TestSoak::pressTab()
{
    if (chance(random_, 60)) {
        key(Qt::Key_Tab, {}, QStringLiteral("\t"));
        return QStringLiteral("Tab");
    }
    // Qt receives Shift+Tab as a key of its own, Backtab, with Shift still held.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    return QStringLiteral("Shift+Tab");
}

// Records no box as typed into: an arrow may move the cursor, select text or switch the unit, but
// it must not alter what is typed. When it switches the unit, the clicked hooks adjust the
// expected texts.
QString TestSoak::pressArrow()
{
    static constexpr std::array arrows = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    static constexpr std::array names = {"Left", "Right", "Up", "Down"};
    const int which = uniform(random_, 0, 3);
    const bool shift = chance(random_, 20);
    key(arrows[which], shift ? Qt::ShiftModifier : Qt::NoModifier);
    return QStringLiteral("%1%2").arg(shift ? "Shift+" : "", names[which]);
}

QString TestSoak::pressSpace()
{
    QString said;
    // Moves on first, since a space would press 終了. The focused box is looked up only afterwards,
    // as Tab may have landed in one.
    if (window_->focusWidget() == button("cmdEnd")) {
        key(Qt::Key_Tab, {}, QStringLiteral("\t"));
        said = QStringLiteral("Tab away from 終了, ");
    }
    if (QLineEdit* focused = focusedBox())
        typedInto_ << focused;
    // Noted before the key goes out, because a space on an option button can move the focus and
    // the log should name the control that received it.
    QWidget* focus = window_->focusWidget();
    key(Qt::Key_Space, {}, QStringLiteral(" "));
    return said + QStringLiteral("Space on %1")
                      .arg(focus ? focus->objectName() : QStringLiteral("nothing"));
}

// Enter presses the focused button, as Space does: 終了 is left to the end.
QString TestSoak::pressEnter()
{
    QString said;
    if (window_->focusWidget() == button("cmdEnd")) {
        key(Qt::Key_Tab, {}, QStringLiteral("\t"));
        said = QStringLiteral("Tab away from 終了, ");
    }
    // The main key and the one on the number pad have different key codes, so both are tried.
    // Neither may change a box's text, which is why no box is recorded.
    if (chance(random_, 70))
        key(Qt::Key_Return, {}, QStringLiteral("\r"));
    else
        key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    return said + QStringLiteral("Enter");
}

QString TestSoak::pressEscape()
{
    key(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
    return QStringLiteral("Escape");
}

// Only clicks. The expected results and messages are worked out by afterCalculate(), so a
// calculation started by keyboard or by a random click is checked in the same way.
QString TestSoak::clickCalculate()
{
    QAbstractButton* sum = button("cndSum");
    click(sum, Qt::LeftButton, somewhereIn(sum));
    return QStringLiteral("click 計算");
}

QString TestSoak::clickClearAll()
{
    QAbstractButton* clear = button("Command1");
    click(clear, Qt::LeftButton, somewhereIn(clear));
    return QStringLiteral("click 全てクリア");
}

QString TestSoak::chooseUnit()
{
    QAbstractButton* option = button(chance(random_, 50) ? "optMonth" : "optYear");
    QString said = QStringLiteral("left click %1").arg(option->objectName());
    click(option, Qt::LeftButton, option->rect().center());
    // The arrow acts on the option that was just clicked and may switch the unit once more, so the
    // unit in the log is the one clicked, not necessarily the one in force afterwards.
    if (chance(random_, 40)) {
        const bool up = chance(random_, 50);
        key(up ? Qt::Key_Up : Qt::Key_Down);
        said += up ? QStringLiteral(", Up") : QStringLiteral(", Down");
    }
    return said;
}

QString TestSoak::fillEveryInput()
{
    // What each of the inputs, in the order of inputBoxes(), is for.
    static constexpr std::array kInputsFor = {NumberFor::Yen, NumberFor::Rate, NumberFor::Percent,
                                              NumberFor::Period, NumberFor::Commission};
    // Read once before any typing; it decides which of the two period boxes gets filled, the other
    // being disabled.
    const bool months = window_->state().blnMonthMode;
    const auto boxes = inputBoxes(months ? Unit::Months : Unit::Years);
    // Catches a differing number of inputs, but not a differing order, which has to be kept in
    // step by hand.
    static_assert(kInputsFor.size() == kMonthsInputBoxes.size());
    const QChar point = QLocale().decimalPoint().front();
    QStringList typed;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const BoxId id = boxes[i];
        const NumberFor kind = kInputsFor[i];
        QLineEdit* target = box(id);
        click(target, Qt::LeftButton, target->rect().center());
        // Recorded here as well as in typeCodePoint(), since an empty text sends no character and
        // would otherwise leave the box unrecorded.
        typedInto_ << target;
        key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        // Only the commission is sometimes left blank. The chance is drawn for that box alone, as
        // the test on the id comes first.
        const QString text = id == BoxId::txtTesu && chance(random_, 30)
                                 ? QString()
                                 : plausibleNumber(random_, kind, point);
        // Typing replaces the selected old text, but an empty text types nothing, so the selection
        // has to be deleted explicitly.
        if (text.isEmpty())
            key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
        type(text);
        typed << describe(text);
    }
    QString said = QStringLiteral("fill the inputs with ") + typed.join(u' ');
    if (chance(random_, 70))
        said += QStringLiteral(", ") + clickCalculate();
    return said;
}

QString TestSoak::unitDisagreement() const
{
    const CalculatorState& state = window_->state();
    // Checked on the raw value, as a bool no longer shows which number it came from. Only 0 and -1
    // are accepted.
    if (state.blnMonthMode.raw() != 0 && state.blnMonthMode.raw() != -1)
        return QStringLiteral("blnMonthMode holds %1").arg(state.blnMonthMode.raw());
    const bool months = state.blnMonthMode;
    const bool monthMarked = button("optMonth")->isChecked();
    const bool yearMarked = button("optYear")->isChecked();
    // Equal marks mean both or neither. Once exactly one option is marked, comparing optMonth
    // alone with the unit settles the other as well.
    if (monthMarked == yearMarked || monthMarked != months) {
        return QStringLiteral("optMonth %1, optYear %2, but blnMonthMode is %3")
            .arg(monthMarked ? "marked" : "unmarked", yearMarked ? "marked" : "unmarked",
                 months ? "true" : "false");
    }

    QLineEdit* used = box(months ? BoxId::txtMonth : BoxId::txtYear);
    QLineEdit* unused = box(months ? BoxId::txtYear : BoxId::txtMonth);
    if (!used->isEnabled() || unused->isEnabled())
        return QStringLiteral("%1 is not the only enabled period box").arg(used->objectName());
    // Besides being a rule of its own, this ensures that the pixel read from the disabled box
    // further down is not covered by text.
    if (!unused->text().isEmpty()) {
        return QStringLiteral("the disabled %1 holds %2")
            .arg(unused->objectName(), describe(unused->text()));
    }

    const QColor interior = systemColour(SystemColour::WindowInterior, QApplication::palette());
    const QColor shaded = systemColour(SystemColour::ScrollBar, QApplication::palette());
    // The palette tells what colour the box was given, the pixel check after it what the style
    // really painted. Either can be wrong while the other is right.
    if (!sameColour(used->palette().color(QPalette::Base), interior) ||
        !sameColour(unused->palette().color(QPalette::Base), shaded)) {
        return QStringLiteral("the period boxes' palettes are not interior and shaded");
    }
    if (!sameColour(drawnBackground(unused), shaded))
        return QStringLiteral("%1 is not drawn shaded").arg(unused->objectName());
    // Skipped while the box holds text, because a character could cover the centre pixel.
    if (used->text().isEmpty() && !sameColour(drawnBackground(used), interior))
        return QStringLiteral("%1 is not drawn in the interior colour").arg(used->objectName());
    return {};
}

QString TestSoak::resultFormDisagreement() const
{
    // Escaped because an unescaped full stop would match any character and let a wrong separator
    // through.
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    const QString minus = QRegularExpression::escape(QLocale().negativeSign());
    // The general text: up to seven significant digits, or an exponent.
    const QRegularExpression general(QStringLiteral("^(%2)?([0-9]+(%1[0-9]+)?|[0-9](%1[0-9]+)?"
                                                    "[eE][+-][0-9]+)$")
                                         .arg(point, minus));
    // Demands a digit before the separator and exactly two after it: "0.50" and "-12.00" fit,
    // "12.5" and ".50" do not.
    const QRegularExpression fixed2(QStringLiteral("^(%2)?[0-9]+%1[0-9]{2}$").arg(point, minus));
    // The expected results come from the same core as the shown ones, so a core that wrote a
    // malformed number would agree with itself. This check looks at the form alone and does not
    // depend on the core. Empty boxes pass, as after clearing.
    for (const BoxId result : kResultBoxes) {
        const QString text = box(result)->text();
        const QRegularExpression& form = result == BoxId::txtGan ? general : fixed2;
        if (!text.isEmpty() && !form.match(text).hasMatch())
            return QStringLiteral("%1 holds %2, not a number of its form")
                .arg(name(result), describe(text));
    }
    return {};
}

QString TestSoak::disagreement()
{
    // Asked first, since a mismatch found during the calculation says more than the differences it
    // causes later. The state of the window, its dialogs and popups comes before the boxes for the
    // same reason.
    if (!hookProblem_.isEmpty())
        return hookProblem_;
    if (!window_->isVisible())
        return QStringLiteral("the window is no longer open");
    // The watcher answers message boxes, so a dialog still active after the action is one that was
    // not closed.
    if (QWidget* modal = QApplication::activeModalWidget())
        return QStringLiteral("%1 stayed open").arg(modal->metaObject()->className());
    if (QApplication::activePopupWidget())
        return QStringLiteral("a popup stayed open");
    if (const QStringList stray = messages_->takeMessages(); !stray.isEmpty())
        return QStringLiteral("a message without 計算: ") + stray.join(u" | ");
    if (const QString unit = unitDisagreement(); !unit.isEmpty())
        return unit;

    for (const BoxId input : kInputBoxes) {
        QLineEdit* edit = box(input);
        if (edit->isReadOnly())
            return QStringLiteral("%1 became read-only").arg(name(input));
        // A box that was typed into is taken as it stands and becomes the new expectation. If
        // typing leaves "1000" in the yen box, a Tab in the next action must still find "1000"
        // there, and 全てクリア must find the expectation emptied by its hook.
        if (typedInto_.contains(edit)) {
            expected_[index(input)] = edit->text();
        } else if (edit->text() != expected_[index(input)]) {
            return QStringLiteral("%1 holds %2 where %3 was left, and nothing typed into it")
                .arg(name(input), describe(edit->text()), describe(expected_[index(input)]));
        }
    }
    // Result boxes are compared even if the action typed into them, since they are read-only and
    // keys must not change them.
    for (const BoxId result : kResultBoxes) {
        QLineEdit* edit = box(result);
        if (!edit->isReadOnly())
            return QStringLiteral("%1 became editable").arg(name(result));
        if (edit->text() != expected_[index(result)]) {
            return QStringLiteral("%1 shows %2 where the last 計算 wrote %3")
                .arg(name(result), describe(edit->text()), describe(expected_[index(result)]));
        }
    }
    return resultFormDisagreement();
}

void TestSoak::randomUseKeepsTheWindowConsistent()
{
    const quint64 seed = seedFromEnvironment();
    const int count = actionsFromEnvironment();
    qInfo("soak: seed %llu, %d actions; ZELMORAN_SOAK_SEED=%llu repeats this run", seed, count,
          seed);
    // Seeded just before the first action; nothing before this point draws from the generator.
    random_.seed(seed);

    // Serves the progress and closing lines only, so the speed of the machine does not influence
    // which actions are chosen.
    QElapsedTimer clock;
    clock.start();
    for (int done = 1; done <= count; ++done) {
        // Permission to change a box lasts for one action; without this, a later change by an
        // unrelated action would pass.
        typedInto_.clear();
        keepWindowActive();
        // The member access binds tighter than the pointer-to-member call: an action is picked,
        // its function pointer is read, and that function is then called on this object.
        const QString what = (this->*pickAction().run)();
        // Logged before the check, so that the last line of a failure's list is the action that
        // led to it.
        recent_ << QStringLiteral("%1: %2").arg(done).arg(what);
        if (recent_.size() > kLogLines)
            recent_.removeFirst();
        if (done % kProgressEvery == 0)
            qInfo("soak: %d actions, %.0f s", done, double(clock.elapsed()) / 1000);
        // Checked after every single action, so a failure names the step that caused it. QFAIL
        // leaves the function, and cleanup() still takes the window down.
        const QString wrong = disagreement();
        if (!wrong.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2 of %3: %4\nlast actions:\n%5")
                                 .arg(seed)
                                 .arg(done)
                                 .arg(count)
                                 .arg(wrong, recent_.join(u'\n'))));
        }
    }
    qInfo("soak: %d actions in %.1f s, seed %llu", count, double(clock.elapsed()) / 1000, seed);

    // 終了 closes the window, which ends the event loop and so the program.
    QTimer::singleShot(0, this, [this] {
        // This runs inside exec(), as a timer of zero fires only once the loop is turning. It is
        // the one deliberate left click on 終了 in the run.
        QAbstractButton* exit = button("cmdEnd");
        click(exit, Qt::LeftButton, exit->rect().center());
    });
    // Returns only when the loop is ended, so a window that failed to close would hold the test
    // here until Qt Test's time limit.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window_->isVisible());
}

int main(int argc, char* argv[])
{
    // Qt Test stops a test function after five minutes; a long soak is
    // allowed about 50 ms an action instead.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        // The default 20000 actions get 1,000,000 ms; 5000 would come to 250,000 ms and are raised
        // to the usual 300,000. The product is taken in 64 bits, since 50 million actions would
        // already overflow an int.
        const qint64 allowed = std::max<qint64>(300'000, qint64{actionsFromEnvironment()} * 50);
        // Must be set before qExec(), under which Qt Test reads it. A limit given by the user is
        // left alone.
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(allowed));
    }
    // Created before the test object and so destroyed after it, as widgets must not outlive the
    // application.
    QApplication app(argc, argv);
    TestSoak test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_soak.moc"
