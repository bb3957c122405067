#pragma once
// Replays a fuzz corpus through its target, each input on its own: an input
// that breaks an invariant (FUZZ_CHECK), lets an exception out or returns
// other than 0 is reported by its file name, and the replay goes on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

using TargetFunction = int (*)(const uint8_t* data, size_t size);

struct ReplayFailure
{
    std::string input;   // the file's name in the corpus folder
    std::string problem; // for a broken invariant "<file>:<line>: broken invariant: <text>"
};

struct ReplayResult
{
    int inputs = 0;
    std::vector<ReplayFailure> failures; // one per failing input, in file-name order
};

ReplayResult replayCorpus(const std::filesystem::path& folder, TargetFunction target);

} // namespace fuzz
