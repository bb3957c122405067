/*
 * Builds the run-time error values that the programs throw and show. An operating-system error
 * enters through fileError(), becomes a number in the errno switch and gets its text from the
 * description table by way of runtimeError(). RuntimeException carries the finished value to a
 * handler, and errorReportText() formats it for the user. The functions share no state.
 */
#include "common/RuntimeError.h"

#include <cerrno>

namespace common {

std::string runtimeErrorDescription(int number)
{
    // Number 0, which a default-constructed RuntimeError holds, also ends at the generic text.
    switch (number) {
    case 5:
        return "Invalid procedure call or argument";
    case err::Overflow:
        return "Overflow";
    case 7:
        return "Out of memory";
    case err::SubscriptOutOfRange:
        return "Subscript out of range";
    case err::DivisionByZero:
        return "Division by zero";
    case err::TypeMismatch:
        return "Type mismatch";
    case err::BadFileName:
        return "Bad file name or number";
    case err::FileNotFound:
        return "File not found";
    case err::BadFileMode:
        return "Bad file mode";
    case err::FileAlreadyOpen:
        return "File already open";
    case err::DeviceIoError:
        return "Device I/O error";
    case err::FileAlreadyExists:
        return "File already exists";
    case err::BadRecordLength:
        return "Bad record length";
    case err::DiskFull:
        return "Disk full";
    case err::InputPastEndOfFile:
        return "Input past end of file";
    case err::BadRecordNumber:
        return "Bad record number";
    case 64:
        return "Bad file name";
    case err::TooManyFiles:
        return "Too many files";
    case err::DeviceUnavailable:
        return "Device unavailable";
    case err::PermissionDenied:
        return "Permission denied";
    case err::DiskNotReady:
        return "Disk not ready";
    case err::RenameAcrossDrives:
        return "Can't rename with different drive";
    case err::PathFileAccessError:
        return "Path/File access error";
    case err::PathNotFound:
        return "Path not found";
    case err::PrinterError:
        return "Printer error";
    case err::DialogCancelled:
        return "Cancel was selected.";
    default:
        return "Application-defined or object-defined error";
    }
}

int runtimeErrorNumberForErrno(int e)
{
    // Several errno values share one number, so the original cannot be recovered from the result.
    // Zero falls to the default and reads as a device error, so call this only after a failure.
    switch (e) {
    case ENOENT:
        return err::FileNotFound;
    case ENOTDIR:
        return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return err::PermissionDenied;
    case EEXIST:
        return err::FileAlreadyExists;
    // An exhausted quota or a file-size limit counts as a full disk, even when the volume has room
    // left.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return err::DiskFull;
    case EMFILE:
    case ENFILE:
        return err::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return err::BadFileName;
    case EXDEV:
        return err::RenameAcrossDrives;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return err::DeviceUnavailable;
    case EISDIR:
    case ELOOP:
        return err::PathFileAccessError;
    case EIO:
    default:
        return err::DeviceIoError;
    }
}

RuntimeError runtimeError(int number, std::string source)
{
    return RuntimeError{number, runtimeErrorDescription(number), std::move(source)};
}

RuntimeError fileError(const std::error_code& ec, std::string source)
{
    // Values are errno numbers only in these two categories. Without the test, a value 2 from
    // another category would be taken for ENOENT on Linux and reported as "File not found".
    const int number =
        ec.category() == std::generic_category() || ec.category() == std::system_category()
            ? runtimeErrorNumberForErrno(ec.value())
            : err::DeviceIoError;
    return runtimeError(number, std::move(source));
}

// The base class is initialised before the member, so the description is copied for what() before
// e is moved into error_.
RuntimeException::RuntimeException(RuntimeError e)
    : std::runtime_error(e.description), error_(std::move(e))
{
}

void rethrowFrom(const RuntimeException& e, std::string source)
{
    // e is const, so a copy takes the new source; number and description stay as they were.
    RuntimeError error = e.error();
    error.source = std::move(source);
    throw RuntimeException(std::move(error));
}

std::string errorReportText(FileAction action, const RuntimeError& e)
{
    // The chosen literal converts to std::string, which selects the overload with a heading, so
    // this is no recursion.
    return errorReportText(action == FileAction::Open
                               ? "There was an error trying to open the File."
                               : "There was an error trying to save the File.",
                           e);
}

std::string errorReportText(const std::string& heading, const RuntimeError& e)
{
    std::string text = heading;
    text += "\r\nError number: " + std::to_string(e.number);
    text += "\r\nError description: " + e.description;
    // An empty source still leaves its label as the last line, and no line break follows.
    text += "\r\nError Source: " + e.source;
    return text;
}

} // namespace common
