#include "common/FileErrors.h"
#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace common;

TEST(FileErrors, MessagesButtonsAndResults)
{
    struct Case
    {
        int error;
        std::optional<Answer> answer;
        int16_t result;
        Buttons buttons;
        const char* text;
    };
    const Case cases[] = {
        {53, Answer::Ok, 2, Buttons::Ok, "File not found."},
        {61, Answer::Retry, 0, Buttons::RetryCancel,
         "Disk is full. \r\nClear some space and Retry or press Cancel."},
        {61, Answer::Cancel, 2, Buttons::RetryCancel, nullptr},
        {58, Answer::Yes, 4, Buttons::YesNo, "File already exists.  Overwrite the file?"},
        {58, Answer::No, 2, Buttons::YesNo, nullptr},
        {64, Answer::Ok, 2, Buttons::Ok,
         "That filename is illegal.\r\nCheck the filename for improper format or illegal "
         "characters."},
        {62, Answer::Ok, 2, Buttons::Ok,
         "This file has a nonstandard end-of-file marker, or an attempt was made to read beyond "
         "the end-of-file marker."},
        {71, Answer::Retry, 0, Buttons::RetryCancel,
         "Drive not ready.  Insert disk and select Retry or press Cancel."},
        {68, Answer::Cancel, 2, Buttons::RetryCancel, "That device appears unavailable."},
        {52, Answer::Ok, 2, Buttons::Ok, nullptr},
        {54, Answer::Ok, 2, Buttons::Ok, "Can't open your file for that type of access."},
        {55, Answer::Ok, 2, Buttons::Ok, "This file is already open."},
        {57, Answer::Ok, 2, Buttons::Ok, "Internal disk error."},
        {59, Answer::Ok, 2, Buttons::Ok, "Bad record length."},
        {63, Answer::Ok, 2, Buttons::Ok, "Bad record number."},
        {67, Answer::Ok, 2, Buttons::Ok, "Can't open file.  Too many files are open."},
        {70, Answer::Ok, 2, Buttons::Ok,
         "Access denied.  File may be locked or in use by another program."},
        {74, Answer::Ok, 2, Buttons::Ok, "Can't rename with different drive."},
        {75, Answer::Ok, 2, Buttons::Ok, "The selected path can not be accessed."},
        {76, Answer::Ok, 2, Buttons::Ok, "That path doesn't exist."},
    };
    for (const auto& c : cases) {
        ScriptedDialogService d("Quelvor32");
        d.answer(*c.answer);
        EXPECT_EQ(File_Errors(c.error, d), c.result) << c.error;
        ASSERT_EQ(d.shown().size(), 1u);
        EXPECT_EQ(d.last().message.title, "Disk Error");
        EXPECT_EQ(d.last().message.icon, Icon::Exclamation);
        EXPECT_EQ(d.last().message.buttons, c.buttons);
        if (c.text) {
            EXPECT_EQ(d.last().message.text, c.text);
        }
    }
}

TEST(FileErrors, UnlistedNumbersShowNothing)
{
    for (int e : {56, 60, 65, 66, 69, 72, 73, 51, 77, 32755, 13}) {
        ScriptedDialogService d;
        EXPECT_EQ(File_Errors(e, d), 3) << e;
        EXPECT_TRUE(d.shown().empty());
    }
}

TEST(RuntimeErrors, OperatingSystemErrorsMapToFileErrorNumbers)
{
    EXPECT_EQ(runtimeErrorNumberForErrno(ENOENT), 53);
    EXPECT_EQ(runtimeErrorNumberForErrno(EACCES), 70);
    EXPECT_EQ(runtimeErrorNumberForErrno(ENOSPC), 61);
    EXPECT_EQ(runtimeErrorNumberForErrno(EEXIST), 58);
    EXPECT_EQ(runtimeErrorNumberForErrno(ENOTDIR), 76);
    EXPECT_EQ(runtimeErrorNumberForErrno(EMFILE), 67);
    EXPECT_EQ(runtimeErrorNumberForErrno(EXDEV), 74);
    EXPECT_EQ(errorReportText(FileAction::Open, runtimeError(53, "Quelvor32")),
              "There was an error trying to open the File.\r\nError number: 53\r\n"
              "Error description: File not found\r\nError Source: Quelvor32");
}
