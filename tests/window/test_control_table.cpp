// The labels' roles in the control table against where the labels stand: a
// heading just above the boxes it names, a unit just right of its box on the
// same line. A label credited to the wrong box shows up here.

#include "core/box_units.h"
#include "core/qt_text.h"
#include "window/control_table.h"

#include <QRect>
#include <QTest>

#include <algorithm>

namespace {

// Close enough to read as one: the widest gap the layout leaves between a
// label and its box.
constexpr int kBesideTwips = 120;

QRect twips(const ControlRow& row)
{
    return {row.left, row.top, row.width, row.height};
}

const ControlRow& rowOf(BoxId box)
{
    return *std::ranges::find(controlTable(), std::optional(box), &ControlRow::box);
}

bool overlapsAcross(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right();
}

bool insideDown(const QRect& inner, const QRect& outer)
{
    return inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

// Names a box that stands where `between` says, between a label and its own.
template <typename Between> QString boxInBetween(Between between)
{
    for (const ControlRow& other : controlTable()) {
        if (other.box && between(twips(other)))
            return QStringLiteral("%1 stands in between").arg(boxName(*other.box));
    }
    return {};
}

// Where a heading is read first: just above the box, over its column. The
// boxes of one heading share their line, as the two period boxes do.
QString headingProblem(const ControlRow& label)
{
    const QRect heading = twips(label);
    const QRect first = twips(rowOf(label.beside.front()));
    if (!overlapsAcross(heading, first))
        return QStringLiteral("not over the column of its first box");
    for (const BoxId box : label.beside) {
        const QRect below = twips(rowOf(box));
        const int gap = below.top() - (heading.bottom() + 1);
        if (gap < 0 || gap > kBesideTwips)
            return QStringLiteral("%1 twips above %2").arg(gap).arg(boxName(box));
        if (below.top() != first.top())
            return QStringLiteral("%1 is not on the line of the first box").arg(boxName(box));
    }
    return boxInBetween([&](const QRect& other) {
        return overlapsAcross(heading, other) && other.top() > heading.bottom() &&
               other.top() < first.top();
    });
}

// A unit follows its box on the same line.
QString unitProblem(const ControlRow& label)
{
    if (label.beside.size() != 1)
        return QStringLiteral("a unit of %1 boxes").arg(label.beside.size());
    const QRect unit = twips(label);
    const QRect box = twips(rowOf(label.beside.front()));
    const int gap = unit.left() - (box.right() + 1);
    if (gap < 0 || gap > kBesideTwips)
        return QStringLiteral("%1 twips right of its box").arg(gap);
    if (!insideDown(unit, box))
        return QStringLiteral("not on its box's line");
    return boxInBetween([&](const QRect& other) {
        return insideDown(unit, other) && other.left() > box.right() && other.left() < unit.left();
    });
}

} // namespace

class TestControlTable : public QObject
{
    Q_OBJECT

private slots:
    void everyLabelStandsBesideWhatItBelongsTo_data();
    void everyLabelStandsBesideWhatItBelongsTo();
    void everyBoxHasOneHeadingAndOneUnit_data();
    void everyBoxHasOneHeadingAndOneUnit();
    void everyBoxIsNamedByItsLabels_data() { everyBoxHasOneHeadingAndOneUnit_data(); }
    void everyBoxIsNamedByItsLabels();
    void everyOptionIsNamedByTheUnitItChooses();
    void everyInputTakesTheUnitItsLabelShows();
};

void TestControlTable::everyLabelStandsBesideWhatItBelongsTo_data()
{
    QTest::addColumn<int>("row");
    const auto rows = controlTable();
    for (int i = 0; i < int(rows.size()); ++i) {
        const ControlRow& label = rows[i];
        if (label.kind != ControlKind::Label)
            continue;
        QStringList boxes;
        for (const BoxId box : label.beside)
            boxes << boxName(box).toString();
        const QString role = label.role == LabelRole::Heading ? QStringLiteral("the heading")
                                                              : QStringLiteral("the unit");
        QTest::newRow(qPrintable(
            QStringLiteral("%1 is %2 of %3").arg(controlName(label), role, boxes.join(u" and "))))
            << i;
    }
}

void TestControlTable::everyLabelStandsBesideWhatItBelongsTo()
{
    QFETCH(int, row);
    const ControlRow& label = controlTable()[row];
    QVERIFY(!label.beside.empty());
    const QString problem =
        label.role == LabelRole::Heading ? headingProblem(label) : unitProblem(label);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestControlTable::everyBoxHasOneHeadingAndOneUnit_data()
{
    QTest::addColumn<BoxId>("box");
    for (const BoxId box : kAllBoxes)
        QTest::newRow(qPrintable(boxName(box).toString())) << box;
}

void TestControlTable::everyBoxHasOneHeadingAndOneUnit()
{
    QFETCH(BoxId, box);
    const auto count = [box](LabelRole role) {
        return std::ranges::count_if(controlTable(), [box, role](const ControlRow& row) {
            return row.role == role && std::ranges::count(row.beside, box) == 1;
        });
    };
    QCOMPARE(count(LabelRole::Heading), 1);
    QCOMPARE(count(LabelRole::Unit), 1);
}

// What a screen reader calls a box is what a sighted saver reads over it:
// its heading, and where one heading stands over two boxes, the unit that
// tells them apart.
void TestControlTable::everyBoxIsNamedByItsLabels()
{
    QFETCH(BoxId, box);
    const auto labelOf = [box](LabelRole role) -> const ControlRow& {
        return *std::ranges::find_if(controlTable(), [box, role](const ControlRow& row) {
            return row.role == role && std::ranges::count(row.beside, box) == 1;
        });
    };
    const ControlRow& heading = labelOf(LabelRole::Heading);
    QString expected = toQString(heading.caption);
    if (heading.beside.size() > 1)
        expected += u' ' + toQString(labelOf(LabelRole::Unit).caption);
    QCOMPARE(toQString(rowOf(box).accessibleName), expected);
}

// The period options are heard as the unit of the box each puts in use.
void TestControlTable::everyOptionIsNamedByTheUnitItChooses()
{
    int options = 0;
    for (const ControlRow& option : controlTable()) {
        if (option.kind != ControlKind::OptionButton)
            continue;
        ++options;
        QVERIFY(option.command == Command::Months || option.command == Command::Years);
        const BoxId chosen = option.command == Command::Months ? BoxId::txtMonth : BoxId::txtYear;
        const auto unit = std::ranges::find_if(controlTable(), [chosen](const ControlRow& row) {
            return row.role == LabelRole::Unit && std::ranges::count(row.beside, chosen) == 1;
        });
        QCOMPARE(toQString(option.accessibleName), toQString(unit->caption));
    }
    QCOMPARE(options, 2);
}

// A figure copied with the unit the saver sees beside the box reads in it.
void TestControlTable::everyInputTakesTheUnitItsLabelShows()
{
    for (const ControlRow& row : controlTable()) {
        if (row.role != LabelRole::Unit)
            continue;
        for (const BoxId box : row.beside) {
            if (isOutputBox(box))
                continue;
            const auto units = unitsOf(box);
            QVERIFY2(std::ranges::find(units, row.caption) != units.end(),
                     qPrintable(QStringLiteral("%1 does not take %2, which %3 shows beside it")
                                    .arg(boxName(box), toQString(row.caption), controlName(row))));
        }
    }
}

QTEST_GUILESS_MAIN(TestControlTable)
#include "test_control_table.moc"
