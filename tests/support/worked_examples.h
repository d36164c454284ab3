#pragma once

// The three complete calculations every layer is checked against: inputs as
// typed (yen, TTS, rate, period, commission) and the five results as shown.

#include <QStringList>
#include <QTest>

struct WorkedExample
{
    const char* name;
    bool months;
    QStringList inputs;
    QStringList results;
};

inline const QList<WorkedExample>& workedExamples()
{
    static const QList<WorkedExample> examples = {
        {"12 months at 1 % with a commission",
         true,
         {"1000000", "110", "1", "12", "1"},
         {"9090.91", "72.73", "9163.64", "109.13", "110.13"}},
        {"3 years at 2.5 % with a commission",
         false,
         {"1000000", "115.5", "2.5", "3", "1"},
         {"8658.01", "519.48", "9177.49", "108.96", "109.96"}},
        {"6 months at 5 % without a commission leaves TTM empty",
         true,
         {"1000000", "120", "5", "6", ""},
         {"8333.33", "166.67", "8500.00", "117.65", ""}},
    };
    return examples;
}

// Columns "months", "inputs" and "results", one row a worked example.
inline void addWorkedExampleRows()
{
    QTest::addColumn<bool>("months");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("results");
    for (const WorkedExample& example : workedExamples())
        QTest::newRow(example.name) << example.months << example.inputs << example.results;
}
