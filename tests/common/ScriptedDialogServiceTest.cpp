#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

using common::Answer;
using common::BatchDialogService;
using common::Buttons;
using common::DialogKind;
using common::Icon;
using common::ScriptedDialogService;

common::MessageRequest box(Buttons buttons, int defaultButton, std::string text = "Text")
{
    common::MessageRequest r;
    r.text = std::move(text);
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return r;
}

TEST(ScriptedDialogService, GivesTheScriptedAnswersInOrderAndRecordsEveryDialog)
{
    ScriptedDialogService dialogs("Dandrix32");
    common::PrinterChoice printer;
    printer.outputFile = "/tmp/out.pdf";
    printer.copies = 2;
    dialogs.answer(Answer::No)
        .answerInput("Feeder 1")
        .answerOpen("/data/a.bin", 2)
        .answerSave(std::nullopt)
        .answerFolder("/home/relay")
        .answerPrinter(printer)
        .answer(Answer::Retry);

    EXPECT_EQ(dialogs.message("Save changes?", Buttons::YesNoCancel, Icon::Question), Answer::No);
    EXPECT_EQ(dialogs.input({"Name:", "", ""}), std::optional<std::string>("Feeder 1"));
    const auto opened = dialogs.openFile({});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path, "/data/a.bin");
    EXPECT_EQ(opened->filterIndex, 2);
    EXPECT_EQ(dialogs.saveFile({}), std::nullopt); // a scripted Cancel
    EXPECT_EQ(dialogs.chooseFolder({}), std::optional<std::string>("/home/relay"));
    const auto chosen = dialogs.choosePrinter({});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->outputFile, "/tmp/out.pdf");
    EXPECT_EQ(chosen->copies, 2);
    EXPECT_EQ(dialogs.message("Device busy", Buttons::RetryCancel, Icon::Exclamation),
              Answer::Retry);

    const DialogKind kinds[] = {DialogKind::Message,  DialogKind::Input,  DialogKind::OpenFile,
                                DialogKind::SaveFile, DialogKind::Folder, DialogKind::Printer,
                                DialogKind::Message};
    ASSERT_EQ(dialogs.shown().size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(dialogs.shown()[i].kind, kinds[i]) << i;
        EXPECT_TRUE(dialogs.shown()[i].scripted) << i;
    }
    EXPECT_EQ(dialogs.shown()[0].message.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(dialogs.shown()[0].message.icon, Icon::Question);
    EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{"Save changes?", "Device busy"}));
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    EXPECT_TRUE(dialogs.mismatches().empty());
}

TEST(ScriptedDialogService, UnattendedMessageTakesTheDefaultButton)
{
    struct Case
    {
        Buttons buttons;
        int defaultButton;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::Ok, 0, Answer::Ok},
        {Buttons::OkCancel, 1, Answer::Cancel},
        {Buttons::AbortRetryIgnore, 1, Answer::Retry},
        {Buttons::YesNoCancel, 2, Answer::Cancel},
        {Buttons::YesNo, 1, Answer::No},
        {Buttons::RetryCancel, 0, Answer::Retry},
        {Buttons::YesNo, 5, Answer::Yes}, // out of range: the first button
    };
    for (const Case& c : cases) {
        ScriptedDialogService dialogs;
        EXPECT_EQ(dialogs.message(box(c.buttons, c.defaultButton)), c.expected);
        EXPECT_FALSE(dialogs.last().scripted);
    }
}

TEST(ScriptedDialogService, UnattendedOtherDialogsAreCancelled)
{
    ScriptedDialogService dialogs;
    EXPECT_EQ(dialogs.input({"Name:", "", "default"}), std::nullopt);
    EXPECT_EQ(dialogs.openFile({}), std::nullopt);
    EXPECT_EQ(dialogs.saveFile({}), std::nullopt);
    EXPECT_EQ(dialogs.chooseFolder({}), std::nullopt);
    EXPECT_EQ(dialogs.choosePrinter({}), std::nullopt);
    ASSERT_EQ(dialogs.shown().size(), 5u);
    for (const auto& d : dialogs.shown())
        EXPECT_FALSE(d.scripted);
    EXPECT_TRUE(dialogs.mismatches().empty());
}

TEST(ScriptedDialogService, AnswerOfTheWrongKindIsRecordedAndSkipped)
{
    ScriptedDialogService dialogs;
    dialogs.answerInput("text").answer(Answer::Ok);
    // The message meets the input answer: recorded, used up, default given.
    EXPECT_EQ(dialogs.message(box(Buttons::YesNo, 1)), Answer::No);
    EXPECT_FALSE(dialogs.last().scripted);
    ASSERT_EQ(dialogs.mismatches().size(), 1u);
    EXPECT_NE(dialogs.mismatches()[0].find("input box"), std::string::npos);
    EXPECT_EQ(dialogs.pendingAnswers(), 1u);
    // The next one is a button that this box does not have.
    EXPECT_EQ(dialogs.message(box(Buttons::RetryCancel, 1, "Device busy")), Answer::Cancel);
    ASSERT_EQ(dialogs.mismatches().size(), 2u);
    EXPECT_NE(dialogs.mismatches()[1].find("Device busy"), std::string::npos);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);

    dialogs.clear();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.mismatches().empty());
}

TEST(ScriptedDialogService, EmptyTitlesShowTheProgramTitle)
{
    ScriptedDialogService dialogs("Quelvor32");
    dialogs.message("a", Buttons::Ok, Icon::None);
    EXPECT_EQ(dialogs.last().message.title, "Quelvor32");
    dialogs.message("b", Buttons::Ok, Icon::None, "File Error");
    EXPECT_EQ(dialogs.last().message.title, "File Error");
    dialogs.setProgramTitle("Tembrak32");
    dialogs.input({"Prompt", "", ""});
    EXPECT_EQ(dialogs.last().input.title, "Tembrak32");
    dialogs.input({"Prompt", "Group", ""});
    EXPECT_EQ(dialogs.last().input.title, "Group");
}

TEST(BatchDialogService, NeverWaitsAndTakesTheDefaultButton)
{
    BatchDialogService dialogs("Dandrix32");
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogs.message(box(Buttons::YesNoCancel, 1, "Overwrite report?")), Answer::No);
    EXPECT_EQ(dialogs.message(box(Buttons::OkCancel, 0, "Done")), Answer::Ok);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Dandrix32: Overwrite report?"), std::string::npos);
    EXPECT_EQ(dialogs.messagesShown(), 2);

    EXPECT_EQ(dialogs.input({"Name:", "", "x"}), std::nullopt);
    EXPECT_EQ(dialogs.openFile({}), std::nullopt);
    EXPECT_EQ(dialogs.saveFile({}), std::nullopt);
    EXPECT_EQ(dialogs.chooseFolder({}), std::nullopt);
    EXPECT_EQ(dialogs.choosePrinter({}), std::nullopt);
}

} // namespace
