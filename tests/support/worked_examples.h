#pragma once

// The complete calculations every layer is checked against, from
// tests/support/worked_examples.json, which the Python tests read too: the
// inputs as typed, into the boxes inputBoxes() names, and the results as
// shown, in the boxes of kResultBoxes.

#include "core/box_id.h"

#include <QStringList>
#include <QTest>

#include <array>
#include <span>

// The unit of the period, which decides the box it is typed into.
enum class Unit
{
    Months,
    Years,
};

struct WorkedExample
{
    const char* name;
    Unit unit;
    QStringList inputs;
    QStringList results;
};

#include "worked_examples.inc"

// Yen, TTS, rate, the period in the box of its unit, and the commission.
constexpr std::span<const BoxId> inputBoxes(Unit unit)
{
    return unit == Unit::Months ? std::span<const BoxId>(kMonthsInputBoxes)
                                : std::span<const BoxId>(kYearsInputBoxes);
}

// Columns "unit", "inputs" and "results", one row a worked example.
inline void addWorkedExampleRows()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results");
    for (const WorkedExample& example : workedExamples())
        QTest::newRow(example.name) << example.unit << example.inputs << example.results;
}

// The first worked example in the given unit.
inline const WorkedExample& workedExample(Unit unit)
{
    for (const WorkedExample& example : workedExamples()) {
        if (example.unit == unit)
            return example;
    }
    qFatal("no worked example in that unit");
}
