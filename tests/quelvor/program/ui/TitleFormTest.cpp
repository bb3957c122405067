// The notes window on a real record: its boxes are the notes' store, its
// Save writes the record's .RNT file, and notes are never lost on the way
// out of the program or to another record.

#include "quelvor/program/ui/TitleForm.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"

#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

using common::Answer;
using quelvor::program::ui::ControlForm;
using quelvor::program::ui::TitleForm;

namespace {

namespace fs = std::filesystem;

int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

const std::string kWarning = "The Notes page has not been saved.  Do you want to save it?";

struct NotesWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;

    void TearDown() override
    {
        // Whatever a test left unsaved is not asked about on the way out.
        if (main) {
            main->session().notes().NotesChanged = false;
            main->close();
        }
    }

    // A copy of the shipped record as path (folder/name).
    std::string record(const std::string& name, const std::string& in = {}) const
    {
        const fs::path dir = in.empty() ? fs::path(folder.path()) : fs::path(in);
        fs::create_directories(dir);
        const fs::path path = dir / name;
        fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv", path,
                      fs::copy_options::overwrite_existing);
        return path.string();
    }

    // The main window with the record of its command line, shown.
    TitleForm& open(const std::string& path)
    {
        ControlForm::Options options;
        options.arguments = {path};
        options.dialogs = &dialogs;
        main = testsupport::MainWindowUnderTest(options);
        main->Form_Load();
        main->show();
        dialogs.clear(); // the search for Dandrix32 of the record's settings
        return main->titleForm();
    }

    // A key typed into a box, as the keyboard delivers it.
    static void type(QWidget* box, Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
    }

    // What a box holds, no-break spaces as they are (toPlainText turns them
    // into blanks).
    static std::string boxText(const QPlainTextEdit* box)
    {
        return box->document()->toRawText().replace(QChar::ParagraphSeparator, '\n').toStdString();
    }
};

// A place where the notes file cannot be written, as a test can make it.
struct Unwritable
{
    const char* what;
    std::function<void(const std::string& folder)> make;
};

std::vector<Unwritable> unwritablePlaces()
{
    std::vector<Unwritable> places = {
        {"read-only notes file",
         [](const std::string& dir) {
             std::ofstream(dir + "/FAULT01.RNT", std::ios::binary) << "old\r\n**\r\n\r\n";
             fs::permissions(dir + "/FAULT01.RNT", fs::perms::owner_read | fs::perms::group_read);
         }},
    };
    // Folder permissions do not stop root.
    if (geteuid() != 0)
        places.push_back({"read-only folder", [](const std::string& dir) {
                              fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
                          }});
    return places;
}

} // namespace

// The file read into the boxes, the caption naming it, and saved unchanged
// it keeps its bytes: no empty line is added by a read-save cycle.
TEST_F(NotesWindow, ReadAndSavedUnchangedTheNotesFileKeepsItsBytes)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::string title, text; // as the boxes show them
    } cases[] = {
        {"title and text", "Line fault\r\n**\r\nBreaker 52A\r\n", "Line fault", "Breaker 52A"},
        {"neither", "\r\n**\r\n\r\n", "", ""},
        {"lines of each, a typed ** line", "L1\r\nL2\r\n**\r\nBreaker 52A\r\n **\r\ntripped\r\n",
         "L1\nL2", "Breaker 52A\n**\ntripped"},
        {"Windows-1252 with a no-break space", "Caf\xE9\r\n**\r\n\xA0 5 \x80\r\n", "Caf\u00E9",
         "\u00A0 5 \u20AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("FAULT01.RNT", c.bytes);
        TitleForm& notes = open(record("FAULT01.KRV"));
        EXPECT_EQ(boxText(notes.Text1), c.title);
        EXPECT_EQ(boxText(notes.txtNote), c.text);
        EXPECT_TRUE(main->session().notes().NotesLoaded);
        EXPECT_FALSE(main->session().notes().NotesChanged);

        main->CommandText->click();
        EXPECT_TRUE(notes.isVisible());
        EXPECT_EQ(notes.windowTitle().toStdString(), "Title/Text - File: FAULT01.RNT");

        notes.cmdSaveFile->click();
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(folder.read("FAULT01.RNT"), c.bytes);
        main->close();
        main.reset();
    }
}

// A notes file from elsewhere: every line beginning with "**" is left out of
// the notes shown, not only the one that ends the title.
TEST_F(NotesWindow, LinesBeginningWithTwoStarsAreNotShown)
{
    folder.write("FAULT01.RNT", "My Title\r\n**\r\nnote 1\r\n** dropped\r\nnote 2\r\n");
    TitleForm& notes = open(record("FAULT01.KRV"));
    EXPECT_EQ(boxText(notes.Text1), "My Title");
    EXPECT_EQ(boxText(notes.txtNote), "note 1\nnote 2");
}

