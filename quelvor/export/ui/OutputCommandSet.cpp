#include "quelvor/export/ui/OutputCommandSet.h"

#include "quelvor/record/RecordModel.h"

#include "common/DialogService.h"
#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "quelvor/export/ComtradeWriter.h"
#include "quelvor/export/KrvExport.h"
#include "quelvor/export/OscExport.h"
#include "quelvor/export/TextExport.h"
#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/formCOMTRADEScale.h"

#include <filesystem>
#include <new>
#include <optional>

namespace quelvor::exporting::ui {

namespace {
// The save dialog asks only about the name it gives back; a file written
// under another name (".DAT" added, an extension in another case) would be
// replaced unasked. Asks about it as the dialog would; false on No.
bool mayReplace(common::DialogService& dialogs, const std::string& title,
                const std::string& written, const std::string& asked)
{
    std::error_code ec;
    if (!common::fileExists(written) ||
        std::filesystem::equivalent(common::nativePath(written), common::nativePath(asked), ec))
        return true;
    common::MessageRequest question;
    question.text = written + " already exists.\r\nDo you want to replace it?";
    question.buttons = common::Buttons::YesNo;
    question.icon = common::Icon::Exclamation;
    question.title = title;
    question.defaultButton = 1; // No, as the dialog's own question
    return dialogs.message(question) == common::Answer::Yes;
}
} // namespace

OutputCommandSet::OutputCommandSet(const quelvor::session::ui::WindowContext& context)
    : QObject(&context.owner), context_(context)
{
}

OutputCommandSet::~OutputCommandSet() = default;

formCOMTRADEScale* OutputCommandSet::scaleDialog() const
{
    return scaleDialog_.data();
}

Form1& OutputCommandSet::printWindow()
{
    // A window that Cancel removed is on its way out: a new one takes over.
    if (!printWindow_ || printWindow_->removed())
        printWindow_ = new Form1(context_);
    return *printWindow_;
}

void OutputCommandSet::showPrintWindow()
{
    printWindow().exec();
}

bool OutputCommandSet::requireOpenRecord()
{
    if (context_.session.records().FileIsOpen != 0)
        return true;
    context_.session.dialogs().message("You must open a data file first.", common::Buttons::Ok,
                                       common::Icon::Exclamation);
    return false;
}

bool OutputCommandSet::runExport(const std::function<void()>& write)
{
    context_.main.setBusy(true);
    std::optional<common::RuntimeError> failure;
    try {
        write();
    } catch (const common::RuntimeException& e) {
        failure = e.error();
        // The shared routines of common/ cannot know the program.
        if (failure->source.empty())
            failure->source = "Quelvor32";
    } catch (const std::bad_alloc&) {
        failure = common::runtimeError(7, "Quelvor32"); // out of memory
    }
    context_.main.setBusy(false);
    if (failure)
        context_.session.dialogs().message(
            common::errorReportText(common::FileAction::Save, *failure), common::Buttons::Ok,
            common::Icon::Exclamation);
    return !failure;
}

void OutputCommandSet::saveComtrade(quelvor::display::ComtradeFormat format)
{
    if (!requireOpenRecord())
        return;
    ComtradeExportFormat = static_cast<ComtradeForm>(format);
    if (!scaleDialog_)
        scaleDialog_ = new formCOMTRADEScale(context_, [this](int32_t mn, int32_t mx) {
            ComtradeScaleMin = mn;
            ComtradeScaleMax = mx;
            Save_COMTRADE_File();
        });
    scaleDialog_->show();
    scaleDialog_->raise();
    scaleDialog_->activateWindow();
}

void OutputCommandSet::Save_COMTRADE_File()
{
    static constexpr const char* kDataTitles[4] = {
        "Save COMTRADE 1998 Binary Data File", "Save COMTRADE 1998 ASCII Data File",
        "Save COMTRADE 1991 Binary Data File", "Save COMTRADE 1991 ASCII Data File"};
    const ComtradeForm form = ComtradeExportFormat;
    const auto& state = context_.session.records();

    // What the record allows is settled before the user names any file: a
    // value that does not fit the range is said before the first dialog.
    std::array<bool, 12> selected{};
    for (size_t c = 0; c < selected.size(); ++c)
        selected[c] = context_.session.setupChoices().ticked(static_cast<int>(c));
    std::optional<ComtradePlan> plan;
    if (!runExport([&] {
            plan = planComtradeExport(state, selected, {ComtradeScaleMin, ComtradeScaleMax}, form);
            checkComtradeCounts(state, *plan, form);
        }))
        return;

    common::FileDialogRequest ask;
    ask.title = kDataTitles[static_cast<int>(form)];
    ask.fileName = quelvor::record::referenceFileStem(state).baseName + ".DAT";
    ask.filter = "Binary data Files (*.dat)|*.dat|All Files (*.*)|*.*";
    ask.filterIndex = 1;
    ask.confirmOverwrite = true;
    ask.pathMustExist = true;
    const auto data = context_.session.dialogs().saveFile(ask);
    if (!data)
        return;
    const ComtradeTargets targets = comtradeTargets(comtradeBasePath(data->path));
    if (!mayReplace(context_.session.dialogs(), ask.title, targets.dataPath, data->path))
        return;

    // Both files are asked for before either is written. The configuration
    // file lies beside the data file under its base name: the dialog
    // proposes that file, so that its question about replacing it is about
    // the file that will be written, and confirms the step.
    ask.title = is1998(form) ? "Save COMTRADE 1998 Configuration File"
                             : "Save COMTRADE 1991 Configuration File";
    ask.fileName = targets.configPath;
    ask.filter = "Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*";
    const auto config = context_.session.dialogs().saveFile(ask);
    if (!config ||
        !mayReplace(context_.session.dialogs(), ask.title, targets.configPath, config->path))
        return;

    runExport([&] { Save_COMTRADE_Files(state, *plan, form, targets); });
}

std::optional<std::string> OutputCommandSet::askExportPath(const std::string& title,
                                                           const std::string& extension,
                                                           const std::string& filter)
{
    common::FileDialogRequest ask;
    ask.title = title;
    ask.fileName =
        quelvor::record::referenceFileStem(context_.session.records()).baseName + "." + extension;
    ask.defaultExtension = common::toLowerAscii(extension);
    ask.filter = filter;
    ask.filterIndex = 1;
    ask.confirmOverwrite = true;
    ask.pathMustExist = true;
    const auto chosen = context_.session.dialogs().saveFile(ask);
    if (!chosen)
        return std::nullopt;
    return chosen->path;
}

void OutputCommandSet::saveText()
{
    if (!requireOpenRecord())
        return;
    const auto path = askExportPath("Save Analog Data To Text File", "Txt",
                                    "ASCII data Files (*.txt)|*.txt|All Files (*.*)|*.*");
    if (!path)
        return;
    ExportFilePath = *path;
    runExport([&] { Write_Text_File(*path, context_.session.records()); });
}

void OutputCommandSet::saveOsc()
{
    if (!requireOpenRecord())
        return;
    const auto path =
        askExportPath("Save Oscillograph Data File", "OSC", "ASCII data Files (*.osc)|*.osc");
    if (!path)
        return;
    runExport([&] {
        Write_Osc_File(*path, context_.session.records(), context_.session.activeFileIndex());
    });
}

void OutputCommandSet::saveKrv()
{
    if (!requireOpenRecord())
        return;
    const auto path =
        askExportPath("Save Data in Binary Format", "KRV", "Binary data Files (*.krv)|*.krv");
    if (!path)
        return;
    ExportFilePath = *path;
    runExport([&] {
        Write_KRV_File(*path, context_.session.records(), context_.session.activeFileIndex());
    });
}

} // namespace quelvor::exporting::ui
