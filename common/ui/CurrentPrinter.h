#pragma once
// The current printer of a program's run: the one QPrinter that every
// printout goes to, with the font the printouts use. Choosing a printer or a
// font anywhere in the program changes it for every later print; nothing of
// the choice is stored.

#include "common/DrawingSurface.h"

#include <memory>

class QPrinter;

namespace common::ui {

class CurrentPrinter
{
public:
    // Prints on `printer` (the dialog service's, so that its printer dialog
    // and the printouts share one printer); not owned, must outlive this.
    explicit CurrentPrinter(QPrinter& printer);
    // A printer of its own (the system's default printer).
    CurrentPrinter();
    ~CurrentPrinter();
    CurrentPrinter(const CurrentPrinter&) = delete;
    CurrentPrinter& operator=(const CurrentPrinter&) = delete;

    QPrinter& printer() { return *printer_; }

    // The printer's font: Arial, 10 points, until a font is chosen.
    common::FontSpec font{"Arial", 10};

private:
    std::unique_ptr<QPrinter> own_;
    QPrinter* printer_ = nullptr;
};

} // namespace common::ui
