#include "dandrix/shell/FileCommands.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/NumberFormat.h"
#include "common/PathSplit.h"
#include "common/PlcFileRecord.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/WebPage.h"
#include "dandrix/checking/SettingsListing.h"
#include "dandrix/editing/ShowRules.h"
#include "dandrix/model/MapClears.h"
#include "dandrix/model/SettingsVersion.h"
#include "dandrix/shell/CommandLine.h"
#include "dandrix/shell/Krv710Conversion.h"
#include "dandrix/shell/Krv710SettingsFile.h"

#include <algorithm>
#include <filesystem>

namespace dandrix::shell {

namespace {
constexpr const char* kKrv720Title = "KRV720 Settings Editor-Advisor";
constexpr const char* kKrv710Title = "KRV710 Settings Editor-Advisor";
constexpr const char* kSaveQuestion = "Do you want to save the current file?";
constexpr const char* kNewFileName = "New_File.bin";
constexpr const char* kOpenFilter =
    "KRV720 Files (*.bin)|*.bin|KRV710 Download Files (*.DAT)|*.DAT";

// What the open and save commands keep of a slot to put back when a read fails.
struct SlotSnapshot
{
    std::string fullName;
    std::string displayName;
    std::array<std::string, model::kTableSize> settingComments;
    std::array<std::string, model::kGroupIndexCount> groupComments;
    std::string commentsSavedIn;
    std::string commentsToldUnsaved;
    checking::HelpTextTable help;
};

// The name a KRV710 slot's upload file is proposed under: its own name when
// the slot holds an upload file, else the file's name with the upload
// file's extension.
std::string uploadFileName(const std::string& name)
{
    const common::PathSplit parts = common::splitPath(name);
    if (parts.hasDot && common::equalsIgnoreCase(parts.afterLastDot, "SKV"))
        return name;
    return parts.nameToLastDot + ".SKV";
}

} // namespace

std::string slotWord(int16_t slot)
{
    return slot == 1 ? "Primary" : "Secondary";
}

model::SettingsReadResult openSettingsFile(model::ParameterModel& model,
                                           model::SettingsFileState& state,
                                           std::span<const uint8_t> bytes, int16_t slot,
                                           common::DialogService& dialogs)
{
    model::SettingsReadResult read = model::readSettingsFile(model, state, bytes, slot);
    if (read.status == model::SettingsReadStatus::Undecided) {
        model::SettingsReadAnswers answers;
        answers.takeFileCurrentType = dialogs.message(read.question) == common::Answer::Yes;
        read = model::readSettingsFile(model, state, bytes, slot, answers);
    }
    for (const common::MessageRequest& message : read.messages)
        dialogs.message(message);
    return read;
}

FileCommands::FileCommands(DandrixState& state, common::UtilLib& config,
                           common::RecentFilesHandler& recent, ShellView& view,
                           ShellWindows& windows)
    : state_(state), config_(config), recent_(recent), view_(view), windows_(windows)
{
}

// --- Start-up and closing ---------------------------------------------------

void FileCommands::Form_Initialize(float programVersion, int revision)
{
    model::ParameterModel& m = model();
    m.CurrentSlot = 1;
    state_.comments.CommentsInSettingsFolder = -1;
    SeaProgramVersion = programVersion;
    m.GroupCount = 8;
    model::SettingsSlot& primary = m.slot(1);
    primary.displayName = "None Selected";
    state_.checking.TextParseGroup = 0;
    state_.checking.CurrentGroup = 0;

    const std::string programFolder = common::programFolder();
    std::error_code ec;
    std::filesystem::current_path(programFolder, ec);
    const StartUpConfiguration start =
        checkStartUpConfiguration(config_, programVersion, revision, programFolder);
    SeaHomeDirectory = start.SeaHomeDirectory;
    primary.oneAmpFlag = start.oneAmp ? -1 : 0;
    primary.fiftyHzFlag = start.fiftyHz ? -1 : 0;
    state_.file.LineFrequency = start.fiftyHz ? 50 : 60;
    primary.version = start.settingsVersion;
    primary.targetVersion = start.settingsVersion;

    menus.mnuEditSettings[2].enabled = false;
    menus.mnuEditorAdvisorCompare.enabled = false;
    recent_.Load_Recent_Files(kRecentSection);
    recent_.Update_Recent_Files_Menu(view_);
    menus.mnuSavePLG.visible = primary.version < 2.3f;
    view_.showMenus(menus);
    readKrv710VersionTable();
}

void FileCommands::Form_Load()
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    s.modifiedFlag = 0;
    state_.file.InputMapCount = s.version <= 1.26f ? 15 : 16;
    m.OutputMapCount = s.version < 2.3f ? 15 : 23;
    menus.Editor.enabled = false;
    m.RelayModelFlag = 1;
    menus.mnuFileChangeVerTo.visible = false;
    menus.FileSave.enabled = false;
    menus.FileSaveAs.enabled = false;
    menus.mnuSaveAsOldVersion.enabled = false;
    menus.mnuSaveUploadFile.enabled = false;
    menus.mnuSavePLG.enabled = s.version < 2.3f;
    menus.FilePrint.enabled = false;
    view_.showMenus(menus);
}

