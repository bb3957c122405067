#pragma once
// FUZZ_CHECK(condition, "invariant"): how a fuzz target states an invariant.
// Under libFuzzer (SUITE_LIBFUZZER) a broken one is printed with its file and
// line and aborts, so that the fuzzer keeps the input as a crash. In the
// corpus replay of the test run it throws fuzz::InvariantBroken instead, so
// that the replay can name the input and go on with the next one.

#include <string>
#include <string_view>
#include <utility>

#ifdef SUITE_LIBFUZZER
#include <cstdio>
#include <cstdlib>
#else
#include <stdexcept>
#endif

namespace fuzz {

#ifndef SUITE_LIBFUZZER
// what() is "<file>:<line>: broken invariant: <invariant>". Not a
// common::RuntimeException, so that no target's catch of a refused read takes it.
class InvariantBroken : public std::logic_error
{
public:
    InvariantBroken(std::string where, std::string invariant)
        : std::logic_error(where + ": broken invariant: " + invariant), where_(std::move(where)),
          invariant_(std::move(invariant))
    {
    }
    const std::string& where() const { return where_; }
    const std::string& invariant() const { return invariant_; }

private:
    std::string where_;
    std::string invariant_;
};
#endif

[[noreturn]] inline void invariantBroken(const char* invariant, const char* file, int line)
{
    std::string_view name(file);
    name.remove_prefix(name.find_last_of("/\\") + 1); // npos + 1: the whole name
    const std::string where = std::string(name) + ":" + std::to_string(line);
#ifdef SUITE_LIBFUZZER
    std::fprintf(stderr, "%s: broken invariant: %s\n", where.c_str(), invariant);
    std::abort();
#else
    throw InvariantBroken(where, invariant);
#endif
}

} // namespace fuzz

#define FUZZ_CHECK(condition, invariant)                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::invariantBroken(invariant, __FILE__, __LINE__);                                \
    } while (false)
