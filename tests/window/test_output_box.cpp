// The result boxes as a saver sees and uses them: the fit of a long figure,
// its ellipsis and the double click. The box's pixel sizes (12 points and
// the 8-point floor) are stated here again on purpose, as the test's own
// figures.

#include "tests/support/shown_message.h"
#include "tests/support/worked_examples.h"
#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/boxes/output_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QTextLayout>

#include <limits>
#include <memory>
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

const QStringList kHugeInputs = {"1e38", "0.5", "1", "12", "1"};
// A principal of thirteen digits, and a total of sixteen characters.
const QStringList kThirteenDigits = {"9999999999", "0.01", "1", "12", "1"};
const QString kGeneralMessage = shownMessage(kNotANumber);

// The width the line edit's own layout gives the text.
int laidOutWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qRound(line.naturalTextWidth());
}

// The pixels a text leaves spare in the box by the box's own measure,
// restated on purpose as an independent check: its laid-out width, a pixel
// for the cursor and one to spare must lie within the text area less the
// 2 px that a line edit keeps free on each side. Negative: it does not fit.
int spareWidth(const QLineEdit* box, const QFont& font, const QString& text)
{
    return textArea(box).width() - 4 - (laidOutWidth(font, text) + 2);
}

QFont atPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// The tail an elided box shows: as much of the end as fits beside the ellipsis.
QString shownTail(const QLineEdit* box, const QString& text)
{
    qsizetype shown = 0;
    while (shown + 1 < text.size() &&
           spareWidth(box, box->font(), kEllipsis + text.right(shown + 1)) >= 0)
        ++shown;
    return text.right(shown);
}

// What a plain line edit in the box's place, with its font, draws for text
// with the characters from selectFrom to selectTo selected.
QImage asALineEditDraws(QLineEdit* box, const QString& text, int selectFrom = 0, int selectTo = 0)
{
    QLineEdit edit(box->parentWidget());
    edit.setStyle(box->style());
    edit.setGeometry(box->geometry());
    edit.setFont(box->font());
    edit.setPalette(box->palette());
    edit.setAlignment(box->alignment());
    edit.setReadOnly(true);
    edit.setText(text);
    if (selectTo > selectFrom)
        edit.setSelection(selectFrom, selectTo - selectFrom);
    edit.show();
    return picture(&edit);
}

// Whether a text that leaves the given spare pixels at the given size shows
// where the fit breaks: it is short a size larger, unless that is beyond the
// box's own size, and, short itself, it fits a size smaller, unless that is
// below the floor. A font engine that rounds every advance to whole pixels
// can give two sizes one width (IPA Gothic bold takes 6 px a glyph at both
// 11 and 12 px in Qt 6.8's FreeType engine on Windows), and a text there
// would break nowhere.
bool breaksThere(const QLineEdit* box, const QString& text, int pixels, int spare)
{
    const auto spareAt = [&](int size) {
        return spareWidth(box, atPixels(box->font(), size), text);
    };
    return spareAt(pixels) == spare && (pixels == kBoxPixels || spareAt(pixels + 1) < 0) &&
           (spare >= 0 || pixels == kFloorPixels || spareAt(pixels - 1) >= 0);
}

// A text shaped as the boxes write results, [-]digits[.digits], that leaves
// exactly the given spare pixels at the given size and breaks there; empty
// when the font set-up has none.
QString resultWithSpare(const QLineEdit* box, int pixels, int spare)
{
    for (int digits = 1; digits <= 24; ++digits) {
        for (int decimals = 0; decimals <= std::min(digits - 1, 6); ++decimals) {
            // Digits of each width the font may give them, in every mix.
            for (int fours = 0; fours <= digits; ++fours) {
                for (int ones = 0; fours + ones <= digits; ++ones) {
                    QString text = QString(fours, u'4') + QString(ones, u'1') +
                                   QString(digits - fours - ones, u'8');
                    if (decimals > 0)
                        text.insert(digits - decimals, u'.');
                    for (const QString& candidate : {text, QStringLiteral("-") + text}) {
                        if (breaksThere(box, candidate, pixels, spare))
                            return candidate;
                    }
                }
            }
        }
    }
    return {};
}

