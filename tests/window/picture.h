#pragma once

// Reading what a widget drew: its grabbed pixels, compared by perceived
// lightness, and the rectangle a line edit keeps for its text.

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <cmath>
#include <utility>

// CIE L*, from 0 (black) to 100 (white): equal steps look equally apart.
inline double lightness(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
                     0.0722 * linear(colour.blueF());
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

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

// Where a line edit draws its text: inside its frame and text margins.
inline QRect textArea(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins());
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
            if (lightnessApart(image.pixelColor(x, y), background) > 8) {
                if (columns.first < 0)
                    columns.first = x;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}
