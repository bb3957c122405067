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

std::vector<std::string> batchPaths(const std::string& text)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return {};
    std::vector<std::string> paths{text.substr(comma + 1)};
    // Tokens beyond the second are ignored; a comma in the folder's name is
    // kept by the first candidate.
    const std::vector<std::string> tokens = commandLineTokens(text);
    if (tokens.size() > 2)
        paths.push_back(tokens[1]);
    return paths;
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

std::vector<std::string> batchPaths(const std::string& text, const std::string& startFolder)
{
    std::vector<std::string> paths = batchPaths(text);
    for (std::string& path : paths)
        path = common::absoluteArgument(path, startFolder);
    return paths;
}

} // namespace dandrix::shell