// The point of the box where a click puts the cursor before the character
// at position, or as near to it as any point of the box does.
QPoint pointBefore(QLineEdit* box, int position)
{
    const QRect area = textArea(box);
    QPoint nearest = area.center();
    for (int x = area.left(); x <= area.right(); ++x) {
        const QPoint point(x, area.center().y());
        if (qAbs(box->cursorPositionAt(point) - position) <
            qAbs(box->cursorPositionAt(nearest) - position))
            nearest = point;
    }
    return nearest;
}

// Frames of another width than the desktop style's, as another style draws
// them.
class FrameStyle final : public QProxyStyle
{
public:
    explicit FrameStyle(int width) : width_(width) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        return metric == PM_DefaultFrameWidth ? width_
                                              : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int width_;
};

enum class Change
{
    ThickerFrame,
    ThinnerFrame,
    OwnFont,
    ApplicationFont,
    Wider,
    Narrower,
    Taller,
};

// What the user does, by mouse or through a screen reader.
enum class Gesture
{
    Click,
    Drag,
    DoubleClick,
    ReaderSelects,
    ReaderAddsASelection,
    ReaderClearsTheSelection,
    ReaderMovesTheCaret,
};

// Where a selection starts: at the first digit an elided box shows.
constexpr int kFirstShownDigit = std::numeric_limits<int>::min();

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Gesture)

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
    void theFitBreaksWhereTheTextStopsFitting_data();
    void theFitBreaksWhereTheTextStopsFitting();
    void resultsBeyondTheFloorShowAnEllipsisAndKeepTheirWholeText();
    void theSelectionOfAnElidedResultShowsWhereItIs_data();
    void theSelectionOfAnElidedResultShowsWhereItIs();
    void aClickADragOrAScreenReaderSelectsAsTheResultShows_data();
    void aClickADragOrAScreenReaderSelectsAsTheResultShows();
    void everyLengthShowsWholeOrWithAnEllipsis();
    void whatFollowsALongResultShowsAsEver_data();
    void whatFollowsALongResultShowsAsEver();
    void aLongResultFitsAgainAfterAChange_data();
    void aLongResultFitsAgainAfterAChange();
    void inputBoxesShrinkToTheFloorAndThenScroll();
    void aDoubleClickTakesTheFigureWholeInEveryBox_data();
    void aDoubleClickTakesTheFigureWholeInEveryBox();
    void aTripleClickStillTakesTheWholeText();

private:
    void calculate(const QStringList& inputs, Unit unit = Unit::Months,
                   const QStringList& messages = {});
    OutputBox* result(BoxId box) const { return qobject_cast<OutputBox*>(ui_.box(box)); }

    WindowFixture ui_;
    QFont applicationFont_;
    std::unique_ptr<QStyle> style_; // outlives the window that uses it
};

void TestOutputBox::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    applicationFont_ = QApplication::font();
    ui_.open();
}

void TestOutputBox::cleanup()
{
    ui_.close();
    style_.reset();
    QApplication::setFont(applicationFont_);
    QLocale::setDefault(QLocale::system());
}

