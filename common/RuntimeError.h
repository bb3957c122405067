#pragma once
// Run-time errors as the programs report them: a number from the classic
// BASIC run-time table (file errors 52 to 76, type mismatch 13, overflow 6 ...),
// a description and the component that raised it. File-system failures are
// mapped to these numbers once, here, so every message shows the same ones.

#include <stdexcept>
#include <string>
#include <system_error>

namespace common {

namespace err {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIoError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int BadRecordLength = 59;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int RenameAcrossDrives = 74;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int PrinterError = 482;
inline constexpr int DialogCancelled = 32755;
} // namespace err

struct RuntimeError
{
    int number = 0;
    std::string description;
    std::string source;
};

// The standard description of an error number ("File not found"); a generic
// text for numbers outside the table.
std::string runtimeErrorDescription(int number);

// Maps an operating-system error (errno value) to the run-time error number.
int runtimeErrorNumberForErrno(int errnoValue);

RuntimeError runtimeError(int number, std::string source = {});
RuntimeError fileError(const std::error_code& ec, std::string source = {});

// Thrown by the file helpers; carries the run-time error.
class RuntimeException : public std::runtime_error
{
public:
    explicit RuntimeException(RuntimeError e);
    const RuntimeError& error() const { return error_; }

private:
    RuntimeError error_;
};

// Raises e again as coming from source: a reader reports the errors of the
// parsing it calls as its own.
[[noreturn]] void rethrowFrom(const RuntimeException& e, std::string source);

// The general message of a failed open or save:
//   "There was an error trying to open the File." CR LF "Error number: " n CR LF
//   "Error description: " d CR LF "Error Source: " s
enum class FileAction { Open, Save };
std::string errorReportText(FileAction action, const RuntimeError& e);
// The same lines under any heading: heading CR LF "Error number: " n ...
std::string errorReportText(const std::string& heading, const RuntimeError& e);

} // namespace common