// The notes of a record without a notes file are empty and saved as such;
// they go beside the reference record, under the name its notes file has
// whatever the case of its extension, even after a secondary record came
// from another folder.
TEST_F(NotesWindow, SavesGoToTheReferenceRecordsNotesFile)
{
    TitleForm& notes = open(record("FAULT01.KRV"));
    EXPECT_EQ(boxText(notes.Text1), "");
    EXPECT_FALSE(main->session().notes().NotesLoaded);
    notes.cmdSaveFile_Click();
    EXPECT_EQ(folder.read("FAULT01.RNT"), "\r\n**\r\n\r\n");

    fs::remove(folder.file("FAULT01.RNT"));
    folder.write("FAULT01.rnt", "old\r\n**\r\n\r\n");
    dialogs.answerOpen(record("OTHER.KRV", folder.file("elsewhere")));
    main->mnuOpenOsc2_Click();
    ASSERT_EQ(main->session().records().OscFile[1].FileName, "OTHER.KRV");
    notes.setTitleText("new");
    notes.setNoteText("a\r\nb");
    EXPECT_TRUE(notes.cmdSaveFile_Click());
    EXPECT_EQ(folder.read("FAULT01.rnt"), "new\r\n**\r\na\r\nb\r\n");
    EXPECT_FALSE(folder.exists("FAULT01.RNT"));
    EXPECT_FALSE(fs::exists(folder.file("elsewhere/FAULT01.RNT")));
}

// Every change of the user's marks the notes unsaved, whichever box and
// however it came; text put in by the program (the open, the fault window's
// Record) does not.
TEST_F(NotesWindow, EveryUserEditMarksTheNotesChanged)
{
    TitleForm& notes = open(record("FAULT01.KRV"));
    type(notes.Text1, Qt::Key_T, "T");
    main->session().notes().NotesChanged = false;
    main->setNotesText("Checked by J.");
    EXPECT_FALSE(main->session().notes().NotesChanged);
    EXPECT_EQ(main->notesText(), "Checked by J.");
    // The program's text goes to the text box only: the title keeps its edit.
    EXPECT_TRUE(notes.Text1->document()->isUndoAvailable());
    EXPECT_EQ(main->notesTitle(), "T");

    QApplication::clipboard()->setText("pasted");
    const struct
    {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"typed into the title", [&] { type(notes.Text1, Qt::Key_A, "a"); }},
        {"Enter in the text", [&] { type(notes.txtNote, Qt::Key_Return, "\r"); }},
        {"pasted into the text", [&] { notes.txtNote->paste(); }},
        {"cut from the text",
         [&] {
             notes.txtNote->selectAll();
             notes.txtNote->cut();
         }},
        {"undone", [&] { notes.txtNote->undo(); }},
    };
    for (const auto& e : edits) {
        main->session().notes().NotesChanged = false;
        e.edit();
        EXPECT_TRUE(main->session().notes().NotesChanged) << e.what;
    }
    EXPECT_NE(main->notesTitle().find('a'), std::string::npos);
}

// Close and the frame's close box both hide the window and keep its notes;
// only Close counts as the notes page shown.
TEST_F(NotesWindow, CloseAndTheCloseBoxHideTheWindowWithItsNotes)
{
    TitleForm& notes = open(record("FAULT01.KRV"));
    main->mnuNotes->trigger();
    ASSERT_TRUE(notes.isVisible());
    notes.setNotes({"T", "x\r\ny"});

    notes.close();
    EXPECT_FALSE(notes.isVisible());
    EXPECT_FALSE(main->session().notes().NotesPageShown);
    EXPECT_EQ(&main->titleForm(), &notes);
    EXPECT_EQ(main->notesText(), "x\r\ny");
    EXPECT_NE(window.key("Quelvor", "TFWinLeft"), "<none>");

    main->CommandText_Click();
    EXPECT_TRUE(notes.isVisible());
    notes.Command1->click();
    EXPECT_FALSE(notes.isVisible());
    EXPECT_TRUE(main->session().notes().NotesPageShown);
    EXPECT_EQ(main->notesTitle(), "T");
}

// The buttons keep to the bottom right corner and the text box fills the
// rest, as at the design size.
TEST_F(NotesWindow, ResizingKeepsTheButtonsInTheCorner)
{
    TitleForm& notes = open(record("FAULT01.KRV"));
    main->CommandText_Click();
    notes.resize(px(6960), px(5610));
    EXPECT_EQ(notes.Command1->geometry(), QRect(px(4680), px(5100), px(1095), px(375)));
    EXPECT_EQ(notes.cmdSaveFile->geometry(), QRect(px(5820), px(5100), px(1095), px(375)));
    EXPECT_EQ(notes.txtNote->geometry(), QRect(px(60), px(1665), px(6855), px(3375)));
    EXPECT_EQ(notes.Text1->geometry(), QRect(px(60), px(240), px(6615), px(1155)));
    notes.resize(px(6960 + 1500), px(5610 + 900));
    EXPECT_EQ(notes.Command1->geometry(), QRect(px(6180), px(6000), px(1095), px(375)));
    EXPECT_EQ(notes.cmdSaveFile->geometry(), QRect(px(7320), px(6000), px(1095), px(375)));
    EXPECT_EQ(notes.txtNote->geometry(), QRect(px(60), px(1665), px(8355), px(4275)));
    EXPECT_EQ(notes.Text1->geometry(), QRect(px(60), px(240), px(8115), px(1155)));
}

