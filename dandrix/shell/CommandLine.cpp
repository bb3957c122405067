#include "dandrix/shell/CommandLine.h"

#include "common/StartFolder.h"
#include "common/TextCodec.h"

namespace dandrix::shell {

std::string commandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& a : arguments) {
        if (&a != &arguments.front())
            text += ' ';
        text += a;
    }
    return text;
}

std::vector<std::string> commandLineTokens(const std::string& text)
{
    std::vector<std::string> tokens;
    if (text.empty())
        return tokens;
    std::string::size_type start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        tokens.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return tokens;
        start = comma + 1;
    }
}

bool isBatchForm(const std::string& text)
{
    return common::equalsIgnoreCase(std::string_view(text).substr(0, text.find(',')), "quelvor");
}

std::optional<std::string> batchPath(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    return text.substr(comma + 1);
}

std::vector<std::string> fileFormPaths(const std::string& text, const std::string& startFolder)
{
    // Each token on its own: a comma in the starting folder's name must not
    // split a path.
    std::vector<std::string> paths = commandLineTokens(text);
    for (std::string& path : paths)
        path = common::absoluteArgument(path, startFolder);
    return paths;
}

std::optional<std::string> batchPath(const std::string& text, const std::string& startFolder)
{
    const std::optional<std::string> path = batchPath(text);
    if (!path)
        return std::nullopt;
    return common::absoluteArgument(*path, startFolder);
}

} // namespace dandrix::shell
