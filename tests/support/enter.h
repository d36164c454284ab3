#pragma once

#include "tests/support/worked_examples.h"

#include <QStringList>

class CalculatorWindow;

// Types the inputs into the real window as a user does, in the order of
// inputBoxes(): chooses the unit with its option button unless it is already
// chosen, then empties each box, clicks into it and types. Pressing 計算 is
// left to the caller.
void enter(CalculatorWindow& window, const QStringList& inputs, Unit unit);
