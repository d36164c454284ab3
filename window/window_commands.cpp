#include "window/window_commands.h"

#include "core/calculator_state.h"
#include "core/calculator_view.h"

#include <array>

namespace {

constexpr std::array kClearOrder = {
    BoxId::txtEn,    BoxId::txtTTS, BoxId::txtRiritsu, BoxId::txtMonth,
    BoxId::txtYear,  BoxId::txtGan, BoxId::txtRisoku,  BoxId::txtMotori,
    BoxId::txtBunki, BoxId::txtTTM, BoxId::txtTesu,
};
static_assert(kClearOrder.size() == kBoxCount);

// The period box of the unit in use takes input; the other is shaded and
// takes none.
void showPeriodUnit(CalculatorView& view, bool months)
{
    const BoxId chosen = months ? BoxId::txtMonth : BoxId::txtYear;
    const BoxId left = months ? BoxId::txtYear : BoxId::txtMonth;
    view.setBackColor(left, SystemColour::ScrollBar);
    view.setBackColor(chosen, SystemColour::WindowInterior);
    view.setEnabled(chosen, true);
    view.setEnabled(left, false);
}

void switchPeriod(CalculatorState& state, CalculatorView& view, bool months)
{
    view.setText(months ? BoxId::txtYear : BoxId::txtMonth, QString());
    showPeriodUnit(view, months);
    view.setFocus(months ? BoxId::txtMonth : BoxId::txtYear);
    state.blnMonthMode = months;
}

} // namespace

void dateClear(CalculatorView& view)
{
    for (const BoxId box : kClearOrder)
        view.setText(box, QString());
}

void loadWindow(CalculatorState& state, CalculatorView& view)
{
    dateClear(view);
    state.blnMonthMode = true;
    showPeriodUnit(view, state.blnMonthMode);
}

void clearAll(CalculatorView& view)
{
    dateClear(view);
    view.setFocus(BoxId::txtEn);
}

void switchToMonths(CalculatorState& state, CalculatorView& view)
{
    switchPeriod(state, view, true);
}

void switchToYears(CalculatorState& state, CalculatorView& view)
{
    switchPeriod(state, view, false);
}

void exitCalculator(CalculatorView& view)
{
    view.close();
}
