/*
 * Tells the two kinds of logic file apart, either by content or by name extension. The content
 * test looks for a zero byte in the first PlcFileRecord::kSize bytes: one there means KRV720, none
 * means KRV710 text. An empty or missing file gives no model.
 */
#include "tembrak/logic/LogicFileModel.h"

#include "common/FileIo.h"
#include "common/PathSplit.h"
#include "common/PlcFileRecord.h"
#include "common/TextCodec.h"
#include "tembrak/logic/LogicState.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace tembrak::logic {

std::optional<int16_t> logicModelOfBytes(std::span<const uint8_t> bytes)
{
    const auto head = bytes.first(std::min(bytes.size(), common::PlcFileRecord::kSize));
    if (head.empty())
        return std::nullopt;
    return std::find(head.begin(), head.end(), uint8_t{0}) != head.end() ? plcmodel::Krv720
                                                                         : plcmodel::Krv710;
}

std::optional<int16_t> logicModelOfFile(const std::string& path)
{
    if (!common::fileExists(path))
        return std::nullopt;
    std::ifstream in(common::nativePath(path), std::ios::binary);
    std::vector<uint8_t> head(common::PlcFileRecord::kSize);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the record ends the read early, so the buffer is cut to the bytes
    // received; leftover zeros would otherwise make a short text file look like KRV720.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return logicModelOfBytes(head);
}

std::optional<int16_t> logicModelOfName(const std::string& path)
{
    // Taking the last component first keeps a dot in a folder name from counting.
    const std::string name = common::lastPathComponent(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return std::nullopt;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    if (common::equalsIgnoreCase(extension, "ckv"))
        return plcmodel::Krv710;
    if (common::equalsIgnoreCase(extension, "pl"))
        return plcmodel::Krv720;
    return std::nullopt;
}

} // namespace tembrak::logic
