#include "quelvor/record/SettingsHandOff.h"

#include "common/BatchReportExit.h"
#include "common/FileIo.h"
#include "common/FolderLock.h"
#include "common/NumberParse.h"
#include "common/ProcessRunner.h"
#include "common/ProgramFolder.h"
#include "common/TextCodec.h"
#include "quelvor/record/RelaySettingsReport.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace quelvor::record {

namespace {
constexpr const char* kTempBin = "Temp.bin";
constexpr const char* kTempPlc = "Temp.plc";
constexpr const char* kTempTxt = "Temp.txt";

// The description of the last error Dandrix32 told on its standard error
// (its save message: "Error description: " and the description on a line of
// its own); empty when it told none.
std::string reportedCause(const std::string& told)
{
    static constexpr std::string_view kDescription = "Error description: ";
    const std::size_t at = told.rfind(kDescription);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + kDescription.size();
    return told.substr(from, told.find_first_of("\r\n", from) - from);
}

bool standsWhole(const std::string& path, const std::vector<uint8_t>& image)
{
    if (!common::fileExists(path))
        return false;
    try {
        return common::readFileBytes(path) == image;
    } catch (const common::RuntimeException&) {
        return false;
    }
}

// A number of the report into a field; a value that is not a number leaves
// the field as the header gave it.
void takeNumber(const std::optional<std::string>& value, float& field)
{
    if (!value) {
        field = 0; // a setting the report does not hold reads as 0
        return;
    }
    if (auto v = common::parseSingle(*value))
        field = *v;
}
} // namespace

std::string defaultDandrixPath()
{
    return common::programFile("Dandrix32");
}

std::string fixedName16(const std::string& text)
{
    std::string s = common::utf8Left(text, 16);
    for (size_t n = common::utf8Length(s); n < 16; ++n)
        s += ' ';
    return s;
}

SettingsHandOff::SettingsHandOff(common::DialogService& dialogs, common::ModUtilLib& config,
                                 std::chrono::milliseconds limit)
    : dialogs_(dialogs), config_(config), limit_(limit)
{
}

void SettingsHandOff::deleteTemporaryFiles()
{
    const common::FolderLock lock(common::programFolder());
    for (const char* name : {kTempBin, kTempPlc, kTempTxt})
        common::removeFileIfExists(common::programFile(name));
}

bool SettingsHandOff::cutImages(const std::vector<uint8_t>& settingsImage,
                                const std::vector<uint8_t>& logicImage)
{
    return !imagesNotCut(settingsImage, logicImage);
}

std::optional<SettingsHandOff::NotWritten>
SettingsHandOff::imagesNotCut(const std::vector<uint8_t>& settingsImage,
                              const std::vector<uint8_t>& logicImage)
{
    for (const auto& [name, image] :
         {std::pair{kTempBin, &settingsImage}, std::pair{kTempPlc, &logicImage}}) {
        // An image that stands there whole (cut before Dandrix32 was located)
        // is not cut again: a nearly full folder has no room for a second copy
        // beside the first, and the file is this record's already.
        if (standsWhole(common::programFile(name), *image))
            continue;
        try {
            common::writeFileAtomically(
                common::programFile(name),
                std::string_view(reinterpret_cast<const char*>(image->data()), image->size()));
        } catch (const common::RuntimeException& e) {
            return NotWritten{name, e.error().description};
        }
    }
    return std::nullopt;
}

bool SettingsHandOff::cutOrSay(const std::vector<uint8_t>& settingsImage,
                               const std::vector<uint8_t>& logicImage)
{
    const std::optional<NotWritten> failure = imagesNotCut(settingsImage, logicImage);
    if (failure)
        sayNotWritten(*failure);
    return !failure;
}

void SettingsHandOff::sayNotWritten(const NotWritten& failure)
{
    // A program folder that cannot be written (a read-only install, a full
    // disk) fails every record alike: said once, not at every open.
    if (!toldNotWritten_.insert(failure.file).second)
        return;
    dialogs_.message("The settings report of this record could not be made: " + failure.file +
                         " cannot be written in the program folder " + common::programFolder() +
                         (failure.cause.empty() ? std::string() : " (" + failure.cause + ")") +
                         ". The record opens without the relay's settings.",
                     common::Buttons::Ok, common::Icon::Exclamation);
}

