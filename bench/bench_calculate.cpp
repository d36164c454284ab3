// How long one press of 計算 and each number conversion take, without a window.

#include "core/break_even.h"
#include "core/calculator_state.h"
#include "core/calculator_view.h"
#include "core/number_conversions.h"
#include "tests/support/worked_examples.h"

#include <QLocale>

#include <array>
#include <benchmark/benchmark.h>

namespace {

// Holds the texts and does nothing else, so that only the calculation is measured.
class QuietView final : public CalculatorView
{
public:
    QString getText(BoxId box) const override { return texts[static_cast<std::size_t>(box)]; }
    void setText(BoxId box, const QString& text) override
    {
        texts[static_cast<std::size_t>(box)] = text;
    }
    void setFocus(BoxId) override {}
    void showMessage(const QString&, const QString&) override { ++messages; }
    void setEnabled(BoxId, bool) override {}
    void setBackColor(BoxId, SystemColour) override {}
    void close() override {}

    std::array<QString, kBoxCount> texts;
    int messages = 0;
};

// The first worked example in months, every input and a commission.
void completeCalculation(benchmark::State& run)
{
    const WorkedExample& example = workedExample(Unit::Months);
    QuietView view;
    const auto boxes = inputBoxes(example.unit);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        view.texts[static_cast<std::size_t>(boxes[i])] = example.inputs[qsizetype(i)];
    CalculatorState state;
    state.blnMonthMode = true;
    for (auto _ : run) {
        calculate(state, view);
        benchmark::DoNotOptimize(view.texts);
    }
    QStringList shown;
    for (const BoxId box : kResultBoxes)
        shown << view.texts[static_cast<std::size_t>(box)];
    if (view.messages != 0 || shown != example.results)
        run.SkipWithError("the calculation went wrong");
}
BENCHMARK(completeCalculation);

double readSingle(const QString& text)
{
    return toSingle(text);
}

double readByte(const QString& text)
{
    return toByte(text);
}

void fromText(benchmark::State& run, double (*convert)(const QString&), const char16_t* text)
{
    const QString input = QString::fromUtf16(text);
    for (auto _ : run)
        benchmark::DoNotOptimize(convert(input));
}
BENCHMARK_CAPTURE(fromText, toSingle, readSingle, u"1000000");
BENCHMARK_CAPTURE(fromText, toSingle_fullWidth, readSingle, u"１１０．５");
BENCHMARK_CAPTURE(fromText, toSingle_fullWidthGrouped, readSingle, u"１，０００，０００");
BENCHMARK_CAPTURE(fromText, toSingle_longVowelMinus, readSingle, u"ー７２．７３");
BENCHMARK_CAPTURE(fromText, toDouble, toDouble, u"110.25");
BENCHMARK_CAPTURE(fromText, toByte, readByte, u"12");

void toText(benchmark::State& run, QString (*format)(float), float value)
{
    for (auto _ : run)
        benchmark::DoNotOptimize(format(value));
}
BENCHMARK_CAPTURE(toText, formatFixed2, formatFixed2, 9163.6374f);
BENCHMARK_CAPTURE(toText, singleToText, singleToText, 9090.91015625f);

void guardedStoreSingle(benchmark::State& run)
{
    float field = 0;
    double value = 1000000.0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(value);
        guardedStore(value / 110.0, field);
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(guardedStoreSingle);

} // namespace

int main(int argc, char** argv)
{
    // Figures for the locale the examples are written in, whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
