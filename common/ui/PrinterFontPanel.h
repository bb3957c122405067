#pragma once
// The printer and font part every print dialog of the suite shows: the
// "PRINTER:" and "FONT:" labels and their lists, each pair with one tip, the
// lists bound to the program's printer selection (PrinterFontLists). Each
// dialog places the controls itself and adds what it does after a choice.

#include <functional>

class QComboBox;
class QLabel;
class QWidget;

namespace common {
class PrinterSelection;
}

namespace common::ui {

class PrinterFontLists;

inline constexpr const char* kPrinterTip = "Select Printer from List.";
inline constexpr const char* kFontTip = "Select Font From List. Works only when printing Text.";

// What a dialog does after the lists have handled the user's choice of a
// printer or a font; empty: nothing more.
struct PrinterFontFollowUps
{
    std::function<void()> printerChosen = nullptr;
    std::function<void()> fontChosen = nullptr;
};

// The controls, children of the dialog, which owns them.
struct PrinterFontPanel
{
    QLabel* lblPrinter = nullptr;
    QComboBox* cmbPrinterList = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cmbFontList = nullptr;
    PrinterFontLists* lists = nullptr;
};

// Creates the controls in the order above, which is their place in the
// dialog's tab order after the children made before. The selection must
// outlive the dialog.
PrinterFontPanel makePrinterFontPanel(QWidget& dialog, common::PrinterSelection& selection,
                                      PrinterFontFollowUps followUps = {});

} // namespace common::ui
