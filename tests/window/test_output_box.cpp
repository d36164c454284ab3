#include "tests/support/worked_examples.h"
#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/output_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMouseEvent>

#include <utility>

namespace {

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

// A box whose text fits draws the same wherever its cursor stands; one that
// scrolls shows another part of its text once the cursor goes to the start.
bool scrolls(QLineEdit* box)
{
    const int cursor = box->cursorPosition();
    const QImage atEnd = picture(box);
    box->setCursorPosition(0);
    const QImage atStart = picture(box);
    box->setCursorPosition(cursor);
    return atEnd != atStart;
}

// The columns of the text area drawn in the highlight colour, as first and
// last; {-1, -1} where there are none.
std::pair<int, int> highlightedColumns(QLineEdit* box)
{
    const QImage image = picture(box);
    const QRect area = textArea(box);
    const QColor highlight = box->palette().color(QPalette::Highlight);
    std::pair<int, int> columns{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixelColor(x, y) == highlight) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

// The first and last columns with ink in the text area.
std::pair<int, int> inkedColumns(QLineEdit* box)
{
    const QImage image = picture(box);
    const QRect area = textArea(box);
    const QColor background = box->palette().color(QPalette::Base);
    std::pair<int, int> columns{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top() + 2; y <= area.bottom() - 2; ++y) {
            if (lightnessApart(image.pixelColor(x, y), background) > 8) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

const QStringList kHugeInputs = {"1e38", "0.5", "1", "12", "1"};

} // namespace

class TestOutputBox : public QObject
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
    void theSelectionOfAnElidedResultShowsWhereItIs_data();
    void theSelectionOfAnElidedResultShowsWhereItIs();
    void aDragOverAnElidedResultTakesTheWholeNumber();
    void everyLengthShowsWholeOrWithAnEllipsis();
    void aShortResultAfterALongOneReturnsToTheBoxFont();
    void inputBoxesKeepTheirFontAndScroll();

private:
    void calculate(const QStringList& inputs, Unit unit = Unit::Months);
    OutputBox* result(BoxId box) const { return qobject_cast<OutputBox*>(ui_.box(box)); }

    WindowFixture ui_;
};

void TestOutputBox::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui_.open();
}

void TestOutputBox::cleanup()
{
    ui_.close();
    QLocale::setDefault(QLocale::system());
}

void TestOutputBox::calculate(const QStringList& inputs, Unit unit)
{
    ui_.enter(inputs, unit);
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), QStringList{});
}

void TestOutputBox::ordinaryResultsKeepTheBoxFont_data()
{
    addWorkedExampleRows();
}

void TestOutputBox::ordinaryResultsKeepTheBoxFont()
{
    QFETCH(Unit, unit);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);

    calculate(inputs, unit);
    for (std::size_t i = 0; i < kResultBoxes.size(); ++i) {
        OutputBox* box = result(kResultBoxes[i]);
        QCOMPARE(box->text(), results[qsizetype(i)]);
        QCOMPARE(box->font().pixelSize(), kBoxPixels);
        QVERIFY(box->font().bold());
        QVERIFY(!box->isElided());
        QCOMPARE(box->toolTip(), QString());
    }
}

void TestOutputBox::longResultsAreDrawnSmallerAndWhole_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("shown");

    const QStringList huge = {"9999999999", "0.01", "1", "12", "1"};
    QTest::newRow("a principal of thirteen digits") << huge << BoxId::txtGan << "1000000000000";
    QTest::newRow("interest that a scrolled box showed as 000000000.00")
        << huge << BoxId::txtRisoku << "8000000000.00";
    QTest::newRow("a total that a scrolled box showed as 999975424.00")
        << huge << BoxId::txtMotori << "1007999975424.00";
}

void TestOutputBox::longResultsAreDrawnSmallerAndWhole()
{
    QFETCH(QStringList, inputs);
    QFETCH(BoxId, box);
    QFETCH(QString, shown);

    calculate(inputs);
    OutputBox* output = result(box);
    QCOMPARE(output->text(), shown);
    QVERIFY(!inkAtTheLeftEdge(output));
    QVERIFY(!scrolls(output));
    QVERIFY2(output->font().pixelSize() < kBoxPixels && output->font().pixelSize() >= kFloorPixels,
             qPrintable(QString::number(output->font().pixelSize())));
    QVERIFY(output->font().bold());
    QVERIFY(!output->isElided());
    QCOMPARE(output->toolTip(), shown);
}

