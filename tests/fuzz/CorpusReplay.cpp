#include "CorpusReplay.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

namespace fuzz {

ReplayResult replayCorpus(const std::filesystem::path& folder, TargetFunction target)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    ReplayResult result;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ++result.inputs;
        std::string problem;
        try {
            if (const int returned = target(bytes.data(), bytes.size()); returned != 0)
                problem = "returned " + std::to_string(returned);
        } catch (const InvariantBroken& e) {
            problem = e.what();
        } catch (const std::exception& e) {
            problem = std::string("let an exception out: ") + e.what();
        } catch (...) {
            problem = "let an exception out";
        }
        if (!problem.empty())
            result.failures.push_back({file.filename().string(), problem});
    }
    return result;
}

} // namespace fuzz
