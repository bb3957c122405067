/*
 * Forwards each public dialog call to the virtual function that an implementation supplies, and
 * hands its answer back unchanged. Message and input boxes first have an empty title replaced by
 * the program's.
 */
#include "common/DialogService.h"

namespace common {

std::vector<Answer> buttonsOf(Buttons buttons)
{
    // The order counts, since a request's defaultButton indexes this list: 1 in YesNoCancel is No.
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    // Reached only by a value outside the enumerators; the list is still not empty.
    return {Answer::Ok};
}

std::string DialogService::resolvedTitle(const std::string& title) const
{
    // Read at each call, so a later setProgramTitle shows in the next box.
    return title.empty() ? programTitle_ : title;
}

Answer DialogService::message(const MessageRequest& request)
{
    // The title is filled in on a copy, as the caller's request is const.
    MessageRequest r = request;
    r.title = resolvedTitle(r.title);
    return doMessage(r);
}

Answer DialogService::message(const std::string& text, Buttons buttons, Icon icon,
                              const std::string& title)
{
    // defaultButton keeps its 0, the first button.
    MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.title = title;
    return message(r);
}

std::optional<std::string> DialogService::input(const InputRequest& request)
{
    InputRequest r = request;
    r.title = resolvedTitle(r.title);
    return doInput(r);
}

std::optional<FileDialogResult> DialogService::openFile(const FileDialogRequest& request)
{
    return doOpenFile(request);
}

std::optional<FileDialogResult> DialogService::saveFile(const FileDialogRequest& request)
{
    return doSaveFile(request);
}

std::optional<std::string> DialogService::chooseFolder(const FolderRequest& request)
{
    return doChooseFolder(request);
}

std::optional<PrinterChoice> DialogService::choosePrinter(const PrinterRequest& request)
{
    return doChoosePrinter(request);
}

} // namespace common
