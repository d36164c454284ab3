#pragma once

// A message of the Calculate command as the tests' view and message watcher
// write it down: "title: prompt".

#include "core/messages.h"
#include "core/qt_text.h"

#include <QString>

#include <string_view>

inline QString shownMessage(std::u16string_view prompt)
{
    return toQString(kMessageTitle) + QStringLiteral(": ") + toQString(prompt);
}
