#pragma once

#include "window/boxes/figure_box.h"
#include "window/boxes/shown_text.h"

// A box the saver types into: Qt's line edit, with what a screen reader is
// told mended (see window/boxes/box_accessible.h). A figure too wide for it
// is drawn smaller as it is typed, down to the floor; beyond that the box
// scrolls, as a line edit does, to keep the caret in sight.
class InputBox final : public FigureBox
{
    Q_OBJECT

public:
    explicit InputBox(QWidget* parent = nullptr);

    // Where the line edit draws its text, scrolled or not.
    ShownText shownText() const;

protected:
    void showFit(const QString&, const TextFit&) override {}
    bool elides() const override { return false; }
};
