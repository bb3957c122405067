#include "common/ui/ProgramPrinter.h"

#include "common/FileIo.h"
#include "common/PathSplit.h"
#include "common/PdfFileCheck.h"
#include "common/TextCodec.h"
#include "common/ui/PrinterChoiceQt.h"
#include "common/ui/TextQt.h"

#include <QPrinter>

#include <sys/statvfs.h>

#include <filesystem>
#include <optional>

namespace common::ui {

ProgramPrinter::ProgramPrinter(const common::InstalledPrinters* printers, bool offerPdfFile)
    : selection_(
          std::make_unique<common::PrinterSelection>(printers ? *printers : system_, offerPdfFile)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

ProgramPrinter::~ProgramPrinter() = default;

QPrinter& ProgramPrinter::printer()
{
    renewIfStuck();
    return *printer_;
}

QPrinter& ProgramPrinter::printerForJob(bool toFile)
{
    renewIfStuck(toFile);
    applyPrinterChoice(*printer_, selection_->asChoice());
    return *printer_;
}

// A painter that could not begin leaves Qt's printer "active" with nothing
// painting on it, and such a printer refuses every later job and setting.
// One that a job is painting on is left alone.
void ProgramPrinter::renewIfStuck(bool always)
{
    const QPrinter& old = *printer_;
    if (old.paintingActive() || (!always && old.printerState() == QPrinter::Idle))
        return;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(old.outputFormat());
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setColorMode(old.colorMode());
    fresh->setFullPage(old.fullPage());
    fresh->setDocName(old.docName());
    printer_ = std::move(fresh);
}

common::FontSpec ProgramPrinter::jobFont() const
{
    common::FontSpec f = selection_->font();
    f.name = selection_->jobFontName();
    if (f.name.empty())
        f.name = "Arial";
    return f;
}

namespace {

void showSaveError(common::DialogService& dialogs, const common::RuntimeError& e)
{
    dialogs.message(common::errorReportText(common::FileAction::Save, e), common::Buttons::Ok,
                    common::Icon::Exclamation);
}

bool diskFullUnder(const std::string& file)
{
    struct statvfs fsInfo
    {
    };
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return ::statvfs(folder.empty() ? "." : folder.c_str(), &fsInfo) == 0 && fsInfo.f_bavail == 0;
}

// Qt's PDF writer mostly reports no failed write: a printout cut short is
// known by its missing end, most often for a full disk.
common::RuntimeError cutShortError(const std::string& target)
{
    return common::runtimeError(
        diskFullUnder(target) ? common::err::DiskFull : common::err::DeviceIoError, target);
}

common::RuntimeError notAcceptingJobs(const std::string& device)
{
    return common::RuntimeError{
        common::err::PrinterError, common::notAcceptingJobsMessage(device), {}};
}

// Where a printout for a queue is drawn: the system's temporary folder.
std::string spoolFileBase()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    return (folder / "printout").string();
}

// For a caller that tells the failure itself: the description names the
// file; the caller gives the source.
common::RuntimeError namingFile(const common::RuntimeError& e, const std::string& file)
{
    return common::RuntimeError{e.number, e.description + ": " + file, {}};
}

} // namespace

ProgramPrinter::Job::Job(ProgramPrinter& program, common::DialogService& dialogs,
                         const PdfFileProposal& proposal, StartFailures failures)
    : program_(program), dialogs_(dialogs), failures_(failures)
{
    auto& selection = program.selection();
    if (!selection.canPrint()) {
        dialogs.message(common::kNoPrinterMessage, common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    if (selection.printsToPdfEntry()) {
        common::FileDialogRequest request;
        request.title = "Print to PDF File";
        request.filter = "PDF File (*.pdf)|*.pdf|All Files (*.*)|*.*";
        request.fileName =
            proposal.fileName.empty() ? std::string("Printout.pdf") : proposal.fileName;
        request.initialFolder = proposal.folder;
        // The file named in the printer set-up is the user's own proposal.
        setupFile_ = selection.outputFile();
        if (!setupFile_.empty()) {
            request.fileName = common::lastPathComponent(setupFile_);
            request.initialFolder = std::filesystem::path(setupFile_).parent_path().string();
        }
        request.defaultExtension = "pdf";
        request.confirmOverwrite = true;
        request.pathMustExist = true;
        const auto answer = dialogs.saveFile(request);
        if (!answer) {
            cancelled_ = true;
            return;
        }
        selection.setOutputFile(answer->path);
        askedFile_ = true;
    }
    if (selection.outputFile().empty()) {
        const auto& installed = selection.installed();
        const std::string device = selection.deviceName().empty() ? installed.defaultPrinterName()
                                                                  : selection.deviceName();
        // Neither a printer chosen nor a default: there is no queue to print on.
        if (device.empty()) {
            dialogs.message(common::kNoPrinterMessage, common::Buttons::Ok,
                            common::Icon::Exclamation);
            return;
        }
        printsTo_ = device;
        // A queue that refuses jobs would drop this one without a word.
        if (!installed.acceptsJobs(device)) {
            if (failures == StartFailures::CallerTells) {
                startFailure_ = notAcceptingJobs(device);
                return;
            }
            dialogs.message(common::notAcceptingJobsMessage(device), common::Buttons::Ok,
                            common::Icon::Exclamation);
            return;
        }
        // Qt's printer sends what it drew as its painter ends, abandoned or
        // not: the printout is drawn into a file of the job's own instead,
        // which only finish() sends.
        if (installed.sendsPrintouts()) {
            const std::string base = spoolFileBase();
            try {
                spool_ = common::makeTempFileBeside(base, base);
            } catch (const common::RuntimeException& e) {
                if (failures == StartFailures::CallerTells) {
                    startFailure_ = namingFile(e.error(), base);
                    return;
                }
                showSaveError(dialogs, e.error());
                return;
            }
        }
        QPrinter& printer = program.printerForJob(true);
        // The queue lists the job by its name as text, as the title bar reads.
        printer.setDocName(toReadableQString(proposal.jobName));
        // Not named .pdf: the printer stays the queue's own, with its paper
        // and margins, and writes the PDF it would have sent into the file.
        if (!spool_.empty())
            printer.setOutputFileName(toQString(spool_));
        printer_ = &printer;
        return;
    }
    target_ = selection.outputFile();
    printsTo_ = target_;
    try {
        temp_ = common::makeTempFileBeside(target_, target_);
        madeTemp_ = true;
        // Qt names the file it writes by text, which cannot hold a path that
        // is no UTF-8 ("caf\xE9.pdf"): such a printout is drawn in the
        // temporary folder instead, and finish() saves it as the file all
        // the same.
        if (!common::isValidUtf8(temp_)) {
            common::removeFileIfExists(temp_);
            temp_.clear();
            const std::string base = spoolFileBase();
            temp_ = common::makeTempFileBeside(base, target_);
        }
    } catch (const common::RuntimeException& e) {
        // A caller that tells the failure itself learns which file failed,
        // also in a folder gone since it was chosen.
        if (failures == StartFailures::CallerTells) {
            startFailure_ = namingFile(e.error(), target_);
            return;
        }
        // A folder that refuses the file (read-only, full) is told as any
        // save there is, and the job does not start.
        if (e.error().number != common::err::PathNotFound) {
            showSaveError(dialogs, e.error());
            return;
        }
        // A folder gone since it was chosen: the printer cannot start the
        // document there either, and the job says so as any printer that
        // cannot start.
        temp_ = target_ + ".XXXXXX";
    }
    QPrinter& printer = program.printerForJob(true);
    printer.setOutputFileName(toQString(temp_));
    printer.setDocName(toReadableQString(proposal.jobName));
    printer_ = &printer;
}

ProgramPrinter::Job::~Job()
{
    if (!temp_.empty())
        common::removeFileIfExists(temp_);
    releaseSpool();
    // Each job asks anew: no later printout writes over this one's file.
    if (askedFile_)
        program_.selection().setOutputFile(setupFile_);
}

std::optional<common::RuntimeError> ProgramPrinter::Job::refusedSinceStart() const
{
    if (printer_ == nullptr || !target_.empty() || printsTo_.empty() ||
        program_.selection().installed().acceptsJobs(printsTo_))
        return std::nullopt;
    return notAcceptingJobs(printsTo_);
}

std::optional<common::RuntimeError> ProgramPrinter::Job::fileCutShort() const
{
    if (madeTemp_ && !temp_.empty() && (diskFullUnder(target_) || diskFullUnder(temp_)))
        return namingFile(common::runtimeError(common::err::DiskFull), target_);
    // A printout for a queue whose spool file's disk filled is cut short too.
    if (!spool_.empty() && diskFullUnder(spool_))
        return namingFile(common::runtimeError(common::err::DiskFull), spool_);
    return std::nullopt;
}

bool ProgramPrinter::Job::toldFileCutShort()
{
    if (!toldCutShort_ && fileCutShort()) {
        toldCutShort_ = true;
        showSaveError(dialogs_, common::runtimeError(common::err::DiskFull,
                                                     spool_.empty() ? target_ : spool_));
    }
    return toldCutShort_;
}

bool ProgramPrinter::Job::finish()
{
    if (!spool_.empty())
        return sendSpooled();
    if (temp_.empty())
        return printer_ != nullptr;
    std::optional<common::RuntimeError> failure;
    try {
        const std::string bytes = common::readFileText(temp_, target_);
        if (common::isCompletePdf(bytes))
            common::writeFileAtomically(target_, bytes, target_);
        else
            failure = cutShortError(target_);
    } catch (const common::RuntimeException& e) {
        failure = e.error();
    }
    common::removeFileIfExists(temp_);
    temp_.clear();
    if (failure && failures_ == StartFailures::CallerTells)
        finishFailure_ = namingFile(*failure, target_);
    else if (failure)
        showSaveError(dialogs_, *failure);
    return !failure;
}

bool ProgramPrinter::Job::sendSpooled()
{
    std::optional<common::RuntimeError> failure;
    bool diskError = false;
    try {
        if (!common::isCompletePdf(common::readFileText(spool_, spool_))) {
            failure = cutShortError(spool_);
            diskError = true;
        }
    } catch (const common::RuntimeException& e) {
        failure = e.error();
        diskError = true;
    }
    if (!failure)
        failure = refusedSinceStart();
    if (!failure) {
        common::QueuedPrintout printout;
        printout.printer = printsTo_;
        printout.file = spool_;
        printout.title = fromQString(printer_->docName());
        printout.options = queueOptionsOf(*printer_);
        if (!program_.selection().installed().sendPrintout(printout))
            failure = notAcceptingJobs(printsTo_);
    }
    const std::string spooled = spool_;
    releaseSpool();
    if (failure)
        fail(*failure, diskError ? spooled : std::string());
    return !failure;
}

void ProgramPrinter::Job::releaseSpool()
{
    if (spool_.empty())
        return;
    common::removeFileIfExists(spool_);
    // Later printouts that set the printer up themselves print to the queue,
    // not into this job's file.
    QPrinter* printer = program_.printer_.get();
    if (printer == printer_ && !printer->paintingActive() &&
        printer->outputFileName() == toQString(spool_))
        printer->setOutputFileName(QString());
    spool_.clear();
}

void ProgramPrinter::Job::fail(const common::RuntimeError& e, const std::string& diskFile)
{
    const bool diskError = !diskFile.empty();
    if (failures_ == StartFailures::CallerTells)
        finishFailure_ = diskError ? namingFile(e, diskFile) : e;
    else if (diskError)
        showSaveError(dialogs_, e);
    else
        dialogs_.message(e.description, common::Buttons::Ok, common::Icon::Exclamation);
}

bool ProgramPrinter::setup(common::DialogService& dialogs, const std::string& title)
{
    common::PrinterRequest r;
    r.title = title;
    // The dialog opens on where printouts go now.
    r.toFile = selection_->printsToPdfEntry() || !selection_->outputFile().empty();
    r.outputFile = selection_->outputFile();
    if (!r.toFile)
        r.printerName = selection_->deviceName();
    r.orientation = selection_->orientation();
    r.copies = selection_->copies();
    r.options = selection_->options();
    const common::PrintOptions file = selection_->optionsFor(common::kPdfFileEntry);
    r.filePaper = file.paper;
    r.fileMargins = file.margins;
    const auto choice = dialogs.choosePrinter(r);
    if (!choice)
        return false;
    selection_->takeSetupChoice(*choice);
    return true;
}

std::string printJobName(const std::string& program, const std::string& filePath)
{
    const std::string file = common::lastPathComponent(filePath);
    return file.empty() ? program : program + " - " + file;
}

} // namespace common::ui
