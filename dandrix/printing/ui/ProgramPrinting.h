#pragma once
// A printout of the settings editor sent to the program's printer as one job,
// started the one way every print command starts it (ProgramPrinter::Job):
// an installed printer, or the PDF file entry, which asks for its file.

#include "common/DialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/printing/PrintLayout.h"

#include <string>

namespace dandrix::printing::ui {

// The message after a printout that failed on the printer.
inline constexpr const char* kPrinterFailedMessage =
    "The printer reported an error.  The report was not printed.";

// What a print to the PDF file entry proposes for a printout of the settings
// file at `path`: its name up to the last dot followed by `suffix` and ".pdf",
// in its folder. No name: the job's own proposal. The job is named after the
// file.
common::ui::ProgramPrinter::PdfFileProposal pdfFileProposal(const std::string& path,
                                                            const std::string& suffix = {});

// Lays the document out in the room of the job's font and prints it in the
// selected font and orientation. An empty document prints nothing and starts
// no job. No printer to print on: the job's message; a cancelled file
// question: nothing; a printer failure: the job is abandoned and the user
// told. True only when the document was printed whole (or there was nothing
// to print).
bool printDocument(common::ui::ProgramPrinter& printer, const PrintDocument& document,
                   common::DialogService& dialogs,
                   const common::ui::ProgramPrinter::PdfFileProposal& proposal = {});

} // namespace dandrix::printing::ui
