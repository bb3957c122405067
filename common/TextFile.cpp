#include "common/TextFile.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"

namespace common {

std::vector<std::string> readTextLines(const std::string& path, const std::string& source)
{
    return splitLines(cp1252ToUtf8(readFileText(path, source)));
}

void writeTextLines(const std::string& path, const std::vector<std::string>& lines,
                    const std::string& source)
{
    writeFileAtomically(path, utf8ToCp1252(joinLinesCrLf(lines)), source);
}

} // namespace common
