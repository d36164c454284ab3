#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

void answerHelpOrVersion(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's own options are words after one dash (-platform, -reverse): read
    // as letters, -reverse would spell -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral(ZELMORAN_DESCRIPTION ".\n") +
        QStringLiteral("Opens one window, in Japanese. Qt's own options, such as -platform,\n"
                       "apply as to any Qt program."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options are Qt's or nobody's; they are not this parser's to refuse.
    parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version))
        return;

    // QtCore alone gives the texts the program's name and no window system.
    const QCoreApplication core(argc, argv);
    if (parser.isSet(version))
        parser.showVersion();
    parser.showHelp(0);
}
