#pragma once

#include <QTranslator>

#include <memory>

class QLocale;

// Qt's own texts, such as the boxes' context menus, in the locale's language:
// Qt's translation from the program's resources, where the build puts one (a
// static Qt has no translations folder), or else from Qt's own translations
// folder. Nothing when Qt has none for that language, and Qt speaks English.
std::unique_ptr<QTranslator> qtTranslation(const QLocale& locale);
