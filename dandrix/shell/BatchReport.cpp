#include "dandrix/shell/BatchReport.h"

#include "common/FileIo.h"
#include "common/PathSplit.h"
#include "common/UtilLib.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/shell/DandrixState.h"
#include "dandrix/shell/FileCommands.h"

#include <filesystem>

namespace dandrix::shell {

bool isUsableBatchFile(const std::string& path)
{
    return !path.empty() && common::fileExists(common::nativePath(path));
}

int runBatchReport(const std::string& path, common::BatchDialogService& dialogs)
{
    if (!isUsableBatchFile(path))
        return kBatchNoFile;

    DandrixState state(dialogs);
    state.BatchReportMode = -1;
    model::ParameterModel& m = state.model;
    m.CurrentSlot = 1;
    m.RelayModelFlag = 1;
    model::SettingsSlot& slot = m.current();
    slot.fullName = path;
    slot.displayName = common::lastPathComponent(path);

    // No settings file is larger than this: anything else is not one, and is
    // not read whole into memory.
    constexpr std::uintmax_t kLargestSettingsFile = 64 * 1024;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(common::nativePath(path), sizeError);
    if (sizeError || size > kLargestSettingsFile)
        return kBatchNotRead;
    std::vector<uint8_t> bytes;
    try {
        bytes = common::readFileBytes(common::nativePath(path), "OpenDownLoadFile");
    } catch (const common::RuntimeException&) {
        return kBatchNotRead;
    }
    // A file that cannot be read gives no report at all: a report of a new
    // default file would hand Quelvor32 names and line data the relay never had.
    if (openSettingsFile(m, state.file, bytes, m.CurrentSlot, dialogs).status !=
        model::SettingsReadStatus::Read)
        return kBatchNotRead;

    state.checking.clearCorrections();
    state.checker.Check_All_Param_Values();

    editing::PrintChoices choices = editing::initialPrintChoices(m);
    editing::MarkForPrinting(m, choices);
    editing::SettingsReport report(m, choices, editing::krv720Contacts(m.current().version));
    // The report goes beside the file, whole or not at all: a failed one
    // leaves the report before it as it was, and the exit code tells Quelvor32
    // not to read it. The report's own result decides, not the boxes shown:
    // a box that only informs must not cost a good report.
    if (report.Print_TextFile_To_A_File(false, true, true))
        return kBatchReportWritten;
    return kBatchReportFailed;
}

} // namespace dandrix::shell
