// One whole session with the real window, for valgrind to watch: start,
// every worked example, a prompt, 全てクリア, a switch of the unit and 終了,
// which ends the event loop. Exits non-zero when the window shows anything
// else than it should, so that a wrong run never passes as clean.

#include "tests/support/enter.h"
#include "tests/support/message_watcher.h"
#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

class Session
{
public:
    explicit Session(CalculatorWindow& window) : window_(window) {}

    bool calculate(const WorkedExample& example);
    bool prompt();
    void click(const char* name);
    bool ok() const { return failures_ == 0; }

private:
    QLineEdit* box(BoxId id) const { return window_.findChild<QLineEdit*>(boxName(id).toString()); }
    void fail(const QString& what);

    CalculatorWindow& window_;
    MessageWatcher messages_;
    int failures_ = 0;
};

void Session::fail(const QString& what)
{
    std::fprintf(stderr, "memcheck session: %s\n", qPrintable(what));
    ++failures_;
}

void Session::click(const char* name)
{
    auto* button = window_.findChild<QAbstractButton*>(QLatin1String(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

bool Session::calculate(const WorkedExample& example)
{
    const int before = failures_;
    enter(window_, example.inputs, example.unit);
    click("cndSum");
    for (std::size_t i = 0; i < kResultBoxes.size(); ++i) {
        const QString shown = box(kResultBoxes[i])->text();
        const QString expected = example.results[qsizetype(i)];
        if (shown != expected)
            fail(QStringLiteral("%1 shows \"%2\", not \"%3\"")
                     .arg(boxName(kResultBoxes[i]), shown, expected));
    }
    if (const QStringList said = messages_.takeMessages(); !said.isEmpty())
        fail(QStringLiteral("unexpected message: ") + said.join(u" | "));
    return failures_ == before;
}

bool Session::prompt()
{
    click("Command1");
    click("cndSum");
    const QStringList said = messages_.takeMessages();
    const QStringList expected = {shownMessage(kEnterYen)};
    if (said != expected) {
        fail(QStringLiteral("計算 on empty boxes said: ") + said.join(u" | "));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    CalculatorWindow window;
    window.centreOnScreen();
    window.show();
    Session session(window);

    // The unit follows each example; a result box left empty keeps nothing
    // from before, as 計算 empties the results first.
    for (const WorkedExample& example : workedExamples())
        session.calculate(example);
    session.prompt();
    session.click("Command1");
    session.click("optYear");
    if (window.state().blnMonthMode)
        std::fprintf(stderr, "memcheck session: optYear did not switch to years\n");
    const bool switched = !window.state().blnMonthMode;

    // 終了 must end the event loop by itself.
    QTimer::singleShot(0, &window, [&session] { session.click("cmdEnd"); });
    const int code = QApplication::exec();
    if (code != 0 || window.isVisible() || !switched || !session.ok())
        return 1;
    std::puts("memcheck session: every step showed what it should");
    return 0;
}
