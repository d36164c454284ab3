#include "core/break_even.h"

#include "core/box_units.h"
#include "core/calculator_state.h"
#include "core/calculator_view.h"
#include "core/messages.h"
#include "core/number_conversions.h"
#include "core/qt_text.h"

#include <cstdint>

namespace {

// Interest is what is left after the 20 % tax.
constexpr double kAfterTax = 0.8;
constexpr double kMonthsPerYear = 12.0;
constexpr double kPercent = 100.0;

// A box's number, read as the box takes it: with its own unit.
float singleIn(const CalculatorView& view, BoxId box)
{
    return toSingle(numberIn(view.getText(box), box));
}

void prompt(CalculatorView& view, std::u16string_view message)
{
    view.showMessage(toQString(message), toQString(kMessageTitle));
}

// The foreign principal, rounded to two decimals by way of its text so that
// what is computed with is exactly what the box shows.
void computePrincipal(CalculatorState& state, CalculatorView& view)
{
    float quotient = 0;
    guardedStore(double{state.sngEn} / double{state.sngTTS}, quotient);
    state.sngGan = toSingle(formatFixed2(quotient));
    view.setText(BoxId::txtGan, singleToText(state.sngGan));
}

// Re-reads every input the interest needs; the conversions are the checks.
void revalidate(CalculatorState& state, CalculatorView& view, BoxId periodBox, std::uint8_t& period)
{
    state.sngEn = singleIn(view, BoxId::txtEn);
    state.sngTTS = singleIn(view, BoxId::txtTTS);
    state.sngRiritsu = singleIn(view, BoxId::txtRiritsu);
    period = toByte(numberIn(view.getText(periodBox), periodBox));
    computePrincipal(state, view);
}

// The rate times the principal; the caller multiplies that by the period.
double ratePrincipal(const CalculatorState& state, const QString& rateText)
{
    double product = 0;
    guardedStore(toDouble(numberIn(rateText, BoxId::txtRiritsu)) * double{state.sngGan}, product);
    return product;
}

// Month mode: re-read and validate the inputs, the period as months.
void keisan1(CalculatorState& state, CalculatorView& view)
{
    revalidate(state, view, BoxId::txtMonth, state.bytMonth);
}

// Year mode: the same with the period as years.
void keisan3(CalculatorState& state, CalculatorView& view)
{
    revalidate(state, view, BoxId::txtYear, state.bytYear);
}

// Everything after the interest: its text, the maturity total, the break-even
// TTB and, with a commission, the break-even TTM.
void keisan2(CalculatorState& state, CalculatorView& view)
{
    view.setText(BoxId::txtRisoku, formatFixed2(state.sngRisoku));

    guardedStore(double{state.sngGan} + double{state.sngRisoku}, state.sngMotori);
    view.setText(BoxId::txtMotori, formatFixed2(state.sngMotori));

    guardedStore(double{state.sngEn} / double{state.sngMotori}, state.sngBunki);
    view.setText(BoxId::txtBunki, formatFixed2(state.sngBunki));

    if (view.getText(BoxId::txtTesu).isEmpty())
        return;
    state.sngTesu = singleIn(view, BoxId::txtTesu);
    float ttm = 0;
    guardedStore(double{state.sngTesu} + double{state.sngBunki}, ttm);
    view.setText(BoxId::txtTTM, formatFixed2(ttm));
}

bool calculateSteps(CalculatorState& state, CalculatorView& view)
{
    if (view.getText(BoxId::txtEn).isEmpty()) {
        prompt(view, kEnterYen);
        view.setFocus(BoxId::txtEn);
        return false;
    }
    state.sngEn = singleIn(view, BoxId::txtEn);

    if (view.getText(BoxId::txtTTS).isEmpty()) {
        prompt(view, kEnterTts);
        view.setFocus(BoxId::txtTTS);
        return false;
    }
    state.sngTTS = singleIn(view, BoxId::txtTTS);

    computePrincipal(state, view);

    if (view.getText(BoxId::txtRiritsu).isEmpty()) {
        prompt(view, kEnterRate);
        view.setFocus(BoxId::txtRiritsu);
        return false;
    }

    const bool months = state.blnMonthMode;
    const BoxId periodBox = months ? BoxId::txtMonth : BoxId::txtYear;
    if (view.getText(periodBox).isEmpty()) {
        prompt(view, months ? kEnterMonths : kEnterYears);
        return false;
    }
    if (months)
        keisan1(state, view);
    else
        keisan3(state, view);
    const QString rateText = view.getText(BoxId::txtRiritsu);
    const QString periodText = view.getText(periodBox);
    const double product = ratePrincipal(state, rateText);
    // The whole period as typed, not the validated byte: 2.5 months earn 2.5 months.
    const double periodProduct = toDouble(numberIn(periodText, periodBox)) * product;
    guardedStore(months ? periodProduct / kMonthsPerYear * kAfterTax / kPercent
                        : periodProduct * kAfterTax / kPercent,
                 state.sngRisoku);
    keisan2(state, view);
    return true;
}

} // namespace

bool calculate(CalculatorState& state, CalculatorView& view)
{
    // Old results beside new ones would describe no single set of inputs.
    for (const BoxId box : kResultBoxes)
        view.setText(box, QString());
    try {
        return calculateSteps(state, view);
    } catch (const ConversionFailure&) {
        prompt(view, kNotANumber);
        return false;
    }
}
