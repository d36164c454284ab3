#pragma once

#include "window/boxes/shown_text.h"

#include <QLineEdit>

// A box the saver types into: Qt's line edit, with what a screen reader is
// told mended (see window/boxes/box_accessible.h).
class InputBox final : public QLineEdit
{
    Q_OBJECT

public:
    explicit InputBox(QWidget* parent = nullptr);

    // Where the line edit draws its text, scrolled or not.
    ShownText shownText() const;
};
