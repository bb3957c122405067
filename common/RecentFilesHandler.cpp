#include "common/RecentFilesHandler.h"
#include "common/StartFolder.h"
#include "common/StoredPath.h"

#include "common/ModUtilLib.h"
#include "common/PathSplit.h"
#include "common/TextCodec.h"
#include "common/UtilLib.h"

#include <charconv>
#include <string_view>

namespace common {

namespace {
std::string keyName(int i)
{
    return "Recent" + std::to_string(i);
}

// The key beside "Recent3" that keeps the exact bytes of a path its value
// cannot hold: "Recent3Bytes".
std::string bytesKeyName(int i)
{
    return bytesKeyOf(keyName(i));
}

struct StoredFields
{
    std::string fullPath, fileName, kind;
};

// Splits a stored value "full path,file name,code" where the path and the
// name may hold commas themselves: the code is what follows the last comma.
// The name is the path's last component, so of the commas before the code the
// first one whose right side is a separator-free end of its left side divides
// path and name ("/r/a,b.krv,a,b.krv,1"); a value where none does is divided at
// its last two commas. Nullopt for fewer than two commas.
std::optional<StoredFields> splitStoredValue(const std::string& value)
{
    const size_t last = value.rfind(',');
    if (last == std::string::npos || last == 0)
        return std::nullopt;
    const std::string rest = value.substr(0, last);
    const size_t fallback = rest.rfind(',');
    if (fallback == std::string::npos)
        return std::nullopt;
    size_t divider = fallback;
    for (size_t comma = rest.find(','); comma != fallback; comma = rest.find(',', comma + 1)) {
        const std::string_view path(rest.data(), comma);
        const std::string_view name = std::string_view(rest).substr(comma + 1);
        if (name.find_first_of("\\/") == std::string_view::npos && path.ends_with(name)) {
            divider = comma;
            break;
        }
    }
    return StoredFields{rest.substr(0, divider), rest.substr(divider + 1), value.substr(last + 1)};
}

std::string saveFailureText(const std::string& section)
{
    return "There was an error saving the window position information for " + section;
}

std::optional<int16_t> parseKind(const std::string& text)
{
    const std::string t = trimBlanks(text);
    int16_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty())
        return std::nullopt;
    return v;
}
} // namespace

RecentFilesHandler::RecentFilesHandler(DialogService& dialogs, std::string iniPath,
                                       Splitter splitter, KeyWriter emptyKeyWriter)
    : dialogs_(dialogs), ini_(std::move(iniPath)), splitter_(splitter),
      emptyKeyWriter_(std::move(emptyKeyWriter))
{
}

RecentFilesHandler RecentFilesHandler::forQuelvor(DialogService& dialogs, ModUtilLib& config)
{
    RecentFilesHandler list(dialogs, config.ini().path(), Splitter::SplitFilePath,
                            [&config](const auto& key, const auto& value, const auto& section) {
                                config.Put_Ini_String(key, value, section);
                            });
    list.tellSaveFailure_ = [&config](const std::string& section) {
        config.writeFailures().tell(saveFailureText(section));
    };
    return list;
}

RecentFilesHandler RecentFilesHandler::forUtilLib(DialogService& dialogs, UtilLib& config,
                                                  SaveFailure saveFailure)
{
    RecentFilesHandler list(dialogs, config.ini().path(), Splitter::SplitPathParts,
                            [&config](const auto& key, const auto& value, const auto& section) {
                                config.Write_Ini_String(key, value, section);
                            });
    if (saveFailure == SaveFailure::UtilLibWarning)
        list.tellSaveFailure_ = [&config](const std::string& section) {
            config.showWriteFailure(section);
        };
    else
        list.tellSaveFailure_ = [&config](const std::string& section) {
            config.writeFailures().tell(saveFailureText(section));
        };
    return list;
}