void FileCommands::processCommandLine(const std::string& commandLine,
                                      const std::string& startFolder)
{
    // "Quelvor" without a file to report on: the program goes on as after a
    // start without a command line.
    if (isBatchForm(commandLine))
        return;
    const std::vector<std::string> tokens = fileFormPaths(commandLine, startFolder);
    // Files named on the command line are KRV720 settings files.
    model().RelayModelFlag = 1;
    // Two slots: a third file is not opened.
    for (std::size_t k = 0; k < tokens.size() && k < 2; ++k) {
        const std::string& token = tokens[k];
        if (token.empty() || !common::fileExists(common::nativePath(token)))
            continue;
        model().CurrentSlot = static_cast<int16_t>(k + 1);
        OpenDownLoadFile(false, token, common::lastPathComponent(token), 1, true);
    }
}

bool FileCommands::Ask_Save_Changes(int16_t mode)
{
    model::ParameterModel& m = model();
    const int16_t remembered = m.CurrentSlot;
    const common::Buttons buttons =
        mode == 2 ? common::Buttons::YesNoCancel : common::Buttons::YesNo;
    for (int16_t slot : {int16_t{1}, int16_t{2}}) {
        m.CurrentSlot = slot;
        if (m.current().modifiedFlag == 0)
            continue;
        const std::string which = slot == 1 ? "PRIMARY" : "SECONDARY";
        const common::Answer answer = dialogs().message(
            "Changes made to the " + which + " file have not been saved.\r\n" + kSaveQuestion,
            buttons, common::Icon::Exclamation);
        if (answer == common::Answer::Cancel ||
            (answer == common::Answer::Yes && Save_Settings_File() != SaveResult::Saved)) {
            // Cancel means cancel: the program stays, every change stays marked.
            m.CurrentSlot = remembered;
            return false;
        }
    }
    m.slot(1).modifiedFlag = 0;
    m.slot(2).modifiedFlag = 0;
    m.CurrentSlot = remembered;
    return true;
}

void FileCommands::saveClosingKeys()
{
    const model::SettingsSlot& s = model().current();
    saveClosingConfiguration(config_, SeaHomeDirectory, s.isOneAmp(), s.version);
}

// --- Opening -------------------------------------------------------------------

void FileCommands::setKrv720Menus()
{
    menus.mnuFileChangeVerTo.visible = false;
    menus.mnuOpenUpdateVersion.visible = true;
    menus.mnuSaveAsOldVersion.visible = true;
    menus.mnuSavePLG.visible = true;
}

OpenResult FileCommands::OpenDownLoadFile(bool ShowDialog, const std::string& fullName,
                                          const std::string& displayName, int16_t fileModel,
                                          bool enterInRecent)
{
    model::ParameterModel& m = model();
    model::SettingsSlot& slot = m.current();
    m.SettingsFilePosition = 0;

    if (slot.modifiedFlag != 0) {
        const common::Answer answer = dialogs().message(
            std::string("Changes made to the current file have not been saved.\r\n") +
                kSaveQuestion,
            common::Buttons::YesNoCancel, common::Icon::Exclamation);
        if (answer == common::Answer::Cancel)
            return OpenResult::Cancelled;
        if (answer == common::Answer::Yes && Save_Settings_File() != SaveResult::Saved)
            return OpenResult::Cancelled;
    }
    SeaHomeDirectory = common::Add_Backslash(SeaHomeDirectory);

    std::string path = fullName;
    std::string name = displayName;
    // The slot's relay model changes only with a file read whole.
    int16_t relayModel = fileModel != 0 ? fileModel : m.RelayModelFlag;
    if (ShowDialog) {
        common::FileDialogRequest request;
        request.initialFolder = SeaHomeDirectory;
        request.fileName = SeaHomeDirectory + (m.RelayModelFlag == 1 ? "*.bin" : "*.DAT");
        request.filterIndex = m.RelayModelFlag == 1 ? 1 : 2;
        request.fileMustExist = true;
        request.pathMustExist = true;
        request.title = slot.updateFlag != 0
                            ? "Open & Update " + slotWord(m.CurrentSlot) +
                                  " Binary File To Version " +
                                  common::shortestText(state_.file.UpdateTargetVersion)
                            : "Open Krv7XX " + slotWord(m.CurrentSlot) + " Settings File";
        request.defaultExtension = "bin";
        request.filter = kOpenFilter;
        const auto chosen = dialogs().openFile(request);
        if (!chosen)
            return OpenResult::Cancelled;
        if (m.CurrentSlot == 2 && chosen->filterIndex != (m.RelayModelFlag == 1 ? 1 : 2)) {
            dialogs().message("Both Files Must Be from the same Relay Type!!\r\nSwitching back to "
                              "PRIMARY Settings and Exiting Subroutine!!",
                              common::Buttons::Ok, common::Icon::Exclamation, "File Type Error");
            m.CurrentSlot = 1;
            return OpenResult::Refused;
        }
        relayModel = chosen->filterIndex == 1 ? 1 : 2;
        path = chosen->path;
        name = common::lastPathComponent(path);
        enterInRecent = m.CurrentSlot == 1;
    }
    if (relayModel != 1)
        return openKrv710File(path, name, enterInRecent);

    view_.setBusy(true);
    // The table's build reads the new file's comments and help texts: what
    // the slot had is put back when the read fails.
    const std::size_t slotIndex = static_cast<std::size_t>(m.CurrentSlot - 1);
    SlotSnapshot before{slot.fullName,
                        slot.displayName,
                        state_.comments.SettingComments[slotIndex],
                        state_.comments.GroupComments[slotIndex],
                        state_.comments.SavedIn[slotIndex],
                        state_.comments.ToldUnsaved[slotIndex],
                        state_.helpTable};
    const auto restore = [&] {
        model::SettingsSlot& s = m.current();
        s.fullName = before.fullName;
        s.displayName = before.displayName;
        state_.comments.SettingComments[slotIndex] = before.settingComments;
        state_.comments.GroupComments[slotIndex] = before.groupComments;
        state_.comments.SavedIn[slotIndex] = before.commentsSavedIn;
        state_.comments.ToldUnsaved[slotIndex] = before.commentsToldUnsaved;
        state_.helpTable = before.help;
        view_.setBusy(false);
    };
    slot.fullName = path;
    slot.displayName = name;
    std::vector<uint8_t> bytes;
    try {
        bytes = common::readFileBytes(common::nativePath(path), "OpenDownLoadFile");
    } catch (const common::RuntimeException& e) {
        restore();
        dialogs().message(common::errorReportText(common::FileAction::Open, e.error()),
                          common::Buttons::Ok, common::Icon::Exclamation);
        return OpenResult::Failed;
    }
    const int16_t relayModelBefore = m.RelayModelFlag;
    m.RelayModelFlag = 1;
    const model::SettingsReadResult read =
        openSettingsFile(m, state_.file, bytes, m.CurrentSlot, dialogs());
    if (read.status != model::SettingsReadStatus::Read) {
        m.RelayModelFlag = relayModelBefore;
        restore();
        // A header it cannot accept (a newer version, one taken as 1.0, an
        // update to an earlier one) is followed by a new file in its place;
        // a file that could not be read at all leaves the slot as it was.
        if (read.status == model::SettingsReadStatus::Aborted)
            return recoverWithNewFile(read.abortedVersionIndex);
        return OpenResult::Failed;
    }
    if (slot.updateFlag != 0 && state_.file.UpdateTargetVersion >= 2.3f &&
        state_.BatchReportMode == 0)
        askUpdatedCatalogNumber();
    afterRead(enterInRecent);
    view_.setBusy(false);
    view_.showMenus(menus);
    windows_.showEditSettings(state_.BatchReportMode == 0);
    return OpenResult::Opened;
}