void TestOutputBox::calculate(const QStringList& inputs, Unit unit, const QStringList& messages)
{
    ui_.enter(inputs, unit);
    ui_.click("cndSum");
    QCOMPARE(ui_.messages->takeMessages(), messages);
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

    const QStringList& huge = kThirteenDigits;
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

void TestOutputBox::theFitBreaksWhereTheTextStopsFitting_data()
{
    // A result found for the font set-up the test runs in, leaving just so
    // many pixels spare (-1: a pixel short) at the largest size where one
    // does and breaks there, or, where none does, a box sized to leave them.
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("atTheFloor"); // look at the floor size alone

    QTest::newRow("not a pixel to spare: drawn at that size") << 0 << false;
    QTest::newRow("a pixel short: drawn a size smaller") << -1 << false;
    QTest::newRow("a pixel short at the floor: drawn with an ellipsis") << -1 << true;
}

void TestOutputBox::theFitBreaksWhereTheTextStopsFitting()
{
    QFETCH(int, spare);
    QFETCH(bool, atTheFloor);

    OutputBox* box = result(BoxId::txtMotori);
    // A text a pixel short above the floor needs a size smaller to fit into.
    const int lowest = atTheFloor || spare >= 0 ? kFloorPixels : kFloorPixels + 1;
    const int highest = atTheFloor ? kFloorPixels : kBoxPixels;
    int pixels = highest;
    QString text = resultWithSpare(box, pixels, spare);
    while (text.isEmpty() && pixels > lowest)
        text = resultWithSpare(box, --pixels, spare);
    if (text.isEmpty()) {
        // A font whose widths leave no result that room (IPA Gothic on
        // Windows gives every glyph one whole-pixel advance): size the box to
        // the spare instead, at the largest size where the text then breaks.
        text = QStringLiteral("1007999975424.00");
        for (pixels = highest; pixels >= lowest; --pixels) {
            const int off = spareWidth(box, atPixels(box->font(), pixels), text) - spare;
            box->resize(box->width() - off, box->height());
            if (breaksThere(box, text, pixels, spare))
                break;
        }
        QVERIFY2(pixels >= lowest, "no size at which the fit breaks");
    }
    const QString at = QStringLiteral("%1 at %2 px").arg(text).arg(pixels);

    box->setText(text);
    QVERIFY2(!inkAtTheLeftEdge(box), qPrintable(at));
    QVERIFY2(!scrolls(box), qPrintable(at));
    const bool elided = spare < 0 && pixels == kFloorPixels;
    QCOMPARE(box->font().pixelSize(), spare >= 0 || elided ? pixels : pixels - 1);
    QCOMPARE(box->isElided(), elided);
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
        // The ellipsis and as much of the end as fits, where a line edit
        // would draw them.
        QCOMPARE(picture(box), asALineEditDraws(box, kEllipsis + shownTail(box, whole)));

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
    QTest::newRow("the first digit alone: the ellipsis alone") << 0 << 41 << true << 0;
    QTest::newRow("the whole number: everything") << 0 << 0 << true << -1;
    QTest::newRow("the cents alone: the end alone") << -3 << 0 << false << 3;
    QTest::newRow("from the head into the tail: all but the cents") << 0 << 3 << true << -2;
    QTest::newRow("the shown digits alone: the tail, not the ellipsis")
        << kFirstShownDigit << 0 << false << -1;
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
    const int from = start == kFirstShownDigit ? length - int(shownTail(box, box->text()).size())
                     : start < 0               ? length + start
                                               : start;
    box->setSelection(from, length - fromEnd - from);
    const auto [first, last] = highlightedColumns(box);
    QVERIFY(first >= 0);
    // A highlight runs a pixel or two beyond the ink of the glyphs it covers.
    constexpr int kSlack = 3;
    if (lightsTheEllipsis)
        QVERIFY2(qAbs(first - left) <= kSlack,
                 qPrintable(QStringLiteral("%1 %2").arg(first).arg(left)));
    else if (tailLit == -1) // from the first digit beside the ellipsis
        QVERIFY2(qAbs(first - (left + ellipsis)) <= kSlack,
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

    // Drawn as a line edit draws the ellipsis and the tail with those of them
    // selected: a run from the ellipsis on, or one that ends with the tail.
    const QString tail = shownTail(box, box->text());
    const int shown = 1 + int(tail.size());
    const int lit = tailLit == -1 ? shown - 1 : tailLit == -2 ? shown - 4 : tailLit;
    QVERIFY(picture(box) == asALineEditDraws(box, kEllipsis + tail,
                                             lightsTheEllipsis ? 0 : shown - lit,
                                             lightsTheEllipsis ? 1 + lit : shown));
}

void TestOutputBox::aClickADragOrAScreenReaderSelectsAsTheResultShows_data()
{
    // Pressed before one character and released before another, each
    // counted from the end of the text.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("fromEnd");
    QTest::addColumn<int>("toEnd");
    QTest::addColumn<bool>("wholeNumber");
    QTest::addColumn<QString>("selected"); // where not the whole number

    // Which hidden digits a gesture on the tail would mean cannot be told.
    QTest::newRow("an elided result: a drag over the tail takes the whole number")
        << kHugeInputs << BoxId::txtMotori << Gesture::Drag << 0 << 3 << true << QString();
    QTest::newRow("an elided result: a drag from the end to the ellipsis takes the whole number")
        << kHugeInputs << BoxId::txtMotori << Gesture::Drag << 0 << 40 << true << QString();
    QTest::newRow("an elided result: a click takes the whole number")
        << kHugeInputs << BoxId::txtMotori << Gesture::Click << 3 << 3 << true << QString();
    QTest::newRow("an elided result: a double click takes the whole number")
        << kHugeInputs << BoxId::txtMotori << Gesture::DoubleClick << 0 << 0 << true << QString();
    // A result shown whole selects as any line edit does.
    const QStringList worked = workedExample(Unit::Months).inputs;
    QTest::newRow("109.13: a click selects nothing")
        << worked << BoxId::txtBunki << Gesture::Click << 0 << 0 << false << QString();
    QTest::newRow("109.13: a drag leftwards from the end selects what it passes")
        << worked << BoxId::txtBunki << Gesture::Drag << 0 << 4 << false << "9.13";
    QTest::newRow("109.13: a double click on its whole digits takes the whole number")
        << worked << BoxId::txtBunki << Gesture::DoubleClick << 5 << 3 << true << QString();
    QTest::newRow("109.13: a double click on its decimals takes the whole number")
        << worked << BoxId::txtBunki << Gesture::DoubleClick << 1 << 0 << true << QString();
    QTest::newRow("109.13: a drag inside selects the characters between")
        << worked << BoxId::txtBunki << Gesture::Drag << 2 << 4 << false << "9.";
    QTest::newRow("109.13: a screen reader selects the characters it names")
        << worked << BoxId::txtBunki << Gesture::ReaderSelects << 4 << 2 << false << "9.";
    QTest::newRow("109.13: a screen reader adds a selection of them")
        << worked << BoxId::txtBunki << Gesture::ReaderAddsASelection << 4 << 2 << false << "9.";
    QTest::newRow("109.13: a screen reader takes the whole number's selection away")
        << worked << BoxId::txtBunki << Gesture::ReaderClearsTheSelection << 0 << 0 << false
        << QString();
    QTest::newRow("109.13: a screen reader moves the caret")
        << worked << BoxId::txtBunki << Gesture::ReaderMovesTheCaret << 0 << 3 << false
        << QString();
}

void TestOutputBox::aClickADragOrAScreenReaderSelectsAsTheResultShows()
{
    QFETCH(QStringList, inputs);
    QFETCH(BoxId, box);
    QFETCH(Gesture, gesture);
    QFETCH(int, fromEnd);
    QFETCH(int, toEnd);
    QFETCH(bool, wholeNumber);
    QFETCH(QString, selected);

    OutputBox* output = result(box);
    // Clicked into before, while empty, as a user does: the line edit keeps
    // where that press was.
    QTest::mouseClick(output, Qt::LeftButton);
    calculate(inputs);
    output->repaint(); // as on screen before any click: that places the text
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(output);
    QVERIFY(accessible && accessible->textInterface());
    QAccessibleTextInterface* text = accessible->textInterface();
    const int length = int(output->text().size());
    const QPoint from = pointBefore(output, length - fromEnd);
    const QPoint to = pointBefore(output, length - toEnd);
    switch (gesture) {
    case Gesture::Click:
        QTest::mouseClick(output, Qt::LeftButton, {}, from);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(output, Qt::LeftButton, {}, from);
        break;
    case Gesture::Drag: {
        QTest::mousePress(output, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, output->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(output, &move);
        QTest::mouseRelease(output, Qt::LeftButton, {}, to);
        break;
    }
    case Gesture::ReaderSelects:
        text->setSelection(0, length - fromEnd, length - toEnd);
        break;
    case Gesture::ReaderAddsASelection:
        text->addSelection(length - fromEnd, length - toEnd);
        break;
    case Gesture::ReaderClearsTheSelection:
        output->selectAll();
        text->removeSelection(0);
        break;
    case Gesture::ReaderMovesTheCaret:
        text->setCursorPosition(length - toEnd);
        break;
    }
    QCOMPARE(output->selectedText(), wholeNumber ? output->text() : selected);
    QCOMPARE(output->cursorPosition(), wholeNumber ? length : length - toEnd);

    // A screen reader is told of the same selection and caret, reads the same
    // text, and knows it can select it but not edit it.
    QCOMPARE(text->selectionCount(), output->hasSelectedText() ? 1 : 0);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::make_pair(start, end),
             output->hasSelectedText()
                 ? std::make_pair(output->selectionStart(), output->selectionEnd())
                 : std::make_pair(0, 0));
    QCOMPARE(text->text(start, end), output->selectedText());
    QCOMPARE(text->cursorPosition(), output->cursorPosition());
    const QAccessible::State state = accessible->state();
    QVERIFY(state.readOnly && !state.editable && state.selectableText);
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
        QVERIFY2(
            picture(box) ==
                asALineEditDraws(box, box->isElided() ? kEllipsis + shownTail(box, text) : text),
            qPrintable(at));
    }
}

void TestOutputBox::whatFollowsALongResultShowsAsEver_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("results");

    const WorkedExample& example = workedExample(Unit::Months);
    QTest::newRow("a short result in the box font")
        << example.inputs << QStringList{} << example.results;
    // The boxes are emptied before the principal is read, and it is refused.
    QTest::newRow("a refused principal: empty boxes, without tooltip or ellipsis")
        << QStringList{"abc", "0.5", "1", "12", "1"} << QStringList{kGeneralMessage}
        << QStringList(kResultBoxes.size(), QString());
}

