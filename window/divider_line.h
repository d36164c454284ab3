#pragma once

#include <QFrame>

// The vertical line between the inputs and the results. Screen readers hear
// it as a separator rather than as an unnamed frame.
class DividerLine final : public QFrame
{
    Q_OBJECT

public:
    explicit DividerLine(QWidget* parent = nullptr);
};
