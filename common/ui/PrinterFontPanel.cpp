/*
 * Builds the controls as children of the dialog, binds the two combo boxes to a PrinterFontLists
 * and attaches the dialog's follow-ups. The lists start empty; listPrinters() has to be called to
 * fill them.
 */
#include "common/ui/PrinterFontPanel.h"

#include "common/ui/PrinterFontLists.h"

#include <QComboBox>
#include <QLabel>

namespace common::ui {

PrinterFontPanel makePrinterFontPanel(QWidget& dialog, common::PrinterSelection& selection,
                                      PrinterFontFollowUps followUps)
{
    PrinterFontPanel p;
    p.lblPrinter = new QLabel("PRINTER:", &dialog);
    p.lblPrinter->setToolTip(kPrinterTip);
    p.cmbPrinterList = new QComboBox(&dialog);
    p.cmbPrinterList->setToolTip(kPrinterTip);
    p.lblFont = new QLabel("FONT:", &dialog);
    p.lblFont->setToolTip(kFontTip);
    p.cmbFontList = new QComboBox(&dialog);
    p.cmbFontList->setToolTip(kFontTip);
    p.lists = new PrinterFontLists(selection, *p.cmbPrinterList, *p.cmbFontList, &dialog);
    // Connected after the lists' own handlers, so they run after them.
    if (followUps.printerChosen)
        QObject::connect(p.cmbPrinterList, &QComboBox::activated, &dialog,
                         [f = std::move(followUps.printerChosen)] { f(); });
    // An empty function is not connected, since calling one would throw. The dialog as context
    // object ends the connection with it, so the follow-up may refer to the dialog.
    if (followUps.fontChosen)
        QObject::connect(p.cmbFontList, &QComboBox::activated, &dialog,
                         [f = std::move(followUps.fontChosen)] { f(); });
    return p;
}

} // namespace common::ui
