#include "window/program_icon.h"

#include "window/icon_pixels.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>

QIcon programIcon(IconSizes sizes)
{
    QIcon icon;
    for (const IconImage& drawn : kIconImages) {
        if (sizes == IconSizes::UpTo48 && drawn.size > 48)
            break; // the images come smallest first
        QImage image(drawn.size, drawn.size, QImage::Format_ARGB32);
        auto* pixel = reinterpret_cast<QRgb*>(image.bits());
        for (const PixelRun& run : drawn.runs)
            pixel = std::fill_n(pixel, run.count, run.argb);
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}
