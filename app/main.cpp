#include "window/calculator_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelmoran"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELMORAN_APP_ID));

    CalculatorWindow window;
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}
