#include "quelvor/display/ui/PlotImage.h"

#include "common/ui/ImageSurface.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

namespace quelvor::display::ui {

QImage composePlotImage(common::ui::ImageSurface& analog, common::ui::ImageSurface& timeScale,
                        common::ui::ImageSurface* digital, QSize size)
{
    // Shared copies: a surface's reference lasts only until it draws again.
    const QImage parts[] = {analog.image(), timeScale.image(),
                            digital ? digital->image() : QImage()};
    int width = size.width();
    int height = 0;
    for (const QImage& part : parts) {
        width = std::max(width, part.width());
        height += part.height();
    }
    // A picture that rounds a pixel taller than its share is not cut.
    QImage image(std::max(width, 1), std::max({size.height(), height, 1}), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int top = 0;
    for (const QImage& part : parts) {
        if (part.isNull())
            continue;
        painter.drawImage(0, top, part);
        top += part.height();
    }
    painter.end();
    return image;
}

QByteArray bmpFileBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return {};
    return bytes;
}

} // namespace quelvor::display::ui
