// Starts the real window in whatever locale the environment gives, types one
// calculation into it and prints what it saw, one "key=value" a line: the
// locale Qt took from the environment, its decimal separator, the locale the
// C library accepted, every result box and every message.
//
// Usage: locale_session optMonth|optYear yen tts rate period commission

#include "tests/support/message_watcher.h"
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
    if (args.size() != 6) {
        std::fputs("usage: locale_session optMonth|optYear yen tts rate period commission\n",
                   stderr);
        return 2;
    }

    print(QStringLiteral("system"), QLocale::system().name());
    print(QStringLiteral("decimal"), QLocale().decimalPoint());
    print(QStringLiteral("clibrary"), QString::fromLocal8Bit(std::setlocale(LC_ALL, nullptr)));

    MessageWatcher messages;
    CalculatorWindow window;
    window.show();
    QTest::mouseClick(window.findChild<QAbstractButton*>(args[0]), Qt::LeftButton);
    const QString period = window.state().blnMonthMode ? "txtMonth" : "txtYear";
    const QStringList inputs = {"txtEn", "txtTTS", "txtRiritsu", period, "txtTesu"};
    for (qsizetype i = 0; i < inputs.size(); ++i)
        QTest::keyClicks(window.findChild<QLineEdit*>(inputs[i]), args[i + 1]);
    QTest::mouseClick(window.findChild<QAbstractButton*>("cndSum"), Qt::LeftButton);

    for (const char* result : {"txtGan", "txtRisoku", "txtMotori", "txtBunki", "txtTTM"})
        print(QLatin1String(result), window.findChild<QLineEdit*>(result)->text());
    for (const QString& message : messages.takeMessages())
        print(QStringLiteral("message"), message);
    return 0;
}
