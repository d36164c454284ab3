#pragma once

#include <functional>

class QWindow;

// Runs `then` once, when the window is first exposed: as it is drawn for the
// first time.
void onFirstExposure(QWindow* window, std::function<void()> then);
