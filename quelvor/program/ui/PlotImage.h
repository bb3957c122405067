#pragma once
// The plot image that leaves the program as a bitmap file or on the
// clipboard: the pictures' kept images stacked as the window shows them,
// taken as they are (no replot).

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace common::ui {
class ImageSurface;
}

namespace quelvor::program::ui {

// The analog picture at the top left, the time scale right under it and,
// when digital is given, the digital picture under the time scale, each at
// its own size, on a white image of at least size (the plot area and the
// time-scale band). Sizes are the pictures' device pixels; the image has
// the analog picture's pixels to each (its devicePixelRatio). Parts no
// picture covers stay white.
QImage composePlotImage(common::ui::ImageSurface& analog, common::ui::ImageSurface& timeScale,
                        common::ui::ImageSurface* digital, QSize size);

// image as the bytes of a BMP file; empty when it cannot be encoded.
QByteArray bmpFileBytes(const QImage& image);

} // namespace quelvor::program::ui
