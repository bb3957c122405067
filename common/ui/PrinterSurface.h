#pragma once
// The printer back-end: a drawing surface on a QPrinter, as the programs'
// printer object. The first drawing call starts the document; newPage() ends
// the page and starts the next; endDoc() ends the document (for a PDF printer
// the file is complete then); abortDoc() abandons it.
//
// The drawable area is the printer's printable page in device dots at the
// printer's resolution: widthTwips()/heightTwips() give the page in twips, a
// twips scale has its origin at the top-left of the printable area, and pen
// widths are printer dots. Printers have no raster operations: XorPen and
// NotXorPen draw as CopyPen.

#include "common/ui/PainterSurface.h"

#include <QPageLayout>
#include <QPainter>

class QPrinter;

namespace common::ui {

class PrinterSurface : public PainterSurface
{
public:
    // The printer is not owned and must outlive the surface. Its page size,
    // orientation and resolution are read now; after changing them directly
    // on the printer call refreshPageGeometry().
    explicit PrinterSurface(QPrinter& printer);
    // Ends a document still open.
    ~PrinterSurface() override;

    QPrinter& printer() { return printer_; }

    // Starts the document now rather than at the first drawing call, so that
    // a printer that cannot start is known before anything is drawn.
    // Returns false when the printer refuses; true when already printing.
    bool startDoc();
    // Ends the current page and starts a new one (starting the document first
    // when nothing was drawn yet); the print position goes back to the top-left
    // of the scale, as the platform's printer did. Returns false when the
    // printer refuses.
    bool newPage();
    // Ends the document. The next drawing call starts a new one. Returns false
    // when the printer reported a failure.
    bool endDoc();
    // Abandons the document: what was not yet sent is dropped.
    void abortDoc();
    // True between the first drawing call and endDoc()/abortDoc().
    bool isPrinting() const { return painter_.isActive(); }
    // The number of the page being drawn, 1 on the first page of a document.
    int page() const { return page_; }

    // Sets the page orientation and takes over the new page size (the scale
    // follows as DrawingSurface describes). Only between documents.
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const;
    // Reads the printer's page size and resolution again.
    void refreshPageGeometry();

protected:
    QPainter* activePainter() override;
    const QPaintDevice* metricsDevice() const override;
    bool supportsRasterOps() const override { return false; }
    bool snapsToPixels() const override { return false; }

private:
    QPrinter& printer_;
    QPainter painter_;
    int page_ = 1;
};

} // namespace common::ui