// A save that fails tells the error in four lines and leaves the notes
// unsaved, the old file as it was.
TEST_F(NotesWindow, AFailedSaveTellsTheErrorAndKeepsTheNotesUnsaved)
{
    for (const Unwritable& place : unwritablePlaces()) {
        SCOPED_TRACE(place.what);
        const std::string dir = folder.file(std::string("records-") + place.what);
        TitleForm& notes = open(record("FAULT01.KRV", dir));
        place.make(dir);
        type(notes.Text1, Qt::Key_A, "a");
        ASSERT_TRUE(main->session().notes().NotesChanged);

        notes.cmdSaveFile->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& box = dialogs.last().message;
        EXPECT_EQ(box.text, "There was an error trying to save the File.\r\nError number: 70\r\n"
                            "Error description: Permission denied\r\nError Source: Quelvor32");
        EXPECT_EQ(box.icon, common::Icon::Exclamation);
        EXPECT_EQ(box.buttons, common::Buttons::Ok);
        EXPECT_EQ(box.title, "Quelvor32");
        EXPECT_TRUE(main->session().notes().NotesChanged);
        EXPECT_EQ(boxText(notes.Text1), "a");
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        main->session().notes().NotesChanged = false;
        main->close();
        main.reset();
        dialogs.clear();
    }
}

// Unsaved notes whose save fails keep Exit, the close box and the open of
// another record from going on; answered No, each goes on without them.
TEST_F(NotesWindow, NotesThatCannotBeSavedStopExitTheCloseBoxAndTheOpen)
{
    const std::string other = record("OTHER.KRV");
    const struct
    {
        const char* what;
        std::function<void(ControlForm&)> command;
        std::function<bool(ControlForm&)> wentOn;
    } commands[] = {
        {"Exit", [](ControlForm& f) { f.CommandQuit->click(); },
         [](ControlForm& f) { return !f.isVisible(); }},
        {"close box", [](ControlForm& f) { f.close(); },
         [](ControlForm& f) { return !f.isVisible(); }},
        {"open",
         [&](ControlForm& f) {
             // The notes are offered once the record has been read.
             f.OpenFileMenu_Click();
         },
         [](ControlForm& f) { return f.session().records().OscFile[0].FileName == "OTHER.KRV"; }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        TitleForm& notes = open(record("FAULT01.KRV"));
        unwritablePlaces()[0].make(folder.path());
        type(notes.txtNote, Qt::Key_A, "a");

        const bool opens = c.what == std::string("open");
        if (opens)
            dialogs.answerOpen(other);
        dialogs.answer(Answer::Yes);
        c.command(*main);
        const std::vector<std::string> texts = dialogs.messageTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], kWarning);
        EXPECT_EQ(texts[1].rfind("There was an error trying to save the File.\r\n", 0), 0u);
        EXPECT_FALSE(c.wentOn(*main));
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->session().notes().NotesChanged);
        EXPECT_EQ(main->notesText(), "a");

        dialogs.clear();
        if (opens)
            dialogs.answerOpen(other);
        dialogs.answer(Answer::No);
        c.command(*main);
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{kWarning});
        EXPECT_TRUE(c.wentOn(*main));
        EXPECT_FALSE(main->session().notes().NotesChanged);
        EXPECT_TRUE(dialogs.mismatches().empty());
        EXPECT_EQ(folder.read("FAULT01.RNT"), "old\r\n**\r\n\r\n");

        fs::permissions(folder.file("FAULT01.RNT"), fs::perms::owner_write, fs::perm_options::add);
        fs::remove(folder.file("FAULT01.RNT"));
        main.reset();
        dialogs.clear();
    }
}

// Answered Yes with a place that takes the file: saved, and Exit goes on.
TEST_F(NotesWindow, ExitSavesTheNotesOnYes)
{
    TitleForm& notes = open(record("FAULT01.KRV"));
    type(notes.Text1, Qt::Key_T, "T");
    dialogs.answer(Answer::Yes);
    main->CommandQuit->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& box = dialogs.last().message;
    EXPECT_EQ(box.text, kWarning);
    EXPECT_EQ(box.buttons, common::Buttons::YesNo);
    EXPECT_EQ(box.icon, common::Icon::Exclamation);
    EXPECT_EQ(box.title, "Warning");
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->session().notes().NotesChanged);
    EXPECT_EQ(folder.read("FAULT01.RNT"), "T\r\n**\r\n\r\n");
}
