#include "window/appearance/program_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include <array>

namespace {

// Smallest first, as the resource holds them (see window/CMakeLists.txt).
constexpr std::array kSizes = {ZELMORAN_ICON_SIZES};

} // namespace

QIcon programIcon(IconSizes sizes)
{
    QIcon icon;
    for (const int size : kSizes) {
        if (sizes == IconSizes::UpTo48 && size > 48)
            break;
        // Known to be PNG: otherwise Qt loads every image-format plugin to
        // ask whether it reads the file before its own PNG reader does.
        QImageReader reader(QStringLiteral(":/icons/zelmoran-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