void TestOutputBox::resultsBeyondTheFloorShowAnEllipsisAndKeepTheirWholeText()
{
    // 2e38 dollars earn 1.6e36 after tax: thirty-nine digits and the cents.
    calculate(kHugeInputs);
    for (const BoxId id : {BoxId::txtRisoku, BoxId::txtMotori}) {
        OutputBox* box = result(id);
        const QByteArray name = boxName(id).toLatin1();
        const QString whole = box->text();
        QVERIFY2(whole.size() > 30 && whole.endsWith(".00"), qPrintable(whole));
        QVERIFY2(!inkAtTheLeftEdge(box), name.constData());
        QVERIFY2(!scrolls(box), name.constData());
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
    QCOMPARE(result(BoxId::txtBunki)->text(), "0.50");
    QCOMPARE(result(BoxId::txtBunki)->font().pixelSize(), kBoxPixels);
}

void TestOutputBox::theSelectionOfAnElidedResultShowsWhereItIs_data()
{
    // Where the highlight starts and ends: at the ellipsis, which stands for
    // the hidden head, or inside the shown tail, counted from the end.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("fromEnd"); // the selection ends this many characters before the end
    QTest::addColumn<bool>("lightsTheEllipsis");
    QTest::addColumn<int>("tailLit"); // shown characters lit after the ellipsis; -1: all

    QTest::newRow("inside the hidden head: the ellipsis alone") << 0 << 30 << true << 0;
    QTest::newRow("the whole number: everything") << 0 << 0 << true << -1;
    QTest::newRow("the cents alone: the end alone") << -3 << 0 << false << 3;
    QTest::newRow("from the head into the tail: all but the cents") << 0 << 3 << true << -2;
}

void TestOutputBox::theSelectionOfAnElidedResultShowsWhereItIs()
{
    QFETCH(int, start);
    QFETCH(int, fromEnd);
    QFETCH(bool, lightsTheEllipsis);
    QFETCH(int, tailLit);

    calculate(kHugeInputs);
    OutputBox* box = result(BoxId::txtMotori);
    QVERIFY(box->isElided());
    const auto [left, right] = inkedColumns(box);
    const QFontMetricsF metrics(box->font());
    const double ellipsis = metrics.horizontalAdvance(QStringLiteral("\u2026"));
    const double cents = metrics.horizontalAdvance(QStringLiteral(".00"));
    QCOMPARE(highlightedColumns(box), std::make_pair(-1, -1));

    const int length = int(box->text().size());
    const int from = start < 0 ? length + start : start;
    box->setSelection(from, length - fromEnd - from);
    const auto [first, last] = highlightedColumns(box);
    QVERIFY(first >= 0);
    // A highlight runs a pixel or two beyond the ink of the glyphs it covers.
    constexpr int kSlack = 3;
    if (lightsTheEllipsis)
        QVERIFY2(qAbs(first - left) <= kSlack,
                 qPrintable(QStringLiteral("%1 %2").arg(first).arg(left)));
    else
        QVERIFY2(first > left + ellipsis, qPrintable(QStringLiteral("%1 %2").arg(first).arg(left)));
    if (tailLit == 0)
        QVERIFY2(last <= left + ellipsis + kSlack, qPrintable(QString::number(last)));
    else if (tailLit == -1)
        QVERIFY2(qAbs(last - right) <= kSlack, qPrintable(QString::number(last)));
    else if (tailLit == -2)
        QVERIFY2(qAbs(last - (right - cents)) <= kSlack, qPrintable(QString::number(last)));
    else
        QVERIFY2(qAbs(first - (right - cents)) <= kSlack && qAbs(last - right) <= kSlack,
                 qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
}

void TestOutputBox::aDragOverAnElidedResultTakesTheWholeNumber()
{
    calculate(kHugeInputs);
    OutputBox* box = result(BoxId::txtMotori);
    QVERIFY(box->isElided());
    // Which hidden digits a drag over the tail would mean cannot be told.
    const QRect area = textArea(box);
    const QPoint from(area.right() - 30, area.center().y());
    const QPoint to(area.right() - 5, area.center().y());
    QTest::mousePress(box, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QTest::mouseRelease(box, Qt::LeftButton, {}, to);
    QCOMPARE(box->selectedText(), box->text());
    QTest::mouseDClick(box, Qt::LeftButton, {}, to);
    QCOMPARE(box->selectedText(), box->text());
}

void TestOutputBox::everyLengthShowsWholeOrWithAnEllipsis()
{
    // Every length from one digit to beyond the largest single, so that the
    // step from one font size to the next and the step to the ellipsis are
    // each met at the pixel where they happen.
    OutputBox* box = result(BoxId::txtBunki);
    for (int digits = 1; digits <= 42; ++digits) {
        const QString text = QString(digits, u'4') + QStringLiteral(".00");
        box->setText(text);
        const QString at = QStringLiteral("%1 characters").arg(text.size());
        QVERIFY2(box->font().pixelSize() >= kFloorPixels, qPrintable(at));
        QVERIFY2(!inkAtTheLeftEdge(box), qPrintable(at));
        QVERIFY2(!scrolls(box), qPrintable(at));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->toolTip(),
                 box->font().pixelSize() == kBoxPixels && !box->isElided() ? QString() : text);
    }
}

void TestOutputBox::aShortResultAfterALongOneReturnsToTheBoxFont()
{
    calculate(kHugeInputs);
    QVERIFY(result(BoxId::txtMotori)->isElided());
    const WorkedExample& ordinary = workedExamples().first();
    calculate(ordinary.inputs, ordinary.unit);
    for (const BoxId id : kResultBoxes) {
        OutputBox* box = result(id);
        QCOMPARE(box->font().pixelSize(), kBoxPixels);
        QVERIFY(!box->isElided());
        QCOMPARE(box->toolTip(), QString());
    }
}

void TestOutputBox::inputBoxesKeepTheirFontAndScroll()
{
    const QString typed(40, u'9');
    ui_.typeInto(BoxId::txtEn, typed);
    QLineEdit* box = ui_.box(BoxId::txtEn);
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->font().pixelSize(), kBoxPixels);
    QCOMPARE(box->toolTip(), QString());
    QVERIFY(scrolls(box)); // the user is typing there: the cursor's place shows
}

QTEST_MAIN(TestOutputBox)
#include "test_output_box.moc"
