// A megabyte pasted into every input box of the real window, then 計算, which
// must answer with the general message. Wall-clock time: the user waits for
// the layout of the pasted text, the paint and the message box alike.

#include "tests/support/message_watcher.h"
#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;
const QString kGeneralMessage = shownMessage(kNotANumber);

// What a careless copy from a spreadsheet brings: rows of figures with
// units, tabs and line breaks, exactly a megabyte in UTF-8.
QString megabyteOfRows()
{
    const QString row = QStringLiteral("1,000,000円\t115.5\t2.5%\t3年\t１．０\n");
    const qsizetype rowBytes = row.toUtf8().size();
    const QString text = row.repeated(kMegabyte / rowBytes);
    return text + QString(kMegabyte - text.toUtf8().size(), u'7');
}

class PastedWindow
{
public:
    PastedWindow()
    {
        QGuiApplication::clipboard()->setText(megabyteOfRows());
        window_.show();
        sum_ = window_.findChild<QAbstractButton*>(QStringLiteral("cndSum"));
    }

    // As Ctrl+V over a selection does: the paste replaces what the box held.
    void pasteIntoEveryBox()
    {
        // The five boxes a user can reach in month mode; txtYear is disabled then.
        for (const BoxId input : inputBoxes(Unit::Months)) {
            auto* box = window_.findChild<QLineEdit*>(boxName(input).toString());
            box->setFocus();
            box->selectAll();
            box->paste();
        }
    }

    bool calculateAnswersWithTheGeneralMessage()
    {
        QTest::mouseClick(sum_, Qt::LeftButton);
        return messages_.takeMessages() == QStringList{kGeneralMessage};
    }

    qsizetype heldByYenBox() const
    {
        return window_.findChild<QLineEdit*>(QStringLiteral("txtEn"))->text().size();
    }

private:
    MessageWatcher messages_;
    CalculatorWindow window_;
    QAbstractButton* sum_ = nullptr;
};

void reportSizes(benchmark::State& state, const PastedWindow& window)
{
    state.counters["pasted_chars"] = double(QGuiApplication::clipboard()->text().size());
    state.counters["box_holds_chars"] = double(window.heldByYenBox());
}

void BM_PasteMegabyteIntoEveryBoxThenCalculate(benchmark::State& state)
{
    PastedWindow window;
    for (auto _ : state) {
        window.pasteIntoEveryBox();
        if (!window.calculateAnswersWithTheGeneralMessage()) {
            state.SkipWithError("計算 did not answer with the general message");
            break;
        }
    }
    reportSizes(state, window);
}

// 計算 alone on boxes already full: what is left is the paste.
void BM_CalculateOnPastedBoxes(benchmark::State& state)
{
    PastedWindow window;
    window.pasteIntoEveryBox();
    for (auto _ : state) {
        if (!window.calculateAnswersWithTheGeneralMessage()) {
            state.SkipWithError("計算 did not answer with the general message");
            break;
        }
    }
    reportSizes(state, window);
}

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says so for every message box.
void withoutPlatformChatter(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(u"This plugin does not support"))
        qtHandler(type, context, text);
}

void configure(benchmark::internal::Benchmark* benchmark)
{
    // A few iterations each: one takes a good part of a second while the
    // boxes keep Qt's default length.
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_PasteMegabyteIntoEveryBoxThenCalculate)->Apply(configure);
BENCHMARK(BM_CalculateOnPastedBoxes)->Apply(configure);

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qtHandler = qInstallMessageHandler(withoutPlatformChatter);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
