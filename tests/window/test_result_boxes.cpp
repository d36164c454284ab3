#include "tests/support/worked_examples.h"
#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/output_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>

namespace {

constexpr std::array kResults = {"txtGan", "txtRisoku", "txtMotori", "txtBunki", "txtTTM"};
constexpr int kBoxPixels = 16;   // 12 points, bold
constexpr int kFloorPixels = 11; // 8 points

// The text area's first columns, where a line edit scrolled to the end of a
// long text cuts its leading glyph. Ink there means part of a number shows as
// if it were the whole. The style's inner shadow runs along the top row.
bool inkAtTheLeftEdge(QLineEdit* box)
{
    const QImage image = picture(box);
    const QRect area = textArea(box);
    const QColor background = box->palette().color(QPalette::Base);
    for (int x = area.left(); x < area.left() + 2; ++x) {
        for (int y = area.top() + 2; y <= area.bottom() - 2; ++y) {
            if (lightnessApart(image.pixelColor(x, y), background) > 8)
                return true;
        }
    }
    return false;
}

} // namespace

class TestResultBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordinaryResultsKeepTheBoxFont_data();
    void ordinaryResultsKeepTheBoxFont();
    void longResultsAreDrawnSmallerAndWhole_data();
    void longResultsAreDrawnSmallerAndWhole();
    void resultsBeyondTheFloorShowAnEllipsisAndKeepTheirWholeText();
    void theSelectionOfAnElidedResultShows();
    void aShortResultAfterALongOneReturnsToTheBoxFont();
    void inputBoxesKeepTheirFontAndScroll();

private:
    void calculate(const QStringList& inputs, bool months = true);
    OutputBox* result(const char* name) const
    {
        return ui_.window->findChild<OutputBox*>(QLatin1String(name));
    }

    WindowFixture ui_;
};

void TestResultBoxes::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui_.open();
}

void TestResultBoxes::cleanup()
{
    const QStringList unanswered = ui_.messages ? ui_.messages->takeMessages() : QStringList{};
    ui_.close();
    QLocale::setDefault(QLocale::system());
    QCOMPARE(unanswered, QStringList{});
}

void TestResultBoxes::calculate(const QStringList& inputs, bool months)
{
    if (!months)
        ui_.click("optYear");
    const char* boxes[] = {"txtEn", "txtTTS", "txtRiritsu", months ? "txtMonth" : "txtYear",
                           "txtTesu"};
    for (int i = 0; i < inputs.size(); ++i) {
        ui_.box(boxes[i])->clear();
        ui_.typeInto(boxes[i], inputs[i]);
    }
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
}

void TestResultBoxes::ordinaryResultsKeepTheBoxFont_data()
{
    addWorkedExampleRows();
}

void TestResultBoxes::ordinaryResultsKeepTheBoxFont()
{
    QFETCH(bool, months);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    calculate(inputs, months);
    for (int i = 0; i < int(kResults.size()); ++i) {
        OutputBox* box = result(kResults[i]);
        QCOMPARE(box->text(), results[i]);
        QCOMPARE(box->font().pixelSize(), kBoxPixels);
        QVERIFY(box->font().bold());
        QVERIFY(!box->isElided());
        QCOMPARE(box->toolTip(), QString());
    }
}

void TestResultBoxes::longResultsAreDrawnSmallerAndWhole_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");

    const QStringList huge = {"9999999999", "0.01", "1", "12", "1"};
    QTest::newRow("a principal of thirteen digits") << huge << "txtGan"
                                                    << "1000000000000";
    QTest::newRow("interest that a scrolled box showed as 000000000.00") << huge << "txtRisoku"
                                                                         << "8000000000.00";
    QTest::newRow("a total that a scrolled box showed as 999975424.00") << huge << "txtMotori"
                                                                        << "1007999975424.00";
}

void TestResultBoxes::longResultsAreDrawnSmallerAndWhole()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, box);
    QFETCH(QString, shown);

    calculate(inputs);
    OutputBox* output = result(qPrintable(box));
    QCOMPARE(output->text(), shown);
    QVERIFY(!inkAtTheLeftEdge(output));
    QVERIFY2(output->font().pixelSize() < kBoxPixels && output->font().pixelSize() >= kFloorPixels,
             qPrintable(QString::number(output->font().pixelSize())));
    QVERIFY(output->font().bold());
    QVERIFY(!output->isElided());
    QCOMPARE(output->toolTip(), shown);
    // Drawn whole: a line edit scrolls only what is wider than its text area.
    QVERIFY(QFontMetrics(output->font()).horizontalAdvance(shown) < textArea(output).width());
}

void TestResultBoxes::resultsBeyondTheFloorShowAnEllipsisAndKeepTheirWholeText()
{
    // 2e38 dollars earn 1.6e36 after tax: thirty-nine digits and the cents.
    calculate({"1e38", "0.5", "1", "12", "1"});
    for (const char* name : {"txtRisoku", "txtMotori"}) {
        OutputBox* box = result(name);
        const QString whole = box->text();
        QVERIFY2(whole.size() > 30 && whole.endsWith(".00"), qPrintable(whole));
        QVERIFY2(!inkAtTheLeftEdge(box), name);
        QVERIFY(box->isElided());
        QCOMPARE(box->font().pixelSize(), kFloorPixels);
        QCOMPARE(box->toolTip(), whole);

        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Value), whole);

        QApplication::clipboard()->clear();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), whole);
    }
    // The short results beside them are as ever.
    QCOMPARE(result("txtBunki")->text(), "0.50");
    QCOMPARE(result("txtBunki")->font().pixelSize(), kBoxPixels);
}

void TestResultBoxes::theSelectionOfAnElidedResultShows()
{
    calculate({"1e38", "0.5", "1", "12", "1"});
    OutputBox* box = result("txtMotori");
    QVERIFY(box->isElided());
    const QColor highlight = box->palette().color(QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage image = picture(box);
        const QRect area = textArea(box);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == highlight;
        }
        return count;
    };
    QCOMPARE(highlighted(), 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(highlighted() > 0);
}

void TestResultBoxes::aShortResultAfterALongOneReturnsToTheBoxFont()
{
    calculate({"1e38", "0.5", "1", "12", "1"});
    QVERIFY(result("txtMotori")->isElided());
    calculate(workedExamples().first().inputs);
    for (const char* name : kResults) {
        OutputBox* box = result(name);
        QCOMPARE(box->font().pixelSize(), kBoxPixels);
        QVERIFY(!box->isElided());
        QCOMPARE(box->toolTip(), QString());
    }
}

void TestResultBoxes::inputBoxesKeepTheirFontAndScroll()
{
    const QString typed(40, u'9');
    ui_.typeInto("txtEn", typed);
    QLineEdit* box = ui_.box("txtEn");
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->font().pixelSize(), kBoxPixels);
    QCOMPARE(box->toolTip(), QString());
}

QTEST_MAIN(TestResultBoxes)
#include "test_result_boxes.moc"
