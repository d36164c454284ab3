#pragma once

#include "window/boxes/fit_text.h"

#include <QFont>
#include <QLineEdit>

// A box that holds one figure, typed or written by the program. A figure too
// wide for the box is drawn smaller, down to a legible floor, so that it is
// seen whole; a double click takes the figure whole, as one word.
//
// The box keeps its own font apart from the smaller one it draws in: a font
// it inherits (its window's, the application's) arrives through the smaller
// size, which stays set, and is taken as the box's own.
class FigureBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit FigureBox(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Fits the text again, and hands the fit to showFit().
    void refit();
    // What the box does with a fit beyond drawing in its font; an empty text
    // comes with the box's own font.
    virtual void showFit(const QString& text, const TextFit& fit) = 0;
    // Whether beyond the floor the box shows an ellipsis, or scrolls as a
    // line edit does.
    virtual bool elides() const = 0;

    const QFont& ownFont() const { return ownFont_; }

private:
    QFont ownFont_;
    int shrunkTo_ = 0; // the pixel size refit() set in its place; 0: none
    bool fitting_ = false;
};