void FileCommands::askUpdatedCatalogNumber()
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    s.catalogNumber = m.Own_Catalog_Number();
    view_.setBusy(false);
    m.Ask_Catalog_Number();
    view_.setBusy(true);
    m.Decode_Catalog_Number();
}

OpenResult FileCommands::openKrv710File(const std::string& path, const std::string& name,
                                        bool enterInRecent)
{
    model::ParameterModel& m = model();
    view_.setBusy(true);
    std::vector<uint8_t> bytes;
    try {
        bytes = common::readFileBytes(common::nativePath(path), "OpenDownLoadFile");
    } catch (const common::RuntimeException& e) {
        view_.setBusy(false);
        dialogs().message(common::errorReportText(common::FileAction::Open, e.error()),
                          common::Buttons::Ok, common::Icon::Exclamation);
        return OpenResult::Failed;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Krv710ReadResult read =
        Read_Krv710_Settings_File(text, [this] { return loadSelectedKrv710Definitions(false); });
    state_.file.FileReadAborted = read.refused ? -1 : 0;
    Krv710State& k = state_.krv710;
    model::SettingsSlot& s = m.current();
    if (read.refused) {
        dialogs().message(read.message, common::Buttons::Ok, common::Icon::Critical,
                          kKrv710ReadTitle);
        // The defaults of the first settings version of the information files
        // take the file's place; nothing is taken from the file, and it is
        // not offered for reopening.
        // Without defaults the box says so rather than claiming them loaded.
        const auto tellAbort = [&](bool defaultsLoaded) {
            dialogs().message("Settings File:" + path + "\r\nNo Information File Found!\r\n" +
                                  (defaultsLoaded ? "Default File Opened\r\nDefault Values Loaded!"
                                                  : "No Default Values Loaded!"),
                              common::Buttons::Ok, common::Icon::Critical,
                              "Krv710 File Read In Abort");
        };
        const int16_t versionIndexBefore = s.versionIndex;
        s.versionIndex = -1;
        std::optional<Krv710Table> defaults = loadSelectedKrv710Definitions(true);
        if (!defaults) {
            // No information file yet, so no defaults: the user is told of
            // the abort all the same, and the slot keeps the file it held
            // rather than showing values that were never loaded.
            s.versionIndex = versionIndexBefore;
            view_.setBusy(false);
            tellAbort(false);
            return OpenResult::Failed;
        }
        const Krv710HeaderRecord& h = defaults->header;
        takeKrv710Table(path, name, std::move(*defaults), h.SettingsVersion, -1);
        tellAbort(true);
        afterRead(false);
        view_.setBusy(false);
        view_.showMenus(menus);
        windows_.showEditSettings(state_.BatchReportMode == 0);
        return OpenResult::Recovered;
    }

    // The information file first, so that the version table knows this file.
    const Krv710HeaderRecord& h = read.table.header;
    if (!read.definitionsFromInformationFile &&
        Save_Krv710_Info_File(common::programFolder(), h, text))
        readKrv710VersionTable();
    int16_t versionIndex = -1;
    if (const Krv710VersionEntry* e = k.versionTable.Match_Krv710_Version_Entry(
            h.SettingsVersion, h.OptionsCode, h.Frequency, h.CTRating)) {
        versionIndex = e->VersionKey;
        k.SelectedOptions = e->OptionIndex;
        k.SelectedCTType = e->CTCode;
        k.SelectedFrequency = e->FrequencyCode;
    }
    takeKrv710Table(path, name, std::move(read.table), h.SettingsVersion, versionIndex);

    afterRead(enterInRecent);
    view_.setBusy(false);
    view_.showMenus(menus);
    windows_.showEditSettings(state_.BatchReportMode == 0);
    return OpenResult::Opened;
}

void FileCommands::takeKrv710Table(const std::string& path, const std::string& name,
                                   Krv710Table table, float version, int16_t versionIndex)
{
    model::ParameterModel& m = model();
    Krv710State& k = state_.krv710;
    model::SettingsSlot& s = m.current();
    // Nothing of the file the slot held stays: a KRV720 file's inverter
    // words, maps and prefix would show in this file's printouts.
    s = model::slotForRead(s);
    s.fullName = path;
    s.displayName = name;
    s.version = version;
    s.versionIndex = versionIndex;
    const Krv710HeaderRecord& h = table.header;
    k.contacts = {h.FirstInput, h.LastInput, h.FirstOutput, h.LastOutput};
    state_.file.FirstOutputRelay = h.FirstOutput;
    state_.file.LastOutputRelay = h.LastOutput;
    k.table(m.CurrentSlot) = std::move(table);
    FillDandrixStructure(m, k.table(m.CurrentSlot));
    state_.helpTexts.Load_Help_Info_File();
    std::string comments;
    state_.commentsFile.Load_Comments_File(comments);
}

OpenResult FileCommands::recoverWithNewFile(int16_t abortedVersionIndex)
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    const float versionBefore = s.version;
    const int16_t versionIndexBefore = s.versionIndex;
    // One version above the refused one, the latest where that is none.
    int16_t index = static_cast<int16_t>(abortedVersionIndex + 1);
    if (index < 0 || index > 9)
        index = 9;
    s.versionIndex = index;
    s.version = model::Settings_Version_From_Index(index, dialogs());
    // The question about unsaved changes was asked before the open, and the
    // new file goes into the slot the file was meant for.
    if (!Setup_New_File(m.CurrentSlot, false)) {
        // Cancelled: the slot keeps the file it held.
        model::SettingsSlot& kept = m.current();
        kept.version = versionBefore;
        kept.versionIndex = versionIndexBefore;
        kept.targetVersion = versionBefore;
        return OpenResult::Failed;
    }
    std::string comments;
    state_.commentsFile.Load_Comments_File(comments);
    menus.mnuSavePLG.visible = m.current().version < 2.3f;
    showMenus();
    return OpenResult::Recovered;
}

