#pragma once

#include <QLineEdit>

// A result box: the program writes it, the user can only select and copy.
// Screen readers are told so, and cannot write into it either: Qt's own
// accessibility for line edits announces every one as editable and applies
// an assistive tool's edits even to a read-only box.
class OutputBox final : public QLineEdit
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget* parent = nullptr);
};