void TestOutputBox::whatFollowsALongResultShowsAsEver()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, results);

    calculate(kHugeInputs);
    QVERIFY(result(BoxId::txtMotori)->isElided());
    calculate(inputs, Unit::Months, messages);
    for (std::size_t i = 0; i < kResultBoxes.size(); ++i) {
        OutputBox* box = result(kResultBoxes[i]);
        const QString shown = results[qsizetype(i)];
        QCOMPARE(box->text(), shown);
        QCOMPARE(box->font().pixelSize(), kBoxPixels);
        QVERIFY(!box->isElided());
        QCOMPARE(box->toolTip(), QString());
        QVERIFY2(picture(box) == asALineEditDraws(box, shown),
                 boxName(kResultBoxes[i]).toLatin1().constData());
    }
}

void TestOutputBox::aLongResultFitsAgainAfterAChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("inputs");

    QTest::newRow("a style with thicker frames") << Change::ThickerFrame << kThirteenDigits;
    QTest::newRow("back to the desktop style's thinner frames")
        << Change::ThinnerFrame << kThirteenDigits;
    QTest::newRow("a larger font for the box") << Change::OwnFont << kThirteenDigits;
    QTest::newRow("a new desktop font, as it reaches the window")
        << Change::ApplicationFont << kThirteenDigits;
    QTest::newRow("a wider box") << Change::Wider << kThirteenDigits;
    QTest::newRow("a narrower box") << Change::Narrower << kThirteenDigits;
    // The other half pixel of centring the tail, as a line edit centres text.
    QTest::newRow("a box a pixel taller, with an elided result") << Change::Taller << kHugeInputs;
}