std::optional<Krv710Table> FileCommands::loadSelectedKrv710Definitions(bool applyDefaults)
{
    const Krv710State& k = state_.krv710;
    const Krv710VersionEntry* e = k.versionTable.Select_Krv710_Version(
        model().current().versionIndex, k.SelectedOptions, k.SelectedFrequency, k.SelectedCTType);
    if (e == nullptr)
        return std::nullopt;
    try {
        const std::vector<uint8_t> bytes = common::readFileBytes(common::programFile(e->FileName),
                                                                 "Load_Krv710_Version_Definitions");
        return Load_Krv710_Version_Definitions(
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   applyDefaults)
            .table;
    } catch (const common::RuntimeException&) {
        return std::nullopt;
    }
}

void FileCommands::readKrv710VersionTable()
{
    state_.krv710.versionTable = Read_Krv710_Version_Table(common::programFolder());
}

void FileCommands::setKrv710Menus()
{
    menus.mnuFileChangeVerTo.visible = true;
    menus.mnuOpenUpdateVersion.visible = false;
    menus.mnuSaveAsOldVersion.visible = false;
    menus.mnuSavePLG.visible = false;
}

void FileCommands::afterRead(bool enterInRecent)
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    const bool krv720 = m.RelayModelFlag == 1;
    // Only a file that was read whole is offered for reopening.
    if (enterInRecent)
        recent_.Add_To_Recent_Files(view_, s.fullName, kRecentSection, m.RelayModelFlag);
    s.comparisonFlags = 0x7FFFFFFF;
    s.title = krv720 ? kKrv720Title : kKrv710Title;
    RelayModelName = krv720 ? "KRV720" : "KRV710";
    if (krv720) {
        setKrv720Menus();
        m.GroupCount = 8;
    } else {
        setKrv710Menus();
    }
    s.modifiedFlag = 0;
    Set_Window_Title();

    state_.checking.clearCorrections();
    state_.checker.Check_All_Param_Values();
    const bool corrected = state_.checking.ParamErrorCount > 0;
    if (corrected)
        windows_.showErrorReport();
    menus.mnuErrorReport.enabled = corrected;

    const int16_t versionIndex = model::Settings_Version_To_Index(s.version);
    if (menus.mnuSaveAsOldVersion.visible) {
        menus.mnuSaveAsOldVersion.enabled = versionIndex > 0;
        for (int i = 0; i < 9; ++i)
            menus.mnuSaveOldVersion[static_cast<std::size_t>(i)].visible = i <= versionIndex;
    }
    menus.mnuSaveUploadFile.enabled = true;
    menus.mnuSavePLG.enabled = s.version < 2.3f;
    menus.mnuSavePLG.visible = krv720 && s.version < 2.3f;
    menus.FilePrint.enabled = true;
    menus.Editor.enabled = true;
    state_.checking.EditAllowedFlag = -1;
    editing::FillInShowVariable(m, 65535);
}

