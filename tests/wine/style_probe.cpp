// Prints the style Qt picks for a widget program in the prefix it runs in,
// then the one the calculator draws in once it has chosen its own. Qt
// chooses by the Windows version it is told as it starts, so a test learns
// from this which style the program it drives was drawn in, rather than
// taking the prefix's settings on trust.
#include "window/platform/platform_window.h"

#include <QApplication>
#include <QStyle>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%s\n", qPrintable(app.style()->name()));
    choosePlatformStyle();
    std::printf("%s\n", qPrintable(QApplication::style()->name()));
    return 0;
}
