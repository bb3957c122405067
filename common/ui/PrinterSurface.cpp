#include "common/ui/PrinterSurface.h"

#include <QPrinter>

namespace common::ui {

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer)
{
    refreshPageGeometry();
}

PrinterSurface::~PrinterSurface()
{
    if (painter_.isActive())
        painter_.end();
}

void PrinterSurface::refreshPageGeometry()
{
    // QPaintDevice metrics of a printer: the printable area in device dots,
    // which is also the painter's coordinate space.
    setDeviceGeometry(printer_.width(), printer_.height(), printer_.logicalDpiX(),
                      printer_.logicalDpiY());
}

void PrinterSurface::setOrientation(QPageLayout::Orientation orientation)
{
    printer_.setPageOrientation(orientation);
    refreshPageGeometry();
}

QPageLayout::Orientation PrinterSurface::orientation() const
{
    return printer_.pageLayout().orientation();
}

QPainter* PrinterSurface::activePainter()
{
    if (painter_.isActive())
        return &painter_;
    // Beginning the painter starts the document; the page may have been set
    // up since the surface was made.
    refreshPageGeometry();
    if (!painter_.begin(&printer_))
        return nullptr;
    page_ = 1;
    painterOpened(painter_);
    return &painter_;
}

const QPaintDevice* PrinterSurface::metricsDevice() const
{
    return &printer_;
}

bool PrinterSurface::startDoc()
{
    return activePainter() != nullptr;
}

bool PrinterSurface::newPage()
{
    if (activePainter() == nullptr)
        return false;
    if (!printer_.newPage())
        return false;
    ++page_;
    moveTo(scaleLeft(), scaleTop());
    return true;
}

bool PrinterSurface::endDoc()
{
    if (!painter_.isActive())
        return true;
    const bool ok = painter_.end();
    page_ = 1;
    return ok && printer_.printerState() != QPrinter::Error;
}

void PrinterSurface::abortDoc()
{
    if (painter_.isActive()) {
        printer_.abort();
        painter_.end();
    }
    page_ = 1;
}

} // namespace common::ui
