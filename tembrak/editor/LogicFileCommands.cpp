#include "tembrak/editor/LogicFileCommands.h"

#include "common/FileIo.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/UtilLib.h"
#include "tembrak/editor/LogicEditing.h"
#include "tembrak/editor/TembrakStartUp.h"
#include "tembrak/logic/Krv710LogicFile.h"
#include "tembrak/logic/Krv710SignalDatabase.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicFileModel.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"

#include <algorithm>
#include <filesystem>

namespace tembrak::editor {

using namespace tembrak::logic;

namespace {

constexpr const char* kNewQuestion =
    "Changes to the programmable logic have not been saved.  Do you want to save the "
    "programmable logic to a file before continuing?";
constexpr const char* kOpenQuestion =
    "Changes to the programmable logic have not been saved.  Do you want to save the "
    "programmable logic to a file before you load a new file?";
constexpr const char* kExitQuestion =
    "Changes to the programmable logic have not been saved.  Do you want to save the "
    "programmable logic to a file before exiting?";

class Busy
{
public:
    explicit Busy(LogicFileView& view) : view_(view) { view_.setBusy(true); }
    ~Busy() { view_.setBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    LogicFileView& view_;
};

} // namespace

LogicFileCommands::LogicFileCommands(LogicState& state, common::DialogService& dialogs,
                                     common::RecentFilesHandler& recent, LogicFileView& view,
                                     std::function<std::tm()> now)
    : state_(state), dialogs_(dialogs), recent_(recent), view_(view), now_(std::move(now))
{
}

void LogicFileCommands::setCaptionAndFileLabel()
{
    view_.setCaption(mainWindowCaption(state_));
    view_.setFileLabel(fileLabelText(state_, now_()));
}

void LogicFileCommands::nameNewFile(const std::string& name)
{
    state_.LogicFileName = name;
    state_.LogicFilePath = common::Add_Backslash(state_.HomeDir) + name;
}

bool LogicFileCommands::askToSave(const std::string& question)
{
    if (!state_.LogicChanged)
        return true;
    const auto a = dialogs_.message(question, common::Buttons::YesNoCancel, common::Icon::None);
    if (a == common::Answer::Cancel)
        return false;
    // Cancel means cancel: a cancelled or failed save ends the command too.
    if (a == common::Answer::Yes)
        return Save_Logic_File(false);
    return true;
}

bool LogicFileCommands::confirmExit()
{
    if (!askToSave(kExitQuestion))
        return false;
    state_.LogicChanged = 0;
    return true;
}

// --- New logics --------------------------------------------------------------

void LogicFileCommands::mnuNewFileVer100_Click()
{
    newKrv720File(1.0f);
}

void LogicFileCommands::mnuNewFileVer230_Click()
{
    newKrv720File(kVersion230);
}

void LogicFileCommands::newKrv720File(float version)
{
    view_.closeCategoryWindows();
    if (!askToSave(kNewQuestion))
        return;
    state_.PlcVersion = version;
    Init_Logic_Signal_Labels(state_);
    Init_Logic_Categories(state_);
    // New_Krv720_File
    state_.PlcModel = plcmodel::Krv720;
    state_.NumberOfGroups = kMaxGroups;
    state_.SignalCount = 256;
    state_.FirstRelayOutput = 2;
    state_.LastRelayOutput = version < kVersion230 ? 9 : 13;
    Clear_Logic_Data(state_);
    view_.showLogic(state_.NumberOfGroups, true);
    state_.LogicChanged = 0;
    nameNewFile("New_File.pl");
    setCaptionAndFileLabel();
}

void LogicFileCommands::mnuFileNewKrv710_Click()
{
    view_.closeCategoryWindows();
    if (!askToSave(kNewQuestion))
        return;
    // The choice made in the dialog holds only once its database is read.
    const auto keptId = state_.Krv710SelectedVersionId;
    const auto keptVersion = state_.Krv710SelectedVersion;
    const auto keptOption = state_.Krv710SelectedOptionIndex;
    if (!view_.chooseKrv710Version())
        return;
    // The database is read into a copy: a database that cannot be read
    // leaves the logic on view as it was.
    LogicState next = state_;
    next.PlcModel = plcmodel::Krv710;
    next.LogicData.Groups = {};
    try {
        Busy busy(view_);
        Read_Krv710_Signal_Database(
            next, static_cast<float>(next.Krv710SelectedVersion),
            Get_Database_Index(next, next.Krv710SelectedVersionId, next.Krv710SelectedOptionIndex));
    } catch (const common::RuntimeException& e) {
        state_.Krv710SelectedVersionId = keptId;
        state_.Krv710SelectedVersion = keptVersion;
        state_.Krv710SelectedOptionIndex = keptOption;
        dialogs_.message(common::errorReportText(common::FileAction::Open, e.error()),
                         common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    Clear_Logic_Data(next);
    state_ = std::move(next);
    // A new KRV710 logic offers six groups at most, whatever its database says.
    view_.showLogic(std::min<int>(state_.NumberOfGroups, 6), true);
    state_.LogicChanged = 0;
    nameNewFile("New_File.ckv");
    setCaptionAndFileLabel();
}

// --- Opening -------------------------------------------------------------------

void LogicFileCommands::mnuOpenBin_Click()
{
    openLogic(std::nullopt, {});
}

void LogicFileCommands::mnuFileRecentFiles_Click(int index)
{
    openLogic(index, {});
}

void LogicFileCommands::openCommandLineFile(const std::string& path)
{
    openLogic(std::nullopt, path);
}

void LogicFileCommands::openLogic(std::optional<int> recentIndex,
                                  const std::string& commandLinePath)
{
    view_.closeCategoryWindows();
    if (!askToSave(kOpenQuestion))
        return;
    std::string path;
    int16_t model = plcmodel::Krv720;
    if (recentIndex) {
        if (*recentIndex < 0 || *recentIndex >= common::RecentFilesHandler::kListSize)
            return;
        const auto& e = recent_.RecentFiles[static_cast<std::size_t>(*recentIndex)];
        if (e.fileKind == 0)
            return;
        path = e.fullPath;
        model = e.fileKind;
    } else if (!commandLinePath.empty()) {
        path = commandLinePath;
        // No dialog was shown to choose the model: the extension tells.
        model = logicModelOfName(path).value_or(plcmodel::Krv720);
    } else {
        state_.HomeDir = common::Add_Backslash(state_.HomeDir);
        common::FileDialogRequest r;
        r.title = "Open Binary File";
        r.filter = "Krv720 PLC Files (*.pl)|*.pl";
        r.initialFolder = state_.HomeDir;
        r.fileName = "*.pl";
        r.defaultExtension = "pl";
        r.fileMustExist = true;
        r.pathMustExist = true;
        const auto chosen = dialogs_.openFile(r);
        if (!chosen)
            return;
        path = chosen->path;
    }

    // Read as what it holds: a KRV710 file typed into the .pl dialog was
    // taken for a .pl file, and the next Save wrote one over it. A file that
    // holds nothing is what its name says.
    if (const auto held = logicModelOfFile(path))
        model = *held;
    else if (const auto named = logicModelOfName(path))
        model = *named;

    bool ok = false;
    {
        Busy busy(view_);
        if (model == plcmodel::Krv720)
            ok = openPlLogicFile(path, state_, dialogs_);
        else
            ok = openKrv710LogicFile(path, state_, dialogs_);
    }
    // A refused file leaves the logic on view as it was, and the recent list
    // too: only a file that opened is entered (a recent entry is there already).
    if (!ok)
        return;
    if (!recentIndex)
        recent_.Add_To_Recent_Files(view_, path, kRecentSection, model);
    noteFileFolder(path);
    state_.LogicFileName = fileNameOf(path);
    if (state_.PlcModel == plcmodel::Krv720) {
        state_.FirstRelayOutput = 2;
        state_.LastRelayOutput = state_.PlcVersion < kVersion230 ? 9 : 13;
    }
    setCaptionAndFileLabel();
    view_.showLogic(state_.NumberOfGroups, false);
    state_.LogicChanged = 0;
}

// --- Saving --------------------------------------------------------------------

bool LogicFileCommands::mayReplace(const std::string& path)
{
    // A file that holds the other form, or is empty and named for it, is not
    // replaced without the user's word.
    auto held = logicModelOfFile(path);
    if (!held && common::fileExists(path))
        held = logicModelOfName(path);
    if (!held || *held == state_.PlcModel)
        return true;
    common::MessageRequest q;
    q.text = "The file " + path + " is not a " +
             (state_.PlcModel == plcmodel::Krv720 ? "Krv720 PLC file (*.pl)"
                                                  : "KRV710 PLC file (*.ckv)") +
             ".  Do you want to replace it with the programmable logic?";
    q.buttons = common::Buttons::YesNo;
    q.icon = common::Icon::Exclamation;
    q.defaultButton = 1;
    return dialogs_.message(q) == common::Answer::Yes;
}

std::string LogicFileCommands::saveFolder() const
{
    std::error_code ec;
    return lastFileFolder_.empty() ? std::filesystem::current_path(ec).string() : lastFileFolder_;
}

void LogicFileCommands::noteFileFolder(const std::string& path)
{
    lastFileFolder_ = Get_Path_Of_File(path);
}

void LogicFileCommands::cmdbtnSave_Click()
{
    // Save asks nothing before writing over its own file.
    if (!mayReplace(state_.LogicFilePath))
        return;
    Busy busy(view_);
    setCaptionAndFileLabel();
    if (saveLogicFile(state_.LogicFilePath, state_, dialogs_))
        noteFileFolder(state_.LogicFilePath);
}

void LogicFileCommands::mnuSaveBin_Click()
{
    Save_Logic_File(false);
}

bool LogicFileCommands::Save_Logic_File(bool beforePrinting)
{
    view_.closeCategoryWindows();
    state_.HomeDir = common::Add_Backslash(state_.HomeDir);
    const bool krv720 = state_.PlcModel == plcmodel::Krv720;
    common::FileDialogRequest r;
    r.title = beforePrinting ? "Save Binary File Prior to Printing" : "Save Binary File";
    r.filter = krv720 ? "Binary File (*.pl)|*.pl" : "KRV710 PLC File (*.ckv)|*.ckv";
    r.fileName = state_.LogicFileName;
    // Not the current folder alone: a file opened by a path typed into the
    // open dialog leaves it elsewhere, and a copy would be written there.
    r.initialFolder = saveFolder();
    r.defaultExtension = krv720 ? "pl" : "ckv";
    r.confirmOverwrite = true;
    r.pathMustExist = true;
    const auto chosen = dialogs_.saveFile(r);
    if (!chosen || !mayReplace(chosen->path))
        return false;
    Busy busy(view_);
    // The new name becomes the current one only once it holds the logic; the
    // writer takes the path as given and leaves the state alone on failure.
    if (!saveLogicFile(chosen->path, state_, dialogs_))
        return false;
    state_.LogicFilePath = chosen->path;
    state_.LogicFileName = fileNameOf(chosen->path);
    state_.LogicChanged = 0;
    noteFileFolder(state_.LogicFilePath);
    setCaptionAndFileLabel();
    recent_.Add_To_Recent_Files(view_, state_.LogicFilePath, kRecentSection, state_.PlcModel);
    return true;
}

} // namespace tembrak::editor
