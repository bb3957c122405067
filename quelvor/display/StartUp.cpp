/*
 * Checks the stored settings at start-up, picks up to two files from the command line and stores
 * the window scale. checkStartUpConfiguration() changes the current folder, which is why
 * commandLineFiles() is told the starting folder instead of asking for the current one.
 */
#include "quelvor/display/StartUp.h"

#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/NumberParse.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"
#include "common/TextCodec.h"

#include <cmath>
#include <filesystem>

namespace quelvor::display {

StartUpConfiguration checkStartUpConfiguration(common::ModUtilLib& config, float programVersion,
                                               int revision, const std::string& programFolder)
{
    constexpr const char* section = common::ModUtilLib::kSection;
    StartUpConfiguration result;

    // Compared as single-precision numbers, so "3.040000" equals 3.04.
    const std::string stored = config.Get_Ini_String("QuelvorVersion", "0");
    const auto storedVersion = common::parseSingle(stored);
    // Text that is no number counts as a mismatch, just as another version does.
    if (!storedVersion || *storedVersion != programVersion)
        config.Put_Ini_String(std::nullopt, std::nullopt, section);

    const std::string revisionText = std::to_string(revision);
    // The default is the current revision, so an absent entry compares equal and is not written; a
    // different or unreadable one is replaced.
    const auto storedRevision =
        common::parseNumber(config.Get_Ini_String("Revision", revisionText));
    if (!storedRevision || *storedRevision != revision)
        config.Put_Ini_String(std::string("Revision"), revisionText, section);

    // Letter case does not matter, but the word does: "True" switches the traces on, "1" or "yes"
    // leaves them off.
    result.ShowHSLogicTraces =
        common::toUpperAscii(config.Get_Ini_String("HSLogicTraces", "FALSE")) == "TRUE";

    result.HomeDirectory = common::storedPath(config.ini(), section, "HomeDir",
                                              config.Get_Ini_String("HomeDir", programFolder));
    if (!common::folderExists(result.HomeDirectory)) {
        // The entry is cleared before it is read again; otherwise the second read would bring back
        // the path just rejected instead of programFolder.
        config.Put_Ini_String(std::string("HomeDir"), std::nullopt, section);
        result.HomeDirectory = config.Get_Ini_String("HomeDir", programFolder);
        config.writeFailures().tell({"The Home directory path in the Haldrix.ini file is invalid.  "
                                     "It has been changed to the directory where Quelvor was "
                                     "installed.",
                                     common::Buttons::Ok, common::Icon::Exclamation, "Warning"});
    }
    std::error_code ec;
    // With an error code this call does not throw, so a folder that cannot be entered does not
    // stop the start-up.
    std::filesystem::current_path(common::nativePath(result.HomeDirectory), ec);
    return result;
}

CommandLineFiles commandLineFiles(const std::vector<std::string>& arguments,
                                  const std::string& startFolder)
{
    // Each argument is one token, so a path with blanks, quoted for the
    // shell or given by a file manager, stays whole.
    const std::vector<std::string>& tokens = arguments;
    CommandLineFiles files;
    // The position decides the role: when the first file does not exist, the second still becomes
    // the secondary and the reference stays empty. Arguments after the second are ignored.
    for (size_t i = 0; i < tokens.size() && i < 2; ++i) {
        // The home folder is current by now: a relative token is the user's
        // name for a file in the folder the program was started in.
        const std::string path = common::absoluteArgument(tokens[i], startFolder);
        if (path.empty() || !common::fileExists(path))
            continue;
        (i == 0 ? files.reference : files.secondary) = path;
    }
    return files;
}

void saveWindowScale(common::ModUtilLib& config, float windowScale)
{
    // Stored as a whole percentage, halves rounded away from zero: 1.25 gives 125 and 1.125 gives
    // 113.
    const long percent = std::lround(windowScale * 100.0f);
    config.Put_Ini_String(std::string("WinScale"), std::to_string(percent),
                          common::ModUtilLib::kSection);
}

} // namespace quelvor::display
