#pragma once

// The Calculate command: from the input boxes to the foreign principal, the
// after-tax interest, the maturity total and the break-even rates.

struct CalculatorState;
class CalculatorView;

// Runs on a press of 計算. Every result box is emptied first, so each one
// shows what this calculation wrote or nothing. A missing input stops it with
// a prompt naming what to enter; any bad number or impossible arithmetic stops
// it with one general message. Results written before a stop stay on screen.
// True when it ran to its end, every result it has written; false when a
// message stopped it.
bool calculate(CalculatorState& state, CalculatorView& view);
