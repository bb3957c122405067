/*
 * Reads the start-up settings from the program's ini section, puts a default in place of what
 * cannot be used, and writes the lasting ones back at closing. The version check comes first
 * because it may delete the whole section; the reads after it then fall back on their defaults.
 * Besides giving its result, the start-up routine changes the ini file and the process's current
 * folder.
 */
#include "dandrix/shell/StartUp.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/StoredPath.h"
#include "dandrix/model/SettingsVersion.h"

#include <filesystem>

namespace dandrix::shell {

StartUpConfiguration checkStartUpConfiguration(common::UtilLib& config, float programVersion,
                                               int revision, const std::string& programFolder)
{
    StartUpConfiguration result;

    // Compared as single-precision numbers, so "3.030000" equals 3.03; a
    // value that is no number counts as another version.
    const auto stored =
        common::parseSingle(config.Read_Ini_String(kSection, "DandrixVersion", "0"));
    if (!stored || *stored != programVersion) {
        // Deletes the section, so it must come before the version is written or the new key would
        // go with it.
        config.Write_Ini_String(std::nullopt, std::nullopt, kSection);
        config.Write_Ini_String(std::string("DandrixVersion"),
                                common::formatNumber(programVersion, "#0.000000"), kSection);
    }

    const std::string revisionText = std::to_string(revision);
    // The running revision is also the default, so a missing key compares equal and is not
    // written; only a different stored revision is replaced.
    if (config.Read_Ini_String(kSection, "Revision", revisionText) != revisionText)
        config.Write_Ini_String(std::string("Revision"), revisionText, kSection);

    result.SeaHomeDirectory =
        common::storedPath(config.ini(), kSection, "HomeDir",
                           config.Read_Ini_String(kSection, "HomeDir", programFolder));
    if (!common::folderExists(result.SeaHomeDirectory)) {
        config.writeFailures().tell({"The HomeDir (Home Directory) path is invalid.  It has been "
                                     "set to the default path: " +
                                         programFolder + ".",
                                     common::Buttons::Ok, common::Icon::None, "Warning"});
        result.SeaHomeDirectory = programFolder;
    }
    std::error_code ec;
    // The error_code form does not throw when the folder cannot be entered; the process then stays
    // in its old folder and start-up goes on.
    std::filesystem::current_path(common::nativePath(result.SeaHomeDirectory), ec);

    // Only a stored 1 gives 1 A and only a stored 50 gives 50 Hz; other numbers count as 5 A and
    // 60 Hz.
    result.oneAmp = config.Read_Ini_Integer(kSection, "DefaultCurrentType", 5) == 1;
    result.fiftyHz = config.Read_Ini_Integer(kSection, "LineFrequency", 60) == 50;

    const std::string versionText = config.Read_Ini_String(
        kSection, "DefaultSettingsVersion", common::shortestText(model::kNewestSettingsVersion));
    const float version = static_cast<float>(common::leadingNumber(versionText));
    // A slot of a version the program does not know could not be saved.
    result.settingsVersion =
        model::Settings_Version_To_Index(version) >= 0 ? version : model::kNewestSettingsVersion;
    return result;
}

// LineFrequency is read at start but not written here, so the stored value stays as it is. The
// version is written in its shortest form, which start-up reads back as a number.
void saveClosingConfiguration(common::UtilLib& config, const std::string& homeDirectory,
                              bool oneAmp, float settingsVersion)
{
    config.Write_Ini_String(std::string("HomeDir"), homeDirectory, kSection);
    common::keepPathBytes(config.ini(), kSection, "HomeDir", homeDirectory);
    config.Write_Ini_String(std::string("DefaultCurrentType"), oneAmp ? "1" : "5", kSection);
    config.Write_Ini_String(std::string("DefaultSettingsVersion"),
                            common::shortestText(settingsVersion), kSection);
}

} // namespace dandrix::shell
