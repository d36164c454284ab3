#pragma once

#include <QPushButton>

// A button of the window: Space and Enter, the main keyboard's or the
// keypad's, press the button that has the focus, as on Windows and in GTK
// programs. No button is the window's default, so Enter in a box and
// Escape press none.
class CommandButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
