// The printer and font part of the print dialogs: its controls in their tab
// order with their texts, and a dialog's follow-ups seeing the lists' own
// handling of a choice already done.

#include "common/ui/PrinterFontPanel.h"
#include "common/PrinterSelection.h"
#include "common/ui/PrinterFontLists.h"

#include "support/FakeInstalledPrinters.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using common::ui::makePrinterFontPanel;

namespace {

struct PrinterFontPanelTest : ::testing::Test
{
    // The body fills installed only after selection has been built from it, so the tests rely on
    // selection reading the printers when asked, not at its construction.
    PrinterFontPanelTest()
    {
        installed.printers = {{"Laser", {"Arial", "Tahoma"}}, {"Plotter", {"Courier New"}}};
        installed.defaultName = "Laser";
    }
    testsupport::FakeInstalledPrinters installed;
    common::PrinterSelection selection{installed};
    QDialog dialog;
};

} // namespace

TEST_F(PrinterFontPanelTest, ControlsComeInTabOrderWithTheirTexts)
{
    const auto p = makePrinterFontPanel(dialog, selection);
    EXPECT_EQ(p.lblPrinter->text(), "PRINTER:");
    EXPECT_EQ(p.lblFont->text(), "FONT:");
    for (QWidget* w :
         {static_cast<QWidget*>(p.lblPrinter), static_cast<QWidget*>(p.cmbPrinterList)})
        EXPECT_EQ(w->toolTip(), "Select Printer from List.");
    for (QWidget* w : {static_cast<QWidget*>(p.lblFont), static_cast<QWidget*>(p.cmbFontList)})
        EXPECT_EQ(w->toolTip(), "Select Font From List. Works only when printing Text.");
    // Qt's default tab order is the order of creation, and findChildren lists a parent's children
    // in that order, so one comparison covers the order and shows that the dialog got no other
    // widget.
    EXPECT_EQ(dialog.findChildren<QWidget*>(),
              (QList<QWidget*>{p.lblPrinter, p.cmbPrinterList, p.lblFont, p.cmbFontList}));
}

TEST_F(PrinterFontPanelTest, FollowUpsRunAfterTheListsHandledTheChoice)
{
    std::vector<std::string> seen;
    // Declared before the panel is made because printerChosen captures p by reference and reads
    // its font list, which is there once the assignment is done.
    common::ui::PrinterFontPanel p;
    p = makePrinterFontPanel(
        dialog, selection,
        {.printerChosen =
             [&] {
                 seen.push_back("printer " + selection.deviceName() + ", fonts " +
                                p.cmbFontList->itemText(0).toStdString());
             },
         .fontChosen = [&] { seen.push_back("font " + selection.font().name); }});
    p.lists->listPrinters();
    EXPECT_TRUE(seen.empty()) << "a listing is no choice of the user";

    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it itself. Plotter's only font is Courier New; a follow-up run too early would
    // still report Laser.
    p.cmbPrinterList->setCurrentIndex(1);
    emit p.cmbPrinterList->activated(1);
    p.cmbFontList->setCurrentIndex(0);
    emit p.cmbFontList->activated(0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"printer Plotter, fonts Courier New", "font Courier New"}));
}
