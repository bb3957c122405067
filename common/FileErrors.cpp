#include "common/FileErrors.h"

#include <string>

namespace common {

int16_t File_Errors(int errorNumber, DialogService& dialogs)
{
    return File_Errors(errorNumber, dialogs, {});
}

int16_t File_Errors(int errorNumber, DialogService& dialogs, const std::string& heading)
{
    const std::string newLine = "\r\n";
    std::string text;
    Buttons buttons = Buttons::Ok;
    switch (errorNumber) {
    case 52:
    case 64:
        text = "That filename is illegal." + newLine +
               "Check the filename for improper format or illegal characters.";
        break;
    case 53:
        text = "File not found.";
        break;
    case 54:
        text = "Can't open your file for that type of access.";
        break;
    case 55:
        text = "This file is already open.";
        break;
    case 57:
        text = "Internal disk error.";
        break;
    case 58:
        text = "File already exists.  Overwrite the file?";
        buttons = Buttons::YesNo;
        break;
    case 59:
        text = "Bad record length.";
        break;
    case 61:
        text = "Disk is full. " + newLine + "Clear some space and Retry or press Cancel.";
        buttons = Buttons::RetryCancel;
        break;
    case 62:
        text = std::string("This file has a nonstandard end-of-file marker, ") +
               "or an attempt was made to read beyond " + "the end-of-file marker.";
        break;
    case 63:
        text = "Bad record number.";
        break;
    case 67:
        text = "Can't open file.  Too many files are open.";
        break;
    case 68:
        text = "That device appears unavailable.";
        buttons = Buttons::RetryCancel;
        break;
    case 70:
        text = "Access denied.  File may be locked or in use by another program.";
        break;
    case 71:
        text = "Drive not ready.  Insert disk and select Retry or press Cancel.";
        buttons = Buttons::RetryCancel;
        break;
    case 74:
        text = "Can't rename with different drive.";
        break;
    case 75:
        text = "The selected path can not be accessed.";
        break;
    case 76:
        text = "That path doesn't exist.";
        break;
    default:
        return fileerrors::NotHandled;
    }
    if (!heading.empty())
        text = heading + newLine + text;
    switch (dialogs.message(text, buttons, Icon::Exclamation, "Disk Error")) {
    case Answer::Retry:
        return fileerrors::Retry;
    case Answer::Yes:
        return fileerrors::Overwrite;
    case Answer::Ignore:
        return fileerrors::Ignore;
    default:
        return fileerrors::GiveUp;
    }
}

} // namespace common
