#pragma once

#include "window/boxes/figure_box.h"
#include "window/boxes/shown_text.h"

// A result box: the program writes it, the user can only select and copy.
// Screen readers are told so, and cannot write into it either: Qt's own
// accessibility for line edits announces every one as editable and applies
// an assistive tool's edits even to a read-only box.
//
// A result never shows as part of itself: a line edit scrolled to the end of
// a long text hides its leading digits without a sign, so that
// 1007999975424.00 would read as 999975424.00. Text too wide for the box is
// drawn smaller, down to a legible floor, and beyond that with an ellipsis
// where digits are left out. text(), copying, the tooltip and screen readers
// always have the whole text.
class OutputBox final : public FigureBox
{
    Q_OBJECT

public:
    explicit OutputBox(QWidget* parent = nullptr);

    // True while the text is shown with an ellipsis standing for its head.
    bool isElided() const { return elided_; }
    // Where the text is drawn, in the font it is drawn in: the whole, or its
    // tail behind the ellipsis.
    ShownText shownText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showFit(const QString& text, const TextFit& fit) override;
    bool elides() const override { return true; }

private:
    bool takesWholeNumber(QMouseEvent* event);
    void paintElided();

    bool elided_ = false;
    qsizetype hidden_ = 0; // characters the ellipsis stands for
};