void TestOutputBox::aLongResultFitsAgainAfterAChange()
{
    QFETCH(Change, change);
    QFETCH(QStringList, inputs);

    OutputBox* box = result(BoxId::txtMotori);
    style_ = std::make_unique<FrameStyle>(4);
    if (change == Change::ThinnerFrame)
        box->setStyle(style_.get());
    calculate(inputs);
    const QString text = box->text();
    int ownPixels = kBoxPixels;
    switch (change) {
    case Change::ThickerFrame:
        box->setStyle(style_.get());
        break;
    case Change::ThinnerFrame:
        box->setStyle(nullptr);
        break;
    case Change::OwnFont:
        ownPixels = kBoxPixels + 4;
        box->setFont(atPixels(box->font(), ownPixels));
        break;
    case Change::ApplicationFont: {
        QFont desktop(QStringLiteral("Serif"));
        desktop.setPointSize(11);
        QApplication::setFont(desktop);
        // What Qt sends the windows once its event loop runs.
        QEvent event(QEvent::ApplicationFontChange);
        QApplication::sendEvent(ui_.window.get(), &event);
        break;
    }
    case Change::Wider:
        box->resize(box->width() + 40, box->height());
        break;
    case Change::Narrower:
        box->resize(box->width() - 30, box->height());
        break;
    case Change::Taller:
        box->resize(box->width(), box->height() + 1);
        break;
    }
    QVERIFY(!inkAtTheLeftEdge(box));
    QVERIFY(!scrolls(box));
    QVERIFY(picture(box) ==
            asALineEditDraws(box, box->isElided() ? kEllipsis + shownTail(box, text) : text));

    // Shown as the same text is when it is written after the change.
    const int pixels = box->font().pixelSize();
    const bool elided = box->isElided();
    const QString toolTip = box->toolTip();
    const QImage drawn = picture(box);
    box->setText(QString());
    box->setText(text);
    QCOMPARE(pixels, box->font().pixelSize());
    QCOMPARE(elided, box->isElided());
    QCOMPARE(toolTip, box->toolTip());
    QVERIFY(drawn == picture(box));

    // The box's own size is still its own.
    box->setText(QStringLiteral("0.50"));
    QCOMPARE(box->font().pixelSize(), ownPixels);
    QCOMPARE(box->toolTip(), QString());
}