std::string SettingsHandOff::locateDandrix(RecordState& state)
{
    std::string exe = config_.Get_Ini_String("DandrixLoc", defaultDandrixPath());
    if (common::fileExists(exe))
        return exe;
    common::FileDialogRequest request;
    request.title = "Locate Dandrix32.exe";
    request.filter = "Dandrix Executable (Dandrix32.exe)|Dandrix32";
    request.fileMustExist = true;
    request.pathMustExist = true;
    request.fileName = exe;
    const auto chosen = dialogs_.openFile(request);
    state.PhaseRotation = "ABC";
    if (chosen)
        exe = chosen->path;
    if (!common::fileExists(exe))
        return {};
    config_.Put_Ini_String(std::string("DandrixLoc"), exe, common::ModUtilLib::kSection);
    return exe;
}

bool SettingsHandOff::Run(RecordState& state, OscFileRecord& record,
                          const std::vector<uint8_t>& settingsImage,
                          const std::vector<uint8_t>& logicImage)
{
    // Another Quelvor32 may hand its own record over in this program folder
    // at the same time: the three files are this record's only while the
    // folder is locked, from cutting the images to reading the report.
    {
        const common::FolderLock lock(common::programFolder());
        if (!cutOrSay(settingsImage, logicImage))
            return false;
    }
    // Outside the lock: finding Dandrix32 may write the configuration file,
    // which takes the same lock.
    const std::string located = locateDandrix(state);
    if (located.empty())
        return false;
    // Started from the program folder: a relative location means the same
    // file it meant when it was found.
    const std::string exe = std::filesystem::absolute(common::nativePath(located)).string();
    const common::FolderLock lock(common::programFolder());
    if (!cutOrSay(settingsImage, logicImage))
        return false;
    // Only a report written by this run may be read; one that cannot be
    // taken away (a folder of its name) cannot be written either.
    if (!common::removeFileIfExists(common::programFile(kTempTxt))) {
        sayNotWritten(
            {kTempTxt, common::runtimeErrorDescription(common::err::PathFileAccessError)});
        return false;
    }
    // One argument, never through a shell: a folder with blanks or commas
    // reaches Dandrix32 whole.
    const std::string tempBin = common::programFile(kTempBin);
    const common::ProcessResult run =
        common::runProcess(exe, {"Quelvor," + tempBin}, common::programFolder(), limit_);
    // A report of a program that did not end in time may be incomplete; one
    // that ended with a failure has none to read. A report it could not
    // write is the program folder's failure, told as the images' are.
    if (run.finished && run.exitCode == common::kBatchReportFailed)
        sayNotWritten({kTempTxt, reportedCause(run.errorOutput)});
    if (!run.finished || run.exitCode != 0)
        return false;
    if (!Read_Relay_Settings_Text(state.Settings, common::programFile(kTempTxt)))
        return false;

    auto value = [&](const char* name) { return Get_Setting_Value(state.Settings, name, false); };
    auto text = [&](const char* name) { return value(name).value_or("0"); };
    record.StationName = fixedName16(text("STATION_NAME"));
    record.BayName = fixedName16(text("BAY_NAME"));
    record.LineName = fixedName16(text("LINE_NAME"));
    takeNumber(value("Z1_K0_MAG"), record.K0Magnitude);
    takeNumber(value("Z1_K0_ANG"), record.K0Angle);
    record.LineLengthInKm = text("LN_LGTH_UNITS") == "KILOMETERS" ? 1 : 0;
    takeNumber(value("LN_R_PU"), record.LineR1PerUnit);
    takeNumber(value("LN_X_PU"), record.LineX1PerUnit);
    // Settings images before version 2.30 have no phase sequence: the rotation
    // in force stays rather than becoming "0", which labels the record ACB.
    // The other values above are settings of every version.
    if (const auto sequence = value("SYS_PHASE_SEQ"))
        state.PhaseRotation = *sequence;
    return true;
}

} // namespace quelvor::record