// --- Saving -----------------------------------------------------------------------

SaveResult FileCommands::Save_Settings_File()
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    const bool oldVersion = state_.file.SaveOldVersionFlag != 0;
    const bool krv720 = m.RelayModelFlag == 1;
    view_.setBusy(true);

    common::FileDialogRequest request;
    // A KRV710 slot is saved as an upload file: proposing the download file's
    // own name would offer to write over it.
    request.fileName = krv720 ? s.displayName : uploadFileName(s.displayName);
    request.title = "Save " + RelayModelName + " " + slotWord(m.CurrentSlot) + " Settings File";
    if (oldVersion)
        request.title +=
            " in Version " + common::formatNumber(s.targetVersion, "0.00") + " Format.";
    request.confirmOverwrite = true;
    request.pathMustExist = true;
    request.defaultExtension = krv720 ? "bin" : "SKV";
    request.filter = krv720 ? "Binary File (*.bin)|*.bin"
                            : "Binary File (*.bin)|*.bin|Krv710 Setting (*.SKV)| *.SKV";
    request.filterIndex = krv720 ? 1 : 2;
    const auto chosen = dialogs().saveFile(request);
    if (!chosen) {
        view_.setBusy(false);
        m.FileWriteFlag = 0;
        if (oldVersion)
            SaveOldVersionCancelled = -1;
        return SaveResult::Cancelled;
    }
    const std::string path = chosen->path;
    if (!krv720 && !mayReplaceWithUploadFile(path)) {
        view_.setBusy(false);
        m.FileWriteFlag = 0;
        return SaveResult::Cancelled;
    }
    bool written = false;
    if (krv720) {
        // The names change only with a complete file: a failed save leaves
        // the slot naming the file that still holds its last saved state.
        written = model::saveSettingsFile(m, state_.file, common::nativePath(path));
    } else {
        written = saveKrv710File(path);
    }
    m.FileWriteFlag = 0;
    view_.setBusy(false);
    if (!written)
        return SaveResult::Failed;
    s.fullName = path;
    s.displayName = common::lastPathComponent(path);
    if (!oldVersion)
        Set_Window_Title();
    s.modifiedFlag = 0;
    // An upload file goes to the relay; it is never opened again, so the
    // recent list does not offer it.
    if (krv720)
        recent_.Add_To_Recent_Files(view_, path, kRecentSection, m.RelayModelFlag);
    return SaveResult::Saved;
}