void RecentFilesHandler::Add_To_Recent_Files(RecentFilesMenuView& menu,
                                             const std::string& givenPath,
                                             const std::string& section, int16_t fileKind)
{
    // One entry per file however its path was spelt ("a/../b", "./b").
    const std::string fullPath = tidyPath(givenPath);
    const std::string wanted = toUpperWindows1252(fullPath);
    for (int i = 0; i < kListSize; ++i)
        if (toUpperWindows1252(RecentFiles[i].fullPath) == wanted)
            return;
    for (int i = kListSize; i > 0; --i)
        RecentFiles[i] = RecentFiles[i - 1];

    std::string folder, name, extension;
    if (splitter_ == Splitter::SplitFilePath)
        ModUtilLib::Split_File_Path(fullPath, folder, name, extension);
    else
        Split_Path_Parts(fullPath, folder, name, extension);
    // A name the splitter gives no extension for (none, or one character) is
    // shown as it stands on disk. The name is the caption, readable whatever
    // bytes it holds, as the file gives it back; the path keeps the bytes.
    const std::string fileName =
        storedText(extension.empty() ? lastPathComponent(fullPath) : name + "." + extension);
    RecentFiles[0] = RecentFileEntry{fullPath, fileName, fileKind};

    Update_Recent_Files_Menu(menu);
    Save_Recent_Files(section);
}

void RecentFilesHandler::Save_Recent_Files(const std::string& section)
{
    for (int i = 0; i < kListSize; ++i) {
        const auto& e = RecentFiles[i];
        const std::string value = e.fullPath + "," + e.fileName + "," + std::to_string(e.fileKind);
        bool written = ini_.write(section, keyName(i), value);
        // A path the value cannot give back whole (bytes of no UTF-8, a line
        // break) is kept exactly beside it; the value stays as readers know it.
        const std::string bytesKey = bytesKeyName(i);
        if (written && storedPathForm(e.fullPath) != e.fullPath)
            written = ini_.write(section, bytesKey, escapeBytes(e.fullPath));
        else if (written && !ini_.readString(section, bytesKey, "").empty())
            written = ini_.write(section, bytesKey, std::nullopt);
        if (!written) {
            if (tellSaveFailure_)
                tellSaveFailure_(section);
            else
                dialogs_.message(saveFailureText(section), Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
}

void RecentFilesHandler::Load_Recent_Files(const std::string& section)
{
    for (int i = 0; i < kListSize; ++i) {
        const std::string key = keyName(i);
        const std::string value = ini_.readString(section, key, "");
        if (!ini_.exists()) {
            if (emptyKeyWriter_)
                emptyKeyWriter_(key, std::string(), section);
            else
                ini_.write(section, key, std::string());
            continue;
        }
        const auto fields = splitStoredValue(value);
        if (fields && !fields->fullPath.empty()) {
            if (auto kind = parseKind(fields->kind)) {
                // The exact bytes, where they are kept for this very path (a
                // program that knows no such key may have changed the value).
                const std::string fullPath =
                    pathFromStored(fields->fullPath, ini_.readString(section, bytesKeyName(i), "",
                                                                     std::string::npos));
                RecentFiles[i] = RecentFileEntry{fullPath, fields->fileName, *kind};
                continue;
            }
        }
        RecentFiles[i] = RecentFileEntry{};
        if (value.find(',') == std::string::npos && value.find("EMPTY") == std::string::npos)
            ini_.write(section, key, std::string("EMPTY"));
    }
}

void RecentFilesHandler::Update_Recent_Files_Menu(RecentFilesMenuView& menu) const
{
    bool anyShown = false;
    for (int i = 0; i < kListSize; ++i) {
        const auto& e = RecentFiles[i];
        if (e.fileKind != 0) {
            menu.setRecentItem(i, e.fileName, true, true);
            anyShown = true;
        } else {
            menu.setRecentItem(i, "EMPTY", true, false);
        }
    }
    menu.setRecentSeparatorVisible(anyShown);
}

void RecentFilesHandler::Remove_Recent_File(RecentFilesMenuView& menu, int index)
{
    if (index < 0 || index >= kListSize)
        return;
    RecentFiles[kListSize] = RecentFileEntry{};
    for (int i = index; i < kListSize; ++i)
        RecentFiles[i] = RecentFiles[i + 1];
    Update_Recent_Files_Menu(menu);
}

} // namespace common
