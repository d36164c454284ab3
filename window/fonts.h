#pragma once

#include <QFont>

// The boxes ask for ＭＳ Ｐゴシック, which Linux lacks; IPAPGothic is drawn close
// to its metrics, and Qt falls back to any installed Japanese font after that.
// Sizes are in device-independent pixels so that text keeps its place in the
// twip layout whatever the desktop's font DPI.
QFont boxFont();
QFont uiFont();
