// One whole session with the real window, for valgrind to watch: start, the
// three complete calculations, a prompt, 全てクリア, a switch of the unit and
// 終了, which ends the event loop. Exits non-zero when the window shows
// anything else than it should, so that a wrong run never passes as clean.

#include "tests/support/message_watcher.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

struct Calculation
{
    const char* unit;    // the option button to choose first
    QStringList inputs;  // txtEn, txtTTS, txtRiritsu, period, txtTesu
    QStringList results; // txtGan, txtRisoku, txtMotori, txtBunki, txtTTM
};

const QStringList kResultBoxes = {"txtGan", "txtRisoku", "txtMotori", "txtBunki", "txtTTM"};

class Session
{
public:
    explicit Session(CalculatorWindow& window) : window_(window) {}

    bool calculate(const Calculation& calculation);
    bool prompt();
    void click(const char* name);
    bool ok() const { return failures_ == 0; }

private:
    QLineEdit* box(const QString& name) const { return window_.findChild<QLineEdit*>(name); }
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

bool Session::calculate(const Calculation& calculation)
{
    const int before = failures_;
    click(calculation.unit);
    const bool months = window_.state().blnMonthMode;
    const QStringList inputBoxes = {"txtEn", "txtTTS", "txtRiritsu",
                                    months ? "txtMonth" : "txtYear", "txtTesu"};
    for (qsizetype i = 0; i < inputBoxes.size(); ++i) {
        QLineEdit* input = box(inputBoxes[i]);
        input->clear();
        QTest::keyClicks(input, calculation.inputs[i]);
    }
    click("cndSum");
    for (qsizetype i = 0; i < kResultBoxes.size(); ++i) {
        const QString shown = box(kResultBoxes[i])->text();
        if (shown != calculation.results[i])
            fail(QStringLiteral("%1 shows \"%2\", not \"%3\"")
                     .arg(kResultBoxes[i], shown, calculation.results[i]));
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
    const QStringList expected = {QStringLiteral("入力エラー: 円建て元本の値を入力してください")};
    if (said != expected) {
        fail(QStringLiteral("計算 on empty boxes said: ") + said.join(u" | "));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    CalculatorWindow window;
    window.centreOnScreen();
    window.show();
    Session session(window);

    // In each, the other period box was emptied by the switch; txtTTM keeps
    // nothing from before, as 計算 empties the results first.
    const Calculation calculations[] = {
        {"optMonth",
         {"1000000", "110", "1", "12", "1"},
         {"9090.91", "72.73", "9163.64", "109.13", "110.13"}},
        {"optYear",
         {"1000000", "115.5", "2.5", "3", "1"},
         {"8658.01", "519.48", "9177.49", "108.96", "109.96"}},
        {"optMonth",
         {"1000000", "120", "5", "6", ""},
         {"8333.33", "166.67", "8500.00", "117.65", ""}},
    };
    for (const Calculation& calculation : calculations)
        session.calculate(calculation);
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
