#include "quelvor/program/ui/PlotImage.h"

#include "common/ui/ImageSurface.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quelvor::program::ui {

QImage composePlotImage(common::ui::ImageSurface& analog, common::ui::ImageSurface& timeScale,
                        common::ui::ImageSurface* digital, QSize size)
{
    // Shared copies: a surface's reference lasts only until it draws again.
    const QImage parts[] = {analog.image(), timeScale.image(),
                            digital ? digital->image() : QImage()};
    // Laid out in the pictures' device pixels, at the screen's pixels to
    // each (the analog picture's).
    const double ratio = analog.devicePixelRatio();
    auto sizeOf = [&](const common::ui::ImageSurface* s) {
        return s ? QSize(s->deviceWidth(), s->deviceHeight()) : QSize(0, 0);
    };
    const QSize sizes[] = {sizeOf(&analog), sizeOf(&timeScale), sizeOf(digital)};
    int width = size.width();
    int height = 0;
    for (const QSize& part : sizes) {
        width = std::max(width, part.width());
        height += part.height();
    }
    // A picture that rounds a pixel taller than its share is not cut.
    width = std::max(width, 1);
    height = std::max({size.height(), height, 1});
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isNull())
            continue;
        painter.drawImage(QRect(QPoint(0, top), sizes[i]), parts[i]);
        top += sizes[i].height();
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

} // namespace quelvor::program::ui
