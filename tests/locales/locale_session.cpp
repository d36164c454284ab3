// Starts the real window in whatever locale the environment gives, types one
// calculation into it and prints what it saw, one "key=value" a line: the
// locale Qt took from the environment, its decimal separator, the locale the
// C library accepted, every result box and every message.
//
// Usage: locale_session months|years yen tts rate period commission

#include "tests/support/enter.h"
#include "tests/support/message_watcher.h"
#include "tests/support/worked_examples.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdio>

namespace {

void print(const QString& key, const QString& value)
{
    std::fputs(qUtf8Printable(key + u'=' + value + u'\n'), stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 6 || (args[0] != u"months" && args[0] != u"years")) {
        std::fputs("usage: locale_session months|years yen tts rate period commission\n", stderr);
        return 2;
    }

    print(QStringLiteral("system"), QLocale::system().name());
    print(QStringLiteral("decimal"), QLocale().decimalPoint());
    print(QStringLiteral("clibrary"), QString::fromLocal8Bit(std::setlocale(LC_ALL, nullptr)));

    MessageWatcher messages;
    CalculatorWindow window;
    window.show();
    enter(window, args.mid(1), args[0] == u"months" ? Unit::Months : Unit::Years);
    QTest::mouseClick(window.findChild<QAbstractButton*>("cndSum"), Qt::LeftButton);

    for (const BoxId result : kResultBoxes) {
        const QString name = boxName(result).toString();
        print(name, window.findChild<QLineEdit*>(name)->text());
    }
    for (const QString& message : messages.takeMessages())
        print(QStringLiteral("message"), message);
    return 0;
}
