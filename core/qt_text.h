#pragma once

// Texts kept as constant data, such as the control table's captions, are
// char16_t views; Qt takes a QString.

#include <QString>
#include <QStringView>

#include <string_view>

inline QString toQString(std::u16string_view text)
{
    return QStringView(text).toString();
}
