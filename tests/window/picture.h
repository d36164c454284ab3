#pragma once

// Reading what a widget drew: its grabbed pixels, compared by perceived
// lightness, and where in a box's text area ink is.

#include "window/appearance/colour_measures.h"
#include "window/boxes/line_edit_text.h"

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

inline double lightnessApart(const QColor& a, const QColor& b)
{
    return std::fabs(lightness(a) - lightness(b));
}

// The widget as drawn, one pixel per device-independent pixel.
inline QImage picture(QWidget* widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != widget->size())
        image = image.scaled(widget->size());
    return image;
}

// Whether a pixel of a box's picture is ink rather than the box's background.
inline bool isInk(const QImage& image, QPoint at, const QColor& background)
{
    return lightnessApart(image.pixelColor(at), background) > 8;
}

// The first and last rows with ink in the given columns of a box's text area,
// in the box's coordinates; {-1, -1} where there are none.
inline std::pair<int, int> inkedRows(QLineEdit* box, int left, int right)
{
    const QImage image = picture(box);
    const QRect area = textArea(box);
    const QColor background = box->palette().color(QPalette::Base);
    std::pair<int, int> rows{-1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = std::max(left, area.left()); x <= std::min(right, area.right()); ++x) {
            if (isInk(image, {x, y}, background)) {
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
        }
    }
    return rows;
}

// The first and last columns with ink in a box's text area, in the box's
// coordinates; {-1, -1} where there are none.
inline std::pair<int, int> inkedColumns(QLineEdit* box)
{
    const QImage image = picture(box);
    const QRect area = textArea(box);
    const QColor background = box->palette().color(QPalette::Base);
    std::pair<int, int> columns{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top() + 2; y <= area.bottom() - 2; ++y) {
            if (isInk(image, {x, y}, background)) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}