bool FileCommands::mayReplaceWithUploadFile(const std::string& path)
{
    // A download file is the relay's settings with their definitions: the
    // upload form cannot be opened again, so writing it there loses them.
    constexpr std::uintmax_t kLargestDownloadFile = 16 * 1024 * 1024;
    const std::string native = common::nativePath(path);
    if (!common::fileExists(native))
        return true;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(native, ec);
    if (ec || size > kLargestDownloadFile)
        return true;
    std::vector<uint8_t> bytes;
    try {
        bytes = common::readFileBytes(native, "Save_Settings_File");
    } catch (const common::RuntimeException&) {
        return true; // the save itself tells why the file cannot be reached
    }
    if (!isKrv710DownloadForm(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    common::MessageRequest question;
    question.text = "The file " + path +
                    " holds a KRV710 download file: the settings as read from the relay, with "
                    "the definitions of every setting.\r\nSaving replaces it with a KRV710 upload "
                    "settings file (.skv), which Dandrix cannot open.\r\nDo you want to replace "
                    "the download file?";
    question.buttons = common::Buttons::YesNo;
    question.icon = common::Icon::Exclamation;
    question.defaultButton = 1;
    return dialogs().message(question) == common::Answer::Yes;
}

bool FileCommands::saveKrv710File(const std::string& path)
{
    // Values go into a copy: a refused or failed save changes no table.
    Krv710Table copy = state_.krv710.table(model().CurrentSlot);
    std::string problem = FillKrv710Structure(model(), copy);
    Krv710WriteResult written;
    if (problem.empty()) {
        written = Write_Krv710_Settings_File(copy, false);
        problem = written.problem;
    }
    if (!problem.empty()) {
        dialogs().message(problem, common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    try {
        common::writeFileAtomically(common::nativePath(path), written.bytes, "Save_Settings_File");
    } catch (const common::RuntimeException& e) {
        dialogs().message(common::errorReportText(common::FileAction::Save, e.error()),
                          common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    state_.krv710.table(model().CurrentSlot) = std::move(copy);
    return true;
}

void FileCommands::mnuSaveUploadFile_Click()
{
    model::SettingsSlot& s = model().current();
    s.targetVersion = s.version;
    Save_Settings_File();
}

void FileCommands::mnuSaveOldVersion_Click(int index)
{
    model::SettingsSlot& s = model().current();
    state_.file.SaveOldVersionFlag = -1;
    const float version = s.version;
    const std::string fullName = s.fullName;
    const std::string displayName = s.displayName;
    const int16_t modified = s.modifiedFlag;
    s.targetVersion = model::Settings_Version_From_Index(static_cast<int16_t>(index), dialogs());
    SaveOldVersionCancelled = 0;
    if (Save_Settings_File() == SaveResult::Saved)
        dialogs().message("File saved to " + s.fullName + " in Version " +
                              common::formatNumber(s.targetVersion, "0.00") + " file format.",
                          common::Buttons::Ok, common::Icon::None);
    s.version = version;
    s.fullName = fullName;
    s.displayName = displayName;
    s.targetVersion = version;
    // A copy in another version does not save the slot's own file.
    s.modifiedFlag = modified;
    state_.file.SaveOldVersionFlag = 0;
}

void FileCommands::mnuSavePLG_Click()
{
    model::SettingsSlot& s = model().current();
    std::string folder, name, extension;
    common::Split_Path_Parts(s.fullName, folder, name, extension);
    common::FileDialogRequest request;
    request.fileName = name + ".pl";
    request.confirmOverwrite = true;
    request.pathMustExist = true;
    request.title = "Save Programmable Logic (PL) File";
    request.defaultExtension = "pl";
    request.filter = "Prog. Logic File (*.pl)|*.pl";
    request.filterIndex = 1;
    const auto chosen = dialogs().saveFile(request);
    if (!chosen)
        return;

    view_.setBusy(true);
    common::PlcFileRecord file;
    file.Magic = {'p', 'l', 'c', 'd'};
    for (std::size_t g = 1; g <= file.Groups.size(); ++g)
        file.Groups[g - 1] = s.image.groups[g].logic;
    const std::vector<uint8_t> bytes = file.toBytes();
    try {
        common::writeFileAtomically(
            common::nativePath(chosen->path),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            "mnuSavePLG_Click");
    } catch (const common::RuntimeException& e) {
        view_.setBusy(false);
        dialogs().message(common::errorReportText(common::FileAction::Save, e.error()),
                          common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    view_.setBusy(false);
    dialogs().message("The programmable logic data has been saved to the file: \r\n" + chosen->path,
                      common::Buttons::Ok, common::Icon::None);
}

// --- New files and version changes ---------------------------------------------------

bool FileCommands::Setup_New_File(int16_t slot, bool askToSave)
{
    model::ParameterModel& m = model();
    const int16_t slotBefore = m.CurrentSlot;
    m.CurrentSlot = slot;
    model::SettingsSlot& s = m.current();
    if (askToSave && s.modifiedFlag != 0) {
        const common::Answer answer = dialogs().message(
            std::string("Changes made to the current file have not been saved.\r\n") +
                kSaveQuestion,
            common::Buttons::YesNoCancel, common::Icon::Exclamation);
        // Cancel means cancel: nothing changes, not even the current slot.
        if (answer == common::Answer::Cancel ||
            (answer == common::Answer::Yes && Save_Settings_File() != SaveResult::Saved)) {
            m.CurrentSlot = slotBefore;
            return false;
        }
    }
    NewFileOptionsCancelled = -1;
    windows_.showNewFileOptions();
    if (NewFileOptionsCancelled != 0) {
        m.CurrentSlot = slotBefore;
        return false;
    }

    try {
        // The header's spare fields are written back as read: a new file has
        // none of the file the slot held.
        s.image.header = model::SettingsFileHeader{};
        s.displayName = kNewFileName;
        s.fullName = kNewFileName;
        Set_Window_Title();
        m.Clear_Parameter_Values();
        m.Define_All_Parameters();
        Start_New_File();
    } catch (const common::RuntimeException& e) {
        // No new file was made: the caller must not treat it as one.
        dialogs().message(common::errorReportText(common::FileAction::Open, e.error()),
                          common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }

    menus.mnuSaveAsOldVersion.enabled = s.versionIndex != 0;
    if (s.versionIndex != 0) {
        state_.file.InputMapCount = s.version > 1.26f ? 16 : 15;
        if (menus.mnuSaveAsOldVersion.visible)
            for (int i = 0; i < 9; ++i)
                menus.mnuSaveOldVersion[static_cast<std::size_t>(i)].visible = i <= s.versionIndex;
    }
    menus.mnuSaveUploadFile.enabled = true;
    menus.mnuSavePLG.enabled = s.version < 2.3f;
    menus.FilePrint.enabled = true;
    state_.checking.ParamErrorCount = 0;
    menus.mnuErrorReport.enabled = false;
    showMenus();
    return true;
}

void FileCommands::Start_New_File()
{
    model::ParameterModel& m = model();
    model::SettingsSlot& s = m.current();
    checking::CheckingState& ck = state_.checking;
    ck.NoActiveGroupFlag = -1;
    ck.EditAllowedFlag = -1;
    ck.TextFileName = kNewFileName;
    s.displayName = kNewFileName;
    Set_Window_Title();
    s.modifiedFlag = 0;
    m.TextLineCount = 1;
    if (m.GroupCount < 0 || m.GroupCount > 8)
        throw common::RuntimeException(
            common::runtimeError(common::err::SubscriptOutOfRange, "Start_New_File"));
    // The listing covers the settings before the map signals.
    const int listed = std::clamp<int>(s.firstOutputSignalIndex, 0, model::kSpareIndex);
    for (int16_t g = 0; g <= m.GroupCount; ++g) {
        ck.GroupCaptionColor[static_cast<std::size_t>(g)] = checking::kColorBlack;
        for (int i = 0; i < listed; ++i) {
            m.Make_Settings_Listing(static_cast<int16_t>(i), g, m.TextLineCount);
            ++m.TextLineCount;
        }
        m.Clear_Groups_IO_Maps(g);
    }
    model::ClearInputInverterMap(m);
    model::Clear_Input_Map(m, state_.file.InputMapCount);
    model::Clear_Output_Map(m);
    m.Clear_Group_Logic_Records();
    checking::SettingsListing(state_.checker).finishBuiltListing();
    ck.CurrentGroup = 0;
    ck.NameProblemCount = 0;
    ck.ValueProblemCount = 0;
    menus.Editor.enabled = true;
    menus.FileSaveAs.enabled = true;
    menus.FileSave.enabled = false;
    showMenus();
    editing::FillInShowVariable(m, 65535);
    windows_.showEditSettings(true);
}

void FileCommands::mnuUpdateVersion_Click(int index)
{
    model::ParameterModel& m = model();
    const int16_t asked = m.CurrentSlot;
    model::SettingsSlot& s = m.current();
    // What the catalog-number question may change, put back unless a file opened.
    const std::array<std::string, 4> kept{s.catalogNumber, s.modelCode,
                                          s.image.prefix.catalogNumber, s.image.prefix.modelCode};
    s.updateFlag = -1;
    state_.file.UpdateTargetVersion =
        model::Settings_Version_From_Index(static_cast<int16_t>(index), dialogs());
    // The number is asked once the file is read, proposed from that file:
    // the slot's number until then is another file's. The file's options
    // come from the number chosen.
    s.catalogNumber.clear();
    const OpenResult result = OpenDownLoadFile(true);
    // The open may have made the other slot current: neither keeps the flag.
    m.slot(1).updateFlag = 0;
    m.slot(2).updateFlag = 0;
    if (result != OpenResult::Opened && result != OpenResult::Recovered) {
        model::SettingsSlot& a = m.slot(asked);
        a.catalogNumber = kept[0];
        a.modelCode = kept[1];
        a.image.prefix.catalogNumber = kept[2];
        a.image.prefix.modelCode = kept[3];
    }
    Clear_Krv710_Reference_Slots(state_.krv710.table(m.CurrentSlot));
}

void FileCommands::mnuFileChangeVerTo_Click()
{
    model::ParameterModel& m = model();
    Krv710State& k = state_.krv710;
    const int16_t slotNumber = m.CurrentSlot;
    const model::SettingsSlot slotBefore = m.current();
    const Krv710Table tableBefore = k.table(slotNumber);
    const int16_t options = k.SelectedOptions;
    const int16_t ct = k.SelectedCTType;
    const int16_t frequency = k.SelectedFrequency;
    const editing::ContactRange contactsBefore = k.contacts;
    const int16_t firstRelay = state_.file.FirstOutputRelay;
    const int16_t lastRelay = state_.file.LastOutputRelay;
    const int16_t groupCount = m.GroupCount;
    const int16_t parameterCount = m.ParameterCount;
    const checking::HelpTextTable helpBefore = state_.helpTable;
    const checking::CommentTables commentsBefore = state_.comments;
    const std::vector<checking::ParamErrorRecord> correctionsBefore =
        state_.checking.ParamErrorList;
    const int16_t correctionCountBefore = state_.checking.ParamErrorCount;
    // Everything the change touches, so that a failure at any step leaves
    // the file as it was.
    const auto putBack = [&] {
        m.CurrentSlot = slotNumber;
        model::SettingsSlot& s = m.current();
        s = slotBefore;
        k.table(slotNumber) = tableBefore;
        k.SelectedOptions = options;
        k.SelectedCTType = ct;
        k.SelectedFrequency = frequency;
        k.contacts = contactsBefore;
        state_.file.FirstOutputRelay = firstRelay;
        state_.file.LastOutputRelay = lastRelay;
        m.GroupCount = groupCount;
        m.ParameterCount = parameterCount;
        state_.helpTable = helpBefore;
        state_.comments = commentsBefore;
        state_.checking.ParamErrorList = correctionsBefore;
        state_.checking.ParamErrorCount = correctionCountBefore;
    };

    Krv710OptionsCancelled = -1;
    windows_.showKrv710Options();
    if (Krv710OptionsCancelled != 0)
        return;

    view_.setBusy(true);
    const std::string keeps = "\r\nThe file keeps settings version " +
                              common::formatNumber(slotBefore.version, "0.00") + ".";
    // The values go to the new definitions in memory, matched by parameter ID;
    // a setting the file did not have keeps the new version's default.
    Krv710Table from = tableBefore;
    std::string problem = FillKrv710Structure(m, from);
    std::optional<Krv710Table> to;
    if (problem.empty()) {
        to = loadSelectedKrv710Definitions(true);
        if (!to)
            problem = "The definitions of KRV710 settings version " +
                      common::formatNumber(m.current().version, "0.00") + " could not be loaded.";
    }
    if (!problem.empty()) {
        putBack();
        view_.setBusy(false);
        dialogs().message(problem + keeps, common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    carryKrv710ValuesById(from, *to);
    try {
        const Krv710HeaderRecord& h = to->header;
        k.contacts = {h.FirstInput, h.LastInput, h.FirstOutput, h.LastOutput};
        state_.file.FirstOutputRelay = h.FirstOutput;
        state_.file.LastOutputRelay = h.LastOutput;
        k.table(slotNumber) = std::move(*to);
        Clear_Parameter_Group_Flags(m);
        FillDandrixStructure(m, k.table(slotNumber));
        state_.helpTexts.Load_Help_Info_File();
        std::string comments;
        state_.commentsFile.Load_Comments_File(comments);
        Set_Window_Title();
        // The change's corrections follow those made when the file was
        // opened: the list is not emptied.
        state_.checker.Check_All_Param_Values();
        editing::FillInShowVariable(m, 65535);
    } catch (const common::RuntimeException& e) {
        putBack();
        view_.setBusy(false);
        dialogs().message(common::errorReportText(common::FileAction::Open, e.error()) + keeps,
                          common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    const bool corrected = state_.checking.ParamErrorCount > 0;
    if (corrected)
        windows_.showErrorReport();
    menus.mnuErrorReport.enabled = corrected;
    showMenus();
    view_.setBusy(false);
}

// --- Title, labels, recent files ---------------------------------------------------

void FileCommands::Set_Window_Title()
{
    model::SettingsSlot& s = model().current();
    caption = std::string(model().RelayModelFlag == 1 ? kKrv720Title : kKrv710Title) +
              " - ( Settings Ver." + common::formatNumber(s.version, "#0.00") +
              " File: " + s.fullName + " )";
    view_.setCaption(caption);
    Show_File_Labels();
    s.targetVersion = s.version;
}

void FileCommands::Show_File_Labels()
{
    const int16_t slot = model().CurrentSlot;
    const std::string& name = model().current().fullName;
    view_.setFileLabel(slot, (slot == 1 ? "Primary File: " : "Secondary File: ") + name);
}

void FileCommands::mnuFileRecentFiles_Click(int index)
{
    if (index < 0 || index >= common::RecentFilesHandler::kListSize)
        return;
    const common::RecentFileEntry entry = recent_.RecentFiles[static_cast<std::size_t>(index)];
    if (common::fileExists(common::nativePath(entry.fullPath))) {
        // Kind 2 is a KRV710 download file; any other kind is read as KRV720.
        OpenDownLoadFile(false, entry.fullPath, entry.fileName, entry.fileKind == 2 ? 2 : 1);
        return;
    }
    common::MessageRequest request;
    // The path as text, whatever bytes name the file.
    request.text = common::toValidUtf8(entry.fullPath) +
                   "\r\nThis file Was not found.\r\nDo you want to remove it from the List,\r\n"
                   "or do you want to leave it in the list?\r\nTo leave it in the list select "
                   "'No'\r\nTo Remove it from the list select 'Yes'\r\nEither way this "
                   "subroutine will be exited!";
    request.title = "Recent File Selection Not Found";
    request.buttons = common::Buttons::YesNo;
    request.icon = common::Icon::Information;
    request.defaultButton = 1;
    if (dialogs().message(request) == common::Answer::Yes)
        Remove_Recent_File(index);
}

void FileCommands::Remove_Recent_File(int index)
{
    recent_.Remove_Recent_File(view_, index);
}

// --- Windows ------------------------------------------------------------------------

void FileCommands::mnuNew_Click()
{
    // The new file starts with its own comments; a cancelled one keeps the slot's.
    if (Setup_New_File()) {
        std::string name;
        state_.commentsFile.Load_Comments_File(name);
    }
}

void FileCommands::FilePrint_Click()
{
    windows_.showPrint();
}

void FileCommands::mnuEditSettings_Click(int index)
{
    if (index != 1 && index != 2)
        return;
    if (state_.checking.EditAllowedFlag == 0) {
        dialogs().message(
            "You must correct the problems in the opened file before it can be edited.",
            common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    model().CurrentSlot = static_cast<int16_t>(index);
    Set_Window_Title();
    windows_.showEditSettings(true);
}

void FileCommands::mnuErrorReport_Click()
{
    if (state_.checking.ParamErrorCount != 0)
        windows_.showErrorReport();
}

void FileCommands::mnuEditorAdvisorCompare_Click()
{
    windows_.showCompare();
}

void FileCommands::mnuEditorAdvisorLoadSecondSettingsFile_Click()
{
    model().CurrentSlot = 2;
    // Only a file that entered the slot makes the two entries useful.
    const OpenResult result = OpenDownLoadFile(true);
    if ((result == OpenResult::Opened || result == OpenResult::Recovered) &&
        model().CurrentSlot == 2) {
        menus.mnuEditSettings[2].enabled = true;
        menus.mnuEditorAdvisorCompare.enabled = true;
        view_.showMenus(menus);
    }
}

void FileCommands::Manual_Click()
{
    common::Open_Help_File(kSettingsManualFile, "The settings manual help file", dialogs(), view_);
}

void FileCommands::SEA_Click()
{
    common::Open_Help_File(kHelpFile, "The help file", dialogs(), view_);
}

void FileCommands::mnuQORlvqx_Click()
{
    common::Open_Web_Page(common::maker::kWebAddress, dialogs(), view_);
}

} // namespace dandrix::shell
