#include "app/command_line.h"
#include "window/calculator_window.h"
#include "window/control_table.h"
#include "window/platform/platform_window.h"
#include "window/platform/qt_translation.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(programTitle());
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELMORAN_VERSION));
    answerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    choosePlatformStyle();
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELMORAN_APP_ID));
    const std::unique_ptr<QTranslator> qtTexts = qtTranslation(QLocale());
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());

    CalculatorWindow window;
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}