// An input too long even at the floor keeps the caret in sight: the user is
// typing there.
void TestOutputBox::inputBoxesShrinkToTheFloorAndThenScroll()
{
    const QString typed(40, u'9');
    ui_.typeInto(BoxId::txtEn, typed);
    QLineEdit* box = ui_.box(BoxId::txtEn);
    QCOMPARE(box->text(), typed);
    QCOMPARE(box->font().pixelSize(), kFloorPixels);
    QCOMPARE(box->toolTip(), QString());
    QVERIFY(scrolls(box));
    box->clear();
    QCOMPARE(box->font().pixelSize(), kBoxPixels);
}

void TestOutputBox::aDoubleClickTakesTheFigureWholeInEveryBox_data()
{
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("typed"); // empty: the worked example's result
    QTest::addColumn<int>("fromEnd");   // where the double click lands
    QTest::addColumn<QString>("taken"); // empty: that result, whole

    QTest::newRow("the foreign principal, near its end")
        << BoxId::txtGan << QString() << 1 << QString();
    QTest::newRow("the foreign principal, near its start")
        << BoxId::txtGan << QString() << 6 << QString();
    QTest::newRow("the total, on its decimals") << BoxId::txtMotori << QString() << 1 << QString();
    QTest::newRow("a grouped yen principal typed in")
        << BoxId::txtEn << "1,000,000" << 2 << "1,000,000";
    QTest::newRow("a rate with its percent sign, on the decimals")
        << BoxId::txtRiritsu << "0.5%" << 2 << "0.5";
    QTest::newRow("a negative commission") << BoxId::txtTesu << "-1.5" << 1 << "-1.5";
    QTest::newRow("a rate after blanks, with its percent sign")
        << BoxId::txtRiritsu << "  0.5%" << 2 << "0.5";
}

// A saver who double-clicks to copy a figure gets all of it, in the result
// boxes and in the boxes they typed into.
void TestOutputBox::aDoubleClickTakesTheFigureWholeInEveryBox()
{
    QFETCH(BoxId, box);
    QFETCH(QString, typed);
    QFETCH(int, fromEnd);
    QFETCH(QString, taken);

    if (typed.isEmpty()) {
        const WorkedExample& example = workedExample(Unit::Months);
        calculate(example.inputs);
        taken = example.results[std::ranges::find(kResultBoxes, box) - kResultBoxes.begin()];
    } else {
        ui_.typeInto(box, typed);
    }
    QLineEdit* edit = ui_.box(box);
    edit->repaint();
    QTest::mouseDClick(edit, Qt::LeftButton, {},
                       pointBefore(edit, int(edit->text().size()) - fromEnd));
    QCOMPARE(edit->selectedText(), taken);
    QGuiApplication::clipboard()->clear();
    edit->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), taken);
}

void TestOutputBox::aTripleClickStillTakesTheWholeText()
{
    QLineEdit* edit = ui_.box(BoxId::txtMonth);
    edit->setText(QStringLiteral("12ヶ月")); // as pasted
    edit->repaint();
    const QPoint at = pointBefore(edit, 1);
    QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit->selectedText(), "12");
    QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    QCOMPARE(edit->selectedText(), "12ヶ月");
}

QTEST_MAIN(TestOutputBox)
#include "test_output_box.moc"
