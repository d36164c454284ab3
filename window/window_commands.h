#pragma once

// What the window's buttons do besides calculating, written against the state
// and the view alone so that they run with or without real widgets.

struct CalculatorState;
class CalculatorView;

// Empties all eleven boxes and touches nothing else.
void dateClear(CalculatorView& view);
// Prepares a new window: empty boxes, the period in months, its box the one
// that takes input.
void loadWindow(CalculatorState& state, CalculatorView& view);
// 全てクリア: empty boxes, the period unit kept, the focus back on the yen principal.
void clearAll(CalculatorView& view);
// The period option buttons: empty and shade the period box being left,
// enable the other and put the focus into it, then record the unit.
void switchToMonths(CalculatorState& state, CalculatorView& view);
void switchToYears(CalculatorState& state, CalculatorView& view);
// 終了: closes the window, which ends the program; nothing is saved.
void exitCalculator(CalculatorView& view);
