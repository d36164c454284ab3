#pragma once

#include <QFont>

// The boxes ask for ＭＳ Ｐゴシック, then for the platform's fallbacks (see
// platform_fonts.h), and Qt falls back to any installed Japanese font after
// that. Sizes are in device-independent pixels so that text keeps its place
// in the twip layout whatever the desktop's font DPI.
QFont boxFont();
QFont uiFont();
