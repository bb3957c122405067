#include "common/ui/ImageSurface.h"

#include <algorithm>
#include <cmath>

namespace common::ui {

ImageSurface::ImageSurface(int width, int height, double dpi, double ratio)
    : image_(makeImage(width, height, dpi, ratio)), ratio_(ratio)
{
    if (!image_.isNull())
        image_.fill(QColor(backColor().red(), backColor().green(), backColor().blue()));
    setDeviceGeometry(image_.isNull() ? 0 : width, image_.isNull() ? 0 : height, dpi, dpi);
}

ImageSurface::~ImageSurface()
{
    flush();
}

QImage ImageSurface::makeImage(int width, int height, double dpi, double ratio)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The image's own resolution, so that anything measuring against it (and a
    // saved bitmap) agrees with the surface's.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void ImageSurface::resize(int width, int height)
{
    resize(width, height, dpiX());
}

void ImageSurface::resize(int width, int height, double dpi)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == deviceWidth() && height == deviceHeight() && dpi == dpiX())
        return;
    flush();
    QImage next = makeImage(width, height, dpi, ratio_);
    if (!next.isNull()) {
        next.fill(QColor(backColor().red(), backColor().green(), backColor().blue()));
        if (!image_.isNull()) {
            QPainter copy(&next);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(0, 0, image_);
        }
    }
    image_ = std::move(next);
    setDeviceGeometry(width, height, dpi, dpi);
    if (changed_)
        changed_();
}

void ImageSurface::setDevicePixelRatio(double ratio)
{
    if (ratio <= 0 || ratio == ratio_)
        return;
    flush();
    QImage next = makeImage(deviceWidth(), deviceHeight(), dpiX(), ratio);
    if (!next.isNull()) {
        next.fill(QColor(backColor().red(), backColor().green(), backColor().blue()));
        if (!image_.isNull()) {
            QPainter copy(&next);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(QPointF(0, 0), image_); // at the device size, scaled
        }
    }
    image_ = std::move(next);
    ratio_ = ratio;
    if (changed_)
        changed_();
}

int ImageSurface::imagePixel(int device) const
{
    // A pixel of the image is covered when its centre lies in the run.
    return static_cast<int>(std::ceil(device * ratio_ - 0.5));
}

QPainter* ImageSurface::activePainter()
{
    if (painter_.isActive())
        return &painter_;
    if (image_.isNull() || !painter_.begin(&image_))
        return nullptr;
    // Unshared while the painter is open (begin detached it): the lines
    // filled straight into it write here.
    bits_ = image_.bits();
    painterOpened(painter_);
    if (changed_)
        changed_();
    return &painter_;
}

// The many short level and upright lines of long traces written straight
// into the image: the painter would set the same pixels (its copy mode over
// an opaque colour, no clip), at several times the cost per line. The
// painter is opened first, so that the image is unshared and the owner told.
bool ImageSurface::fillsOpaqueRect(const QRect& r, Color color)
{
    if (activePainter() == nullptr)
        return true;
    const int left = std::max(imagePixel(r.left()), 0);
    const int right = std::min(imagePixel(r.left() + r.width()), image_.width());
    const int top = std::max(imagePixel(r.top()), 0);
    const int bottom = std::min(imagePixel(r.top() + r.height()), image_.height());
    if (left >= right || top >= bottom)
        return true;
    const QRgb value = qRgb(color.red(), color.green(), color.blue());
    uchar* const bits = bits_;
    const qsizetype stride = image_.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + left, line + right, value);
    }
    return true;
}

void ImageSurface::deviceClear(Color back)
{
    PainterSurface::deviceClear(back);
    // A ratio of a fraction leaves part of the image's last row and column
    // past the last whole device pixel: cleared too.
    if (ratio_ != std::floor(ratio_))
        fillsOpaqueRect(QRect(0, 0, deviceWidth() + 1, deviceHeight() + 1), back);
}

const QPaintDevice* ImageSurface::metricsDevice() const
{
    // Fonts are pixel-sized, so the screen's metrics serve before there is an
    // image; with one, its resolution is used.
    return image_.isNull() ? nullptr : &image_;
}

void ImageSurface::flush()
{
    drawPendingLines();
    if (painter_.isActive())
        painter_.end();
    bits_ = nullptr;
}

const QImage& ImageSurface::image()
{
    flush();
    return image_;
}

Color ImageSurface::pixel(int x, int y)
{
    flush();
    const int ix = static_cast<int>(std::floor((x + 0.5) * ratio_));
    const int iy = static_cast<int>(std::floor((y + 0.5) * ratio_));
    if (x < 0 || y < 0 || !image_.valid(ix, iy))
        return Color::black();
    return Color::fromRgb(image_.pixel(ix, iy) & 0xFFFFFFu);
}

} // namespace common::ui
