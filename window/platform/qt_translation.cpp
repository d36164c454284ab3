#include "window/platform/qt_translation.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

std::unique_ptr<QTranslator> qtTranslation(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : {QStringLiteral(":/qt/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return translator;
    }
    return nullptr;
}
