/*
 * Keeps two combo boxes in step with a PrinterSelection. Choosing a printer returns its fonts,
 * which refill the font list, and the font selected there is then passed back as the choice.
 * Filling from code runs through the same handlers by direct calls.
 */
#include "common/ui/PrinterFontLists.h"

#include "common/ui/TextQt.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace common::ui {

PrinterFontLists::PrinterFontLists(common::PrinterSelection& selection, QComboBox& printerList,
                                   QComboBox& fontList, QObject* parent)
    : QObject(parent), selection_(selection), printers_(printerList), fonts_(fontList)
{
    // A choice of the user; choices made from code call the handlers themselves.
    connect(&printers_, &QComboBox::activated, this, [this] { cmbPrinterList_Click(); });
    connect(&fonts_, &QComboBox::activated, this, [this] { cmbFontList_Click(); });
}

void PrinterFontLists::listPrinters()
{
    const auto listing = selection_.listPrinters();
    {
        // Refilling changes the current index, so listeners to the box's signals are kept quiet
        // until the list is complete.
        QSignalBlocker block(&printers_);
        printers_.clear();
        for (const auto& n : listing.names)
            printers_.addItem(toQString(n));
        // Needed even for -1: a combo box selects its first added entry by itself, and -1 undoes
        // that.
        printers_.setCurrentIndex(listing.selected);
    }
    if (listing.selected >= 0)
        cmbPrinterList_Click();
    selection_.resetFontStyle();
}

void PrinterFontLists::cmbPrinterList_Click()
{
    if (printers_.currentIndex() < 0)
        return;
    const auto fonts = selection_.choosePrinter(fromQString(printers_.currentText()));
    {
        QSignalBlocker block(&fonts_);
        fonts_.clear();
        for (const auto& n : fonts.names)
            fonts_.addItem(toQString(n));
        fonts_.setCurrentIndex(fonts.selected);
    }
    // With no font selected, nothing is chosen, but the style is still reset.
    if (fonts.selected >= 0)
        cmbFontList_Click();
    selection_.resetFontStyle();
}

void PrinterFontLists::cmbFontList_Click()
{
    if (fonts_.currentIndex() >= 0)
        selection_.chooseFont(fromQString(fonts_.currentText()));
}

} // namespace common::ui
