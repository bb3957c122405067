#pragma once
// A dialog service for tests: answers come from a script, in order, and every
// dialog shown is recorded with its texts, so tests can check exactly what the
// user would have seen. Nothing ever waits.
//
// A dialog with no scripted answer left gets the unattended answer: the
// default button of a message box, Cancel for every other dialog. A scripted
// answer of the wrong kind is recorded in mismatches() and skipped.

#include "common/DialogService.h"

#include <deque>
#include <variant>

namespace common {

enum class DialogKind { Message, Input, OpenFile, SaveFile, Folder, Printer };

struct ShownDialog
{
    DialogKind kind = DialogKind::Message;
    MessageRequest message; // kind Message
    InputRequest input;     // kind Input
    FileDialogRequest file; // kinds OpenFile and SaveFile
    FolderRequest folder;   // kind Folder
    PrinterRequest printer; // kind Printer
    bool scripted = false;  // false: the unattended answer was given
};

class ScriptedDialogService : public DialogService
{
public:
    explicit ScriptedDialogService(std::string programTitle = "Test")
        : DialogService(std::move(programTitle))
    {
    }

    // Script the next answers, in the order the dialogs will appear.
    ScriptedDialogService& answer(Answer a);
    ScriptedDialogService& answerInput(std::optional<std::string> text);
    ScriptedDialogService& answerOpen(std::optional<std::string> path, int filterIndex = 1);
    ScriptedDialogService& answerSave(std::optional<std::string> path, int filterIndex = 1);
    ScriptedDialogService& answerFolder(std::optional<std::string> folder);
    ScriptedDialogService& answerPrinter(std::optional<PrinterChoice> choice);

    const std::vector<ShownDialog>& shown() const { return shown_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;
    const ShownDialog& last() const { return shown_.back(); }
    size_t pendingAnswers() const { return script_.size(); }
    const std::vector<std::string>& mismatches() const { return mismatches_; }
    void clear();

protected:
    Answer doMessage(const MessageRequest& request) override;
    std::optional<std::string> doInput(const InputRequest& request) override;
    std::optional<FileDialogResult> doOpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> doSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> doChooseFolder(const FolderRequest& request) override;
    std::optional<PrinterChoice> doChoosePrinter(const PrinterRequest& request) override;

private:
    struct Step
    {
        DialogKind kind;
        Answer answer = Answer::Ok;
        std::optional<std::string> text{};
        int filterIndex = 1;
        std::optional<PrinterChoice> printer{};
    };
    std::optional<Step> take(DialogKind kind);

    std::deque<Step> script_;
    std::vector<ShownDialog> shown_;
    std::vector<std::string> mismatches_;
};

// Never blocks: every message box takes its default button and is written to
// standard error; every other dialog is cancelled. For runs without a user
// (Dandrix32's batch mode).
class BatchDialogService : public DialogService
{
public:
    explicit BatchDialogService(std::string programTitle) : DialogService(std::move(programTitle))
    {
    }

    int messagesShown() const { return messages_; }

protected:
    Answer doMessage(const MessageRequest& request) override;
    std::optional<std::string> doInput(const InputRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> doOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileDialogResult> doSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> doChooseFolder(const FolderRequest&) override { return {}; }
    std::optional<PrinterChoice> doChoosePrinter(const PrinterRequest&) override { return {}; }

private:
    int messages_ = 0;
};

// The answer a box gives when nobody is there to press a button.
Answer defaultAnswer(const MessageRequest& request);

} // namespace common
