#include "common/ui/ProgramPrinter.h"

#include "common/FileIo.h"
#include "common/PathSplit.h"
#include "common/PdfFileCheck.h"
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
        // A queue that refuses jobs would drop this one without a word.
        const std::string device = selection.deviceName().empty()
                                       ? selection.installed().defaultPrinterName()
                                       : selection.deviceName();
        printsTo_ = device;
        if (!device.empty() && !selection.installed().acceptsJobs(device)) {
            if (failures == StartFailures::CallerTells) {
                startFailure_ = notAcceptingJobs(device);
                return;
            }
            dialogs.message(common::notAcceptingJobsMessage(device), common::Buttons::Ok,
                            common::Icon::Exclamation);
            return;
        }
        printer_ = &program.printerForJob();
        printer_->setDocName(toQString(proposal.jobName));
        return;
    }
    target_ = selection.outputFile();
    printsTo_ = target_;
    try {
        temp_ = common::makeTempFileBeside(target_, target_);
        madeTemp_ = true;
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
    printer.setDocName(toQString(proposal.jobName));
    printer_ = &printer;
}

ProgramPrinter::Job::~Job()
{
    if (!temp_.empty())
        common::removeFileIfExists(temp_);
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
    if (madeTemp_ && !temp_.empty() && diskFullUnder(temp_))
        return namingFile(common::runtimeError(common::err::DiskFull), target_);
    return std::nullopt;
}

bool ProgramPrinter::Job::toldFileCutShort()
{
    if (!toldCutShort_ && fileCutShort()) {
        toldCutShort_ = true;
        showSaveError(dialogs_, common::runtimeError(common::err::DiskFull, target_));
    }
    return toldCutShort_;
}

bool ProgramPrinter::Job::finish()
{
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
