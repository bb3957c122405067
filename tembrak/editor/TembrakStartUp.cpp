#include "tembrak/editor/TembrakStartUp.h"

#include "common/NumberFormat.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"

#include <charconv>
#include <filesystem>

namespace tembrak::editor {

common::WindowPlacementKeys mainWindowKeys()
{
    return {"ScreenMode", "WindowTop", "WindowLeft", "WindowHeight", "WindowWidth"};
}

namespace {
// A stored version that is not a number counts as different. Compared as
// the text it is written as, since a version read back as a number need not
// equal the one that was formatted (1.18, 1.57 ...).
bool sameVersion(const std::string& stored, const std::string& versionText)
{
    // Read with "." whatever the locale the window toolkit has set.
    float v = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), v);
    return ec == std::errc() && end == stored.data() + stored.size() &&
           common::formatNumber(v, "#0.000000") == versionText;
}
} // namespace

std::string checkTembrakStartUp(common::UtilLib& config, float programVersion, int revision,
                                const std::string& programFolder)
{
    const std::string versionText = common::formatNumber(programVersion, "#0.000000");
    if (!sameVersion(config.Read_Ini_String(kSection, "TembrakVersion", "0"), versionText)) {
        config.Write_Ini_String(std::nullopt, std::nullopt, kSection);
        config.Read_Ini_String(kSection, "TembrakVersion", versionText);
    }
    const std::string rev = std::to_string(revision);
    if (config.Read_Ini_String(kSection, "Revision", rev) != rev)
        config.Write_Ini_String("Revision", rev, kSection);
    std::string home =
        common::storedPath(config.ini(), kSection, "HomeDir",
                           config.Read_Ini_String(kSection, "HomeDir", programFolder));
    std::error_code ec;
    if (!std::filesystem::is_directory(home, ec))
        home = programFolder;
    return home;
}

std::string commandLinePath(const std::vector<std::string>& arguments,
                            const std::string& startFolder)
{
    std::string line;
    for (const std::string& a : arguments) {
        if (&a != &arguments.front())
            line += ' ';
        line += a;
    }
    return common::absoluteArgument(line, startFolder);
}

} // namespace tembrak::editor
