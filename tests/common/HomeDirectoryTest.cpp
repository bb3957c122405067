#include "common/HomeDirectory.h"
#include "common/ScriptedDialogService.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace common;
using testsupport::TempFolder;

TEST(FolderNameRule, AcceptsOnlyTheListedCharacters)
{
    ScriptedDialogService d;
    EXPECT_TRUE(Folder_Name_Is_Valid("Relay Data_2-~", d));
    EXPECT_TRUE(d.shown().empty());
    EXPECT_FALSE(Folder_Name_Is_Valid("Relay.Data", d));
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.last().message.text,
              "The illegal character '.' was used in the folder name.  \r\nOnly the characters A "
              "to Z, a to z, 0 to 9, and the symbols '_', '-', '~', and spaces are allowed.");
    EXPECT_EQ(d.last().message.title, "Aborted Make Directory Function");
    d.clear();
    EXPECT_FALSE(Folder_Name_Is_Valid("Caf\u00E9", d));
    EXPECT_NE(d.last().message.text.find("'\u00E9'"), std::string::npos);
}

TEST(NewFolder, CreatesAValidName)
{
    TempFolder dir;
    ScriptedDialogService d;
    d.answerInput("Relay Data_2");
    auto made = createNewFolder(dir.path(), d);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, dir.file("Relay Data_2"));
    EXPECT_TRUE(dir.exists("Relay Data_2"));
    EXPECT_EQ(d.shown()[0].input.prompt, "Enter the folder name to create in " + dir.path() + ".");
    EXPECT_EQ(d.shown()[0].input.title, "Enter Folder Name");
    EXPECT_EQ(d.shown()[0].input.defaultText, "New Folder");
}

TEST(NewFolder, LongNameIsCutAfterAsking)
{
    const std::string longName(120, 'a');
    for (Answer a : {Answer::Ok, Answer::Cancel}) {
        TempFolder dir;
        ScriptedDialogService d;
        d.answerInput(longName).answer(a);
        auto made = createNewFolder(dir.path(), d);
        ASSERT_EQ(d.shown().size(), 2u);
        EXPECT_EQ(
            d.shown()[1].message.text,
            "The folder name must be less than 101 characters.  To use the truncated name \"" +
                std::string(100, 'a') + "\" select ok.");
        EXPECT_EQ(d.shown()[1].message.buttons, Buttons::OkCancel);
        EXPECT_EQ(made.has_value(), a == Answer::Ok);
        EXPECT_EQ(dir.exists(std::string(100, 'a')), a == Answer::Ok);
    }
}

TEST(NewFolder, RefusalsCreateNothing)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.file("Old"));
    ScriptedDialogService d;
    d.answerInput("Old");
    EXPECT_FALSE(createNewFolder(dir.path(), d));
    EXPECT_EQ(d.last().message.text, "The folder '" + dir.file("Old") + "' already exists.");

    d.clear();
    d.answerInput(std::nullopt); // cancelled: silent
    EXPECT_FALSE(createNewFolder(dir.path(), d));
    EXPECT_EQ(d.shown().size(), 1u);

    d.clear();
    d.answerInput("a.b");
    EXPECT_FALSE(createNewFolder(dir.path(), d));
    EXPECT_FALSE(dir.exists("a.b"));
}

TEST(NewFolder, FailedCreationIsShown)
{
    TempFolder dir;
    ScriptedDialogService d;
    d.answerInput("Child");
    EXPECT_FALSE(createNewFolder(dir.file("missing"), d));
    EXPECT_EQ(d.last().message.text,
              "The folder '" + dir.file("missing/Child") + "' could not be created.");
}
