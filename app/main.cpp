#include "app/command_line.h"
#include "window/calculator_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Zelmoran"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELMORAN_VERSION));
    answerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELMORAN_APP_ID));

    CalculatorWindow window;
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}
