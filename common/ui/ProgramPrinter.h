#pragma once
// The one printer of a program's run: the QPrinter every printout goes to and
// the selection the print dialogs make on it (device, font, orientation).
// Owned by the main window and handed to the print dialogs.

#include "common/DialogService.h"
#include "common/PrinterSelection.h"
#include "common/RuntimeError.h"
#include "common/ui/QtInstalledPrinters.h"

#include <memory>
#include <optional>
#include <string>

class QPrinter;

namespace common::ui {

class ProgramPrinter
{
public:
    // `printers` (not owned, must outlive this) lists the installed printers;
    // nullptr: the printing system's. offerPdfFile: the printer list ends
    // with the PDF file entry (common::kPdfFileEntry).
    explicit ProgramPrinter(const common::InstalledPrinters* printers = nullptr,
                            bool offerPdfFile = false);
    ~ProgramPrinter();
    ProgramPrinter(const ProgramPrinter&) = delete;
    ProgramPrinter& operator=(const ProgramPrinter&) = delete;

    common::PrinterSelection& selection() { return *selection_; }
    const common::PrinterSelection& selection() const { return *selection_; }

    // The printer as it stands, for printouts that set it up themselves. A
    // printer left stuck by a job that could not start is made anew first,
    // with its settings: the next job must not fail for the last one.
    QPrinter& printer();
    // The printer, set up from the selection (device or PDF file,
    // orientation, copies, paper and the set-up's other options) for the job
    // about to start. A job to a file gets a printer of its own: Qt's PDF
    // writer that a full disk cut short leaves every later file it writes
    // incomplete.
    QPrinter& printerForJob(bool toFile = false);

    // The selection's font for a job; while no print dialog has chosen one
    // (a printout made before any print dialog was shown) the font the print
    // dialogs would preselect: the same plain face in every program.
    common::FontSpec jobFont() const;

    // What a job to the PDF file entry proposes in its file question, and
    // the job's name (printJobName) that a print queue lists and a PDF file
    // carries as its title; empty: none.
    struct PdfFileProposal
    {
        std::string fileName; // empty: "Printout.pdf"
        std::string folder;
        std::string jobName;
    };

    // One print job's printer, as every print command of the programs starts
    // it: when nothing can print it says kNoPrinterMessage; when the PDF file
    // entry is the device it asks for the file (once per job: the file is
    // forgotten when the job ends), proposing the one the printer set-up
    // named, if any, else `proposal`; a printer whose queue takes no jobs now
    // says notAcceptingJobsMessage(). Otherwise it is the printer set up for
    // the job (printerForJob()).
    //
    // A printout to a file is drawn into a temporary file beside it; only
    // finish() puts it in place, so a job that fails or is never finished
    // leaves the old file as it was. A folder that takes no file (read-only,
    // full) runs no job: the disk-error message naming the file says so.
    //
    // A printout for a queue is drawn into a spool file of its own and sent
    // by finish() alone, after a last look that the queue still takes jobs:
    // a job that fails, is abandoned or never finished sends nothing.
    class Job
    {
    public:
        // Who tells a job that cannot start because its queue takes no jobs
        // or the file's folder refuses the file: the job itself, with the
        // messages above, or the caller, in a message of its own from
        // startFailure().
        enum class StartFailures { Told, CallerTells };

        Job(ProgramPrinter& program, common::DialogService& dialogs,
            const PdfFileProposal& proposal = {}, StartFailures failures = StartFailures::Told);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        // Null: no job runs (the message was shown or the question cancelled).
        QPrinter* printer() const { return printer_; }
        explicit operator bool() const { return printer_ != nullptr; }
        // No job because the user cancelled the question for the PDF file:
        // nothing failed.
        bool cancelled() const { return cancelled_; }
        // Why no job started, where the caller tells it: the run-time error,
        // its description naming the printer or the file; no source.
        const std::optional<common::RuntimeError>& startFailure() const { return startFailure_; }
        // What the job prints to, for a message naming it: the file of a
        // printout to a file, else the printer's name (empty: the system's
        // default, which has none).
        const std::string& printsTo() const { return printsTo_; }
        // The job writes a file (the PDF file entry or a file named in the
        // set-up), not a queue's printout.
        bool printsToFile() const { return !target_.empty(); }

        // Before the document ends: a queue that stopped taking jobs since
        // the job started would drop it without a word. Its error naming the
        // printer, where so.
        std::optional<common::RuntimeError> refusedSinceStart() const;
        // After the document ended well: a printout to a file is checked
        // whole and saved over the file through the atomic writer; one for a
        // queue is checked whole and sent, unless the queue stopped taking
        // jobs since the job started. False when that failed, which the
        // disk-error message naming the file, or the printer's refusal, has
        // told (or, where the caller tells failures, finishFailure() holds);
        // the old file stays, the queue gets nothing. The queue is asked for
        // the paper and options the printer holds as finish() runs, those of
        // the last page drawn: set the printer up for later jobs after it.
        bool finish();
        const std::optional<common::RuntimeError>& finishFailure() const { return finishFailure_; }
        // After a document that failed: a printout to a file (or a queue's
        // spool file) that its full disk cut short is told with the
        // disk-error message naming the file (once). True when so; the
        // caller's printer message is then not shown.
        bool toldFileCutShort();
        // The same for a caller that tells failures itself: the disk-full
        // error naming the file, when the file's disk cut the printout short.
        std::optional<common::RuntimeError> fileCutShort() const;

    private:
        bool sendSpooled();
        void releaseSpool();
        // A finish() failure, told or kept; diskFile: the file a disk error names.
        void fail(const common::RuntimeError& e, const std::string& diskFile);

        ProgramPrinter& program_;
        common::DialogService& dialogs_;
        QPrinter* printer_ = nullptr;
        bool askedFile_ = false;
        bool cancelled_ = false;
        StartFailures failures_;
        std::optional<common::RuntimeError> startFailure_;
        std::optional<common::RuntimeError> finishFailure_;
        std::string printsTo_;
        std::string setupFile_; // the set-up's file, which a later job proposes again
        std::string target_;    // the file a printout to a file replaces
        std::string temp_;      // where it is drawn until finish()
        bool madeTemp_ = false;
        std::string spool_; // where a printout for a queue is drawn until finish()
        bool toldCutShort_ = false;
    };

    // Setup: the dialog service's printer dialog on the current choice
    // (the printer or the PDF file, orientation, copies, paper and the other
    // options); its answer becomes the selection, which every later job
    // carries out: a file chosen there makes the PDF file entry the device
    // where it is offered. False when cancelled.
    bool setup(common::DialogService& dialogs, const std::string& title = {});

private:
    void renewIfStuck(bool always = false);

    QtInstalledPrinters system_;
    std::unique_ptr<common::PrinterSelection> selection_;
    std::unique_ptr<QPrinter> printer_;
};

// A print job's name: the program and the name of the file printed
// ("Quelvor32 - Sample.KRV"); without a file, the program's name alone.
std::string printJobName(const std::string& program, const std::string& filePath);

} // namespace common::ui
