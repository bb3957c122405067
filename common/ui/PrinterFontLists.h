#pragma once
// The printer and font lists of a print dialog (cmbPrinterList, cmbFontList)
// bound to the program's printer selection. Every print dialog of the suite
// drives its two lists through this, so they follow the same steps.

#include "common/PrinterSelection.h"

#include <QObject>

class QComboBox;

namespace common::ui {

class PrinterFontLists : public QObject
{
    Q_OBJECT

public:
    // The lists are not owned; they and the selection must outlive this.
    PrinterFontLists(common::PrinterSelection& selection, QComboBox& printerList,
                     QComboBox& fontList, QObject* parent = nullptr);

    // The listing step of the dialog's activation: refills the printer list,
    // selects the current printer (which applies it and fills the font list)
    // and resets the font style. No printer installed: both lists stay empty.
    void listPrinters();
    // cmbPrinterList_Click: applies the printer of the selected entry.
    void cmbPrinterList_Click();
    // cmbFontList_Click: the selected entry becomes the printer's font name.
    void cmbFontList_Click();

private:
    common::PrinterSelection& selection_;
    QComboBox& printers_;
    QComboBox& fonts_;
};

} // namespace common::ui
