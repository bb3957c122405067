#pragma once
// "Printer": Quelvor32's print window. The printer and font lists, Setup,
// the orientation, the parts to print (analog page, digital pages, notes
// page) and colour, and the print run. Made on first use and shown modally
// over the main window; Print hides it and keeps its choices for the next
// run, Cancel (or the close box) saves its place and removes it.

#include "common/ui/UnloadOnce.h"
#include "quelvor/export/PrintedPages.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace common::ui {
class PrinterFontLists;
}

namespace quelvor::exporting::ui {

class Form1 : public QDialog
{
    Q_OBJECT

public:
    // The main window (its printer, records, display state and dialog
    // service) must outlive the window.
    explicit Form1(const quelvor::session::ui::WindowContext& context);
    ~Form1() override;

    // Every activation: the printers listed again and the printer, font
    // style and orientation applied anew.
    void Form_Activate();
    void optPrintPortrait_Click();
    void optPrintLandscape_Click();
    // Setup: the dialog service's printer dialog; its orientation becomes
    // the printer's, the options stay.
    void Command1_Click();
    // Print: the ticked parts in their order, then the window hides. A
    // printer that fails is told and the window stays.
    void PrintAllCommand_Click();
    // Cancel: the window's place saved, the window removed.
    void Command3_Click();

    // What the pages read now, from the main window.
    PrintSources sources() const;
    PrintedPages& pages() { return pages_; }
    // Whether Cancel or the close box has removed the window.
    bool removed() const { return static_cast<bool>(unloaded_); }

    QLabel* lblPrinter = nullptr;
    QComboBox* cmbPrinterList = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cmbFontList = nullptr;
    QGroupBox* fraPrinterOrientation = nullptr;
    QRadioButton* optPrintPortrait = nullptr;
    QRadioButton* optPrintLandscape = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* PrintAnalogCB = nullptr;
    QCheckBox* PrintDigitalCB = nullptr;
    QCheckBox* PrintNoteTextCB = nullptr;
    QCheckBox* Color = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* PrintAllCommand = nullptr;
    QPushButton* Command3 = nullptr;
    common::ui::PrinterFontLists* printerLists = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape: as Cancel.
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();
    // The options' orientation to the printer, and the printer brought in
    // line with the choice, so that every printout of the run uses it.
    void applyOrientation();
    void applyChoice();
    bool runPrint(QPrinter& printer, const PrintParts& parts);

    quelvor::session::ui::WindowContext context_;
    PrintedPages pages_;
    common::ui::UnloadOnce unloaded_;
};

} // namespace quelvor::exporting::ui
