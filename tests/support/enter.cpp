#include "tests/support/enter.h"

#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

void enter(CalculatorWindow& window, const QStringList& inputs, Unit unit)
{
    const bool months = unit == Unit::Months;
    if (bool(window.state().blnMonthMode) != months) {
        const auto* option = months ? "optMonth" : "optYear";
        QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(option)),
                          Qt::LeftButton);
    }
    const auto boxes = inputBoxes(unit);
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        auto* box = window.findChild<QLineEdit*>(boxName(boxes[std::size_t(i)]).toString());
        box->clear();
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, inputs[i]);
    }
}
