#pragma once
// The test run's own print server. tools/test.sh starts one for its run
// (tools/print-server.sh) and names its socket in SUITE_PRINT_SERVER. Every
// test's main points libcups at it before anything asks for a printer, or,
// where the run has none, at a server that is not there: no test, nor a
// program a test starts (it inherits the environment), can reach a queue of
// the machine, whether the machine runs a print server or not.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// SUITE_PRINT_SERVER's socket; empty when the run has no print server.
inline std::string runPrintServer()
{
    const char* server = std::getenv("SUITE_PRINT_SERVER");
    return server != nullptr ? server : "";
}

inline void useTheRunsPrintServer()
{
    std::string server = runPrintServer();
    if (server.empty()) {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            temp = "/tmp";
        // A folder nobody makes: no server answers there.
        server = (temp / "suite-no-print-server" / "cups.sock").string();
    }
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    // No default printer named by the user's environment either.
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
}

} // namespace testsupport
