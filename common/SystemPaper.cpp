#include "common/SystemPaper.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace common {

namespace {

struct KnownPaper
{
    const char* setting; // as the paper setting names it
    const char* name;    // as the printing system names it
    double width, height;
};

// The papers a machine is commonly set to, upright, in points.
constexpr std::array<KnownPaper, 13> kKnown = {{
    {"a3", "A3", 841.89, 1190.55},
    {"a4", "A4", 595.276, 841.89},
    {"a5", "A5", 419.528, 595.276},
    {"a6", "A6", 297.638, 419.528},
    {"b4", "ISOB4", 708.661, 1000.63},
    {"b5", "ISOB5", 498.898, 708.661},
    {"letter", "Letter", 612, 792},
    {"legal", "Legal", 612, 1008},
    {"executive", "Executive", 522, 756},
    {"tabloid", "Tabloid", 792, 1224},
    {"11x17", "Tabloid", 792, 1224},
    {"statement", "Statement", 396, 612},
    {"halfletter", "Statement", 396, 612},
}};

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A paper-setting file holds one word: a few bytes are enough, and a file
// that is not one is read no further.
std::string readHead(const char* path)
{
    constexpr std::size_t kMaxBytes = 4096;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(kMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string settingName()
{
    if (const char* size = std::getenv("PAPERSIZE"); size != nullptr && *size != '\0')
        return size;
    const char* conf = std::getenv("PAPERCONF");
    return paperNameIn(readHead(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize"));
}

} // namespace

PaperSize a4Paper()
{
    return {"A4", 595.276, 841.89};
}

std::optional<PaperSize> paperNamed(std::string_view name)
{
    for (const KnownPaper& p : kKnown)
        if (sameName(name, p.setting) || sameName(name, p.name))
            return PaperSize{p.name, p.width, p.height};
    return std::nullopt;
}

std::string paperNameIn(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (isBlank(text[i])) {
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !isBlank(text[i]) && text[i] != '#')
                ++i;
            return std::string(text.substr(start, i - start));
        }
    }
    return {};
}

PaperSize machinePaper()
{
    return paperNamed(settingName()).value_or(a4Paper());
}

} // namespace common
