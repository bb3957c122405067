/*
 * Answers dialogs without a user, either from a queue of prepared steps or, in the batch service,
 * with fixed replies. The answer functions append steps; each scripted dialog fills a ShownDialog
 * with its request, asks take() for the front step, records the dialog and turns the step into its
 * return value. Steps must therefore be queued before the dialog that needs them appears.
 */
#include "common/ScriptedDialogService.h"

#include <cstdio>

namespace common {

namespace {
const char* kindName(DialogKind k)
{
    switch (k) {
    case DialogKind::Message:
        return "message box";
    case DialogKind::Input:
        return "input box";
    case DialogKind::OpenFile:
        return "open dialog";
    case DialogKind::SaveFile:
        return "save dialog";
    case DialogKind::Folder:
        return "folder dialog";
    case DialogKind::Printer:
        return "printer dialog";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so a compiler
    // can warn when a new kind lacks a name.
    return "dialog";
}
} // namespace

Answer defaultAnswer(const MessageRequest& request)
{
    // The default button is an index into the box's button set. With two buttons, index 1 gives
    // the second, while index 2 is out of range and gives the first. The set must not be empty, as
    // front() needs an element.
    const auto set = buttonsOf(request.buttons);
    const size_t i = static_cast<size_t>(request.defaultButton);
    return i < set.size() ? set[i] : set.front();
}

ScriptedDialogService& ScriptedDialogService::answer(Answer a)
{
    Step s{DialogKind::Message};
    s.answer = a;
    script_.push_back(s);
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerInput(std::optional<std::string> text)
{
    Step s{DialogKind::Input};
    // An absent text scripts Cancel; an empty string is a different answer, an input confirmed
    // with nothing in it.
    s.text = std::move(text);
    script_.push_back(s);
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerOpen(std::optional<std::string> path,
                                                         int filterIndex)
{
    Step s{DialogKind::OpenFile};
    s.text = std::move(path);
    s.filterIndex = filterIndex;
    script_.push_back(s);
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerSave(std::optional<std::string> path,
                                                         int filterIndex)
{
    Step s{DialogKind::SaveFile};
    s.text = std::move(path);
    s.filterIndex = filterIndex;
    script_.push_back(s);
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerFolder(std::optional<std::string> folder)
{
    Step s{DialogKind::Folder};
    s.text = std::move(folder);
    script_.push_back(s);
    return *this;
}

ScriptedDialogService& ScriptedDialogService::answerPrinter(std::optional<PrinterChoice> choice)
{
    Step s{DialogKind::Printer};
    s.printer = std::move(choice);
    script_.push_back(s);
    return *this;
}

std::vector<std::string> ScriptedDialogService::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& d : shown_)
        if (d.kind == DialogKind::Message)
            texts.push_back(d.message.text);
    return texts;
}

void ScriptedDialogService::clear()
{
    // Unused steps go too, so a leftover answer cannot reach a later dialog.
    script_.clear();
    shown_.clear();
    mismatches_.clear();
}

std::optional<ScriptedDialogService::Step> ScriptedDialogService::take(DialogKind kind)
{
    // An exhausted script is not a mismatch; it shows only as scripted = false in the recorded
    // dialog.
    if (script_.empty())
        return std::nullopt;
    // The step is copied out and removed before its kind is checked, so a wrong one cannot block
    // those behind it. With a save step and then a message step queued, a first message box notes
    // "expected a save dialog, got a message box" and takes its default; a second box gets the
    // message step.
    Step s = script_.front();
    script_.pop_front();
    if (s.kind != kind) {
        mismatches_.push_back(std::string("expected a ") + kindName(s.kind) + ", got a " +
                              kindName(kind));
        return std::nullopt;
    }
    return s;
}

Answer ScriptedDialogService::doMessage(const MessageRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::Message;
    d.message = request;
    auto s = take(DialogKind::Message);
    // Set before push_back, because shown_ stores a copy of d.
    d.scripted = s.has_value();
    shown_.push_back(d);
    if (!s)
        return defaultAnswer(request);
    const auto set = buttonsOf(request.buttons);
    bool offered = false;
    for (Answer a : set)
        offered = offered || a == s->answer;
    // The dialog is already recorded as scripted here, so only mismatches_ reveals that the
    // default replaced the answer.
    if (!offered) {
        mismatches_.push_back("scripted answer is not a button of the box: " + request.text);
        return defaultAnswer(request);
    }
    return s->answer;
}

std::optional<std::string> ScriptedDialogService::doInput(const InputRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::Input;
    d.input = request;
    auto s = take(DialogKind::Input);
    d.scripted = s.has_value();
    shown_.push_back(d);
    // A scripted Cancel and a missing step return the same empty result; the scripted flag tells
    // them apart.
    return s ? s->text : std::nullopt;
}

std::optional<FileDialogResult> ScriptedDialogService::doOpenFile(const FileDialogRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::OpenFile;
    d.file = request;
    auto s = take(DialogKind::OpenFile);
    d.scripted = s.has_value();
    shown_.push_back(d);
    if (!s || !s->text)
        return std::nullopt;
    // The filter index is passed on as scripted, without comparing it to the filters in the
    // request.
    return FileDialogResult{*s->text, s->filterIndex};
}

std::optional<FileDialogResult> ScriptedDialogService::doSaveFile(const FileDialogRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::SaveFile;
    d.file = request;
    auto s = take(DialogKind::SaveFile);
    // An open step does not serve here: take() would drop it as a mismatch and the dialog would be
    // cancelled.
    d.scripted = s.has_value();
    shown_.push_back(d);
    if (!s || !s->text)
        return std::nullopt;
    return FileDialogResult{*s->text, s->filterIndex};
}

std::optional<std::string> ScriptedDialogService::doChooseFolder(const FolderRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::Folder;
    d.folder = request;
    auto s = take(DialogKind::Folder);
    d.scripted = s.has_value();
    shown_.push_back(d);
    // The folder is returned as scripted; nothing here looks for it on disk.
    return s ? s->text : std::nullopt;
}

std::optional<PrinterChoice> ScriptedDialogService::doChoosePrinter(const PrinterRequest& request)
{
    ShownDialog d;
    d.kind = DialogKind::Printer;
    d.printer = request;
    auto s = take(DialogKind::Printer);
    d.scripted = s.has_value();
    shown_.push_back(d);
    return s ? s->printer : std::nullopt;
}

Answer BatchDialogService::doMessage(const MessageRequest& request)
{
    ++messages_;
    // Title and text are passed as arguments, not as the format, so a percent sign in them prints
    // literally.
    std::fprintf(stderr, "%s: %s\n", request.title.c_str(), request.text.c_str());
    return defaultAnswer(request);
}

} // namespace common
