#pragma once
// The test run's own print server. tools/test.sh starts one for its run
// (tools/print-server.sh) and names its socket in SUITE_PRINT_SERVER. Every
// test's main points libcups at it before anything asks for a printer, or,
// where the run has none, at a server that is not there: no test, nor a
// program a test starts (it inherits the environment), can reach a queue of
// the machine, whether the machine runs a print server or not. Nor do the
// user's or the machine's own printer settings (a default printer of the
// user's, options per queue, in ~/.cups/lpoptions or /etc/cups/lpoptions):
// libcups finds them through HOME and CUPS_SERVERROOT, which point into a
// folder of the run's own, so that the default is the run's server's.

#include <stdlib.h>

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

// A home folder of the process's own, made empty and removed as it ends.
class PrivateHome
{
public:
    PrivateHome()
    {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            temp = "/tmp";
        std::string path = (temp / "suite-home-XXXXXX").string();
        if (::mkdtemp(path.data()) != nullptr)
            path_ = path;
    }
    ~PrivateHome()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void useTheRunsPrintServer()
{
    static const PrivateHome home;
    const std::string folder =
        home.path().empty() ? std::string("/nonexistent/suite-home") : home.path();
    ::setenv("HOME", folder.c_str(), 1);
    // No client.conf, no lpoptions of the machine's.
    ::setenv("CUPS_SERVERROOT", (folder + "/cups").c_str(), 1);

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
