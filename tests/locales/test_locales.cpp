// The program under the locales a user may have, each in a fresh process:
// QLocale::system() is read from the environment once, at start. Qt has its
// own locale data, so it follows LANG, LC_ALL and LC_NUMERIC even where the C
// library has no data for the locale; some rows give the C library its data
// too, built privately with localedef, to show that this changes nothing.

#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

// The years example, whose figures have decimals and run past a thousand, in
// the given decimal separator; the inputs as locale_session takes them.
QStringList withDecimalPoint(QStringList texts, const QString& point)
{
    for (QString& text : texts)
        text.replace(u'.', point);
    return texts;
}

QStringList yearsInputs(const QString& point)
{
    return QStringList{"years"} + withDecimalPoint(workedExample(Unit::Years).inputs, point);
}

QStringList yearsResults(const QString& point)
{
    return withDecimalPoint(workedExample(Unit::Years).results, point);
}

const QString kGeneralMessage = shownMessage(kNotANumber);

// Only what each row sets, so that neither the caller's locale nor LANGUAGE
// (which can name a different locale) leaks in. The platform is the one this
// test was given.
QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys()) {
        if (key == u"LANG" || key == u"LANGUAGE" || key.startsWith(u"LC_"))
            environment.remove(key);
    }
    return environment;
}

} // namespace

class TestLocales : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsAndCalculates_data();
    void startsAndCalculates();

private:
    QTemporaryDir clibraryLocales_;
    QStringList built_;
};

// localedef needs the locale sources of Debian's locales package; without
// them the rows that ask for the C library's data are skipped.
void TestLocales::initTestCase()
{
    QVERIFY(clibraryLocales_.isValid());
    for (const char* name : {"de_DE", "ja_JP"}) {
        const QString locale = QLatin1String(name) + QStringLiteral(".UTF-8");
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {"-i", name, "-f", "UTF-8", clibraryLocales_.filePath(locale)});
        if (localedef.waitForFinished(60000) && localedef.exitCode() == 0)
            built_ << locale;
    }
}

void TestLocales::startsAndCalculates_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcNumeric");
    QTest::addColumn<bool>("clibraryData");
    QTest::addColumn<QString>("systemName");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QStringList unchanged = {"", "", "", "", ""};
    QTest::newRow("LANG=C reads and writes full stops")
        << "C"
        << "C"
        << "" << false << "C"
        << "." << yearsInputs(".") << yearsResults(".") << none;
    QTest::newRow("ja_JP.UTF-8 writes no digit grouping")
        << "ja_JP.UTF-8"
        << "ja_JP.UTF-8"
        << "" << false << "ja_JP"
        << "." << yearsInputs(".") << yearsResults(".") << none;
    QTest::newRow("en_US.UTF-8 reads and writes full stops")
        << "en_US.UTF-8"
        << "en_US.UTF-8"
        << "" << false << "en_US"
        << "." << yearsInputs(".") << yearsResults(".") << none;
    QTest::newRow("de_DE.UTF-8 reads and writes decimal commas")
        << "de_DE.UTF-8"
        << "de_DE.UTF-8"
        << "" << false << "de_DE"
        << "," << yearsInputs(",") << yearsResults(",") << none;
    QTest::newRow("de_DE.UTF-8 refuses a full stop as the decimal separator")
        << "de_DE.UTF-8"
        << "de_DE.UTF-8"
        << "" << false << "de_DE"
        << "," << yearsInputs(".") << unchanged << QStringList{kGeneralMessage};
    QTest::newRow("xx_YY.UTF-8, which no machine has, falls back to C")
        << "xx_YY.UTF-8"
        << "xx_YY.UTF-8"
        << "" << false << "C"
        << "." << yearsInputs(".") << yearsResults(".") << none;
    QTest::newRow("LANG alone, without LC_ALL, chooses the locale")
        << "de_DE.UTF-8"
        << ""
        << "" << false << "de_DE"
        << "," << yearsInputs(",") << yearsResults(",") << none;
    QTest::newRow("LC_NUMERIC decides the numbers under a Japanese LANG")
        << "ja_JP.UTF-8"
        << ""
        << "de_DE.UTF-8" << false << "ja_JP"
        << "," << yearsInputs(",") << yearsResults(",") << none;
    QTest::newRow("de_DE.UTF-8 with the C library's data for it")
        << "de_DE.UTF-8"
        << "de_DE.UTF-8"
        << "" << true << "de_DE"
        << "," << yearsInputs(",") << yearsResults(",") << none;
    QTest::newRow("ja_JP.UTF-8 with the C library's data for it")
        << "ja_JP.UTF-8"
        << "ja_JP.UTF-8"
        << "" << true << "ja_JP"
        << "." << yearsInputs(".") << yearsResults(".") << none;
}

void TestLocales::startsAndCalculates()
{
    QFETCH(QString, lang);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcNumeric);
    QFETCH(bool, clibraryData);
    QFETCH(QString, systemName);
    QFETCH(QString, decimal);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QStringList, messages);

    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("LANG"), lang);
    if (!lcAll.isEmpty())
        environment.insert(QStringLiteral("LC_ALL"), lcAll);
    if (!lcNumeric.isEmpty())
        environment.insert(QStringLiteral("LC_NUMERIC"), lcNumeric);
    if (clibraryData) {
        if (!built_.contains(lang))
            QSKIP("localedef could not build the locale (it needs Debian's locales package)");
        environment.insert(QStringLiteral("LOCPATH"), clibraryLocales_.path());
    }

    QProcess session;
    session.setProcessEnvironment(environment);
    session.start(QStringLiteral(ZELMORAN_LOCALE_SESSION), inputs);
    QVERIFY2(session.waitForFinished(60000), "the window did not finish its calculation");
    const QString errors = QString::fromUtf8(session.readAllStandardError());
    QVERIFY2(session.exitStatus() == QProcess::NormalExit && session.exitCode() == 0,
             qPrintable(errors));

    std::map<QString, QString> seen;
    QStringList shownMessages;
    for (const QString& line : QString::fromUtf8(session.readAllStandardOutput()).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"message")
            shownMessages << value;
        else if (!key.isEmpty())
            seen[key] = value;
    }
    // Whether the C library had the locale shows in the log, not in the results.
    qInfo("C library locale: %s", qPrintable(seen["clibrary"]));
    if (clibraryData)
        QCOMPARE(seen["clibrary"], lang);

    QCOMPARE(seen["system"], systemName);
    QCOMPARE(seen["decimal"], decimal);
    QStringList shown;
    for (const BoxId box : kResultBoxes)
        shown << seen[boxName(box).toString()];
    QCOMPARE(shown, results);
    QCOMPARE(shownMessages, messages);
}

QTEST_GUILESS_MAIN(TestLocales)

#include "test_locales.moc"
