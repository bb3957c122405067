// The Home Directory dialog and the about box.

#include "common/ModUtilLib.h"
#include "common/ScriptedDialogService.h"
#include "common/UtilLib.h"
#include "common/ui/QtDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/formAbout.h"
#include "common/ui/formHomeDir.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using common::ui::formAbout;
using common::ui::formHomeDir;
using common::ui::ScreenMetrics;
using testsupport::TempFolder;

namespace {

// A home folder with a sibling and a child inside a temporary folder; the
// process's current folder is put back after each test.
class HomeDir : public ::testing::Test
{
protected:
    // Making home/sub also makes home itself. The sub folder is the name that already exists in
    // the refused new folder test.
    HomeDir()
    {
        fs::create_directories(home + "/sub");
        fs::create_directories(other);
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary folder by the time TempFolder's own destructor runs.
    ~HomeDir() override { fs::current_path(savedCurrent); }

    // Builds the dialog on the first call and hands out the same one afterwards. A test can
    // therefore change home before its first call, or call dialog_.reset() to have the next call
    // build a new dialog at home. The writer given to it stores nothing on disk: it checks the
    // section and appends the folder to written, so the tests can count the writes as well as read
    // them.
    formHomeDir& dialog()
    {
        if (!dialog_)
            dialog_ = std::make_unique<formHomeDir>(
                dialogs, home,
                [this](const std::string& section, const std::string& f) {
                    written.push_back(f);
                    EXPECT_EQ(section, "Quelvor");
                },
                "Quelvor");
        return *dialog_;
    }
    static std::string current() { return fs::current_path().string(); }

    // Taken while the fixture is being built, before a dialog can change the current folder of the
    // process.
    fs::path savedCurrent = fs::current_path();
    // Must stay above home and other: members are initialised in the order of declaration, and
    // both of their initialisers call folder.file.
    TempFolder folder;
    std::string home = folder.file("home");
    std::string other = folder.file("other");
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::vector<std::string> written;
    // Declared last so that it is destroyed first: the dialog holds a writer that points into this
    // fixture and was built on the dialogs service, and both must outlive it.
    std::unique_ptr<formHomeDir> dialog_;
};

} // namespace

TEST_F(HomeDir, OpensAtTheHomeFolderWithItsControls)
{
    formHomeDir& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Home Directory");
    EXPECT_EQ(d.tag(), "Quelvor");
    EXPECT_EQ(d.txtHomeDir->text().toStdString(), home);
    EXPECT_EQ(d.selectedFolder(), home);
    EXPECT_EQ(d.folderListPath(), home);
    EXPECT_EQ(d.Text2->text(), "Folders");
    EXPECT_EQ(d.homeFolder(), home);
}

// A home folder whose name is no UTF-8 (from a Latin-1 disk) reads as the
// recent list shows such a name, and stays the folder it is.
TEST_F(HomeDir, AFolderOfOtherBytesReadsAsItsLetters)
{
    // The escape ends at the s, which is no hex digit, so the name holds the single byte E9. That
    // is the letter é in Latin-1 but no valid UTF-8 on its own. home is changed before dialog() is
    // first called, so the dialog opens there.
    home = folder.file("r\xE9seau");
    fs::create_directories(home);
    formHomeDir& d = dialog();
    // The text box holds the letter é, which toStdString returns as the two bytes C3 A9. The
    // folder itself must keep the one byte E9, so the text and selectedFolder differ here on
    // purpose.
    EXPECT_EQ(d.txtHomeDir->text().toStdString(), folder.file("r\u00E9seau"));
    EXPECT_EQ(d.selectedFolder(), home);
    d.cmdDone_Click();
    // Done without any browsing still writes the folder, and in the bytes of the disk rather than
    // in those of the text box.
    EXPECT_EQ(written, std::vector<std::string>{home});
}

// The tree cannot list a folder whose name is no UTF-8; its path typed as it
// reads is that folder. A path that names no folder is told and not taken.
TEST_F(HomeDir, AFolderTypedAsItReadsIsTheFolderOnDisk)
{
    const std::string latin1 = folder.file("r\xE9seau");
    fs::create_directories(latin1);
    struct Case
    {
        std::string typed;
        std::optional<std::string> taken; // nullopt: told, the dialog stays
    };
    // The first two cases differ only in the slash at the end, which must not reach the written
    // folder. The third is a plain UTF-8 name and the last names nothing on disk.
    const Case cases[] = {
        {folder.file("r\u00E9seau"), latin1},
        {folder.file("r\u00E9seau") + "/", latin1},
        {other, other},
        {folder.file("nowhere"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        written.clear();
        // Each case needs a new dialog at home, because an accepted case has already moved the
        // home folder of the one before.
        dialog_.reset();
        formHomeDir& d = dialog();
        // Only the text changes here and the tree is not moved, so Done has to work out the folder
        // from what was typed.
        d.txtHomeDir->setText(QString::fromStdString(c.typed));
        d.cmdDone_Click();
        if (c.taken) {
            EXPECT_EQ(written, std::vector<std::string>{*c.taken});
            EXPECT_EQ(d.homeFolder(), *c.taken);
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(fs::current_path(), fs::path(*c.taken));
        } else {
            EXPECT_TRUE(written.empty());
            EXPECT_EQ(d.homeFolder(), home);
            // Stops the test before back() is called on an empty list, which would be undefined.
            ASSERT_FALSE(dialogs.shown().empty());
            EXPECT_EQ(dialogs.shown().back().message.text,
                      c.typed + "\nDirectory not found.\nPlease verify the correct directory "
                                "name was given.");
            // After the refusal the text box shows the home folder again, not the path that was
            // typed.
            EXPECT_EQ(d.txtHomeDir->text().toStdString(), home);
        }
    }
}

TEST_F(HomeDir, BrowsingMakesTheFolderCurrentAndDoneWritesItOnce)
{
    formHomeDir& d = dialog();
    ASSERT_TRUE(d.setFolderListPath(other));
    EXPECT_EQ(d.selectedFolder(), other);
    EXPECT_EQ(d.txtHomeDir->text().toStdString(), other);
    // Browsing alone already changes the current folder of the process; Done is needed only for
    // the home folder and the write.
    EXPECT_EQ(current(), other);

    // A change handler run without a change of folder does nothing.
    d.dirHomeDir_Change();
    EXPECT_TRUE(written.empty());

    d.cmdDone_Click();
    // Comparing with a list of one entry also shows that neither the browsing nor the extra change
    // handler led to a second write.
    EXPECT_EQ(written, std::vector<std::string>{other});
    EXPECT_EQ(d.homeFolder(), other);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(current(), other);
}

TEST_F(HomeDir, DoneWritesHomeDirThroughEachProgramsWriter)
{
    const std::string iniPath = folder.file("Haldrix.ini");
    common::ModUtilLib quelvor(dialogs, iniPath);
    common::UtilLib dandrix(dialogs, iniPath);
    // The dialog calls its writer with the section first and the folder second, while both
    // libraries take key, value, section. Each lambda puts the arguments in that order and
    // supplies the HomeDir key.
    const std::pair<std::string, formHomeDir::HomeDirWriter> programs[] = {
        {"Quelvor", [&](const std::string& section,
                        const std::string& f) { quelvor.Put_Ini_String("HomeDir", f, section); }},
        {"Dandrix", [&](const std::string& section,
                        const std::string& f) { dandrix.Write_Ini_String("HomeDir", f, section); }},
    };
    for (const auto& [section, writer] : programs) {
        formHomeDir d(dialogs, home, writer, section);
        d.setFolderListPath(other);
        d.cmdDone_Click();
        // Read back through a new IniFile with an empty default, so a key that was never written,
        // or was written to the other program's section, fails the comparison.
        EXPECT_EQ(common::IniFile(iniPath).readString(section, "HomeDir", ""), other) << section;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(HomeDir, CancelWritesNothingAndMakesTheHomeFolderCurrentAgain)
{
    formHomeDir& d = dialog();
    d.setFolderListPath(other);
    // Without this the last check could pass simply because the current folder had never left
    // home.
    ASSERT_EQ(current(), other);
    d.cmdCancel_Click();
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(d.homeFolder(), home);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(current(), home);
}

TEST_F(HomeDir, ClosingByTheTitleBarWritesNothingAndLeavesTheCurrentFolder)
{
    formHomeDir& d = dialog();
    d.show();
    d.setFolderListPath(other);
    // Closing differs from Cancel in one respect: neither writes, but Cancel goes back to the home
    // folder while closing leaves the process in the folder last browsed.
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(current(), other);
}

TEST_F(HomeDir, NewFolderIsCreatedSelectedAndMadeCurrent)
{
    formHomeDir& d = dialog();
    // The answer has to be queued before the click, since the click asks for the name and goes on
    // with it before it returns. The name has a space, an underscore and a digit, all of them
    // allowed characters.
    dialogs.answerInput("Relay Data_2");
    d.cmdNewFolder_Click();
    const std::string created = home + "/Relay Data_2";
    EXPECT_TRUE(fs::is_directory(created));
    // The prompt names the selected folder, which is home here because nothing has been browsed
    // yet; the new folder goes below it.
    EXPECT_EQ(dialogs.last().input.prompt, "Enter the folder name to create in " + home + ".");
    EXPECT_EQ(d.selectedFolder(), created);
    EXPECT_EQ(d.folderListPath(), created);
    EXPECT_EQ(d.txtHomeDir->text().toStdString(), created);
    EXPECT_EQ(current(), created);
    EXPECT_TRUE(written.empty()); // it takes Done to make it home
    EXPECT_EQ(dialogs.messageTexts().size(), 0u);
}

TEST_F(HomeDir, RefusedNewFolderLeavesTheSelectionWhereItWas)
{
    struct Case
    {
        const char* name;
        std::string message;
    };
    // The first name fails on its characters, so nothing is looked up or made for it. The second
    // has only allowed characters and fails because the fixture has already made that folder.
    const Case cases[] = {
        {"Relay.Data", "The illegal character '.' was used in the folder name.  \r\n"
                       "Only the characters A to Z, a to z, 0 to 9, and the symbols '_', '-', "
                       "'~', and spaces are allowed."},
        {"sub", "The folder '" + home + "/sub' already exists."},
    };
    formHomeDir& d = dialog();
    // Opening the dialog may itself have a say in the current folder, so the value to compare with
    // is taken after it is built.
    const std::string before = current();
    for (const auto& c : cases) {
        // Drops the messages of the case before, so that the comparison below expects exactly one
        // message for each name.
        dialogs.clear();
        dialogs.answerInput(c.name);
        d.cmdNewFolder_Click();
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(dialogs.last().message.title, "Aborted Make Directory Function");
        EXPECT_EQ(d.selectedFolder(), home) << c.name;
        EXPECT_EQ(d.folderListPath(), home) << c.name;
        EXPECT_EQ(current(), before) << c.name;
    }
    EXPECT_FALSE(fs::exists(home + "/Relay.Data"));
}

namespace {

// Lets the event loop run for a while.
void waitFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Opened, the tree shows the home folder as its current item, in view: also
// when it lies deep below many other folders, whose listing the tree gets
// only after it is shown.
TEST_F(HomeDir, OpensWithTheHomeFolderCurrentAndInView)
{
    // The names run from f100 to f159 and sort before zz, so the folder wanted lies below sixty
    // siblings and cannot be in view unless the tree scrolls to it.
    for (int i = 0; i < 60; ++i)
        fs::create_directories(folder.file("many/f" + std::to_string(100 + i)));
    const std::string deep = folder.file("many/zz/home");
    fs::create_directories(deep);
    // The writer is left empty, which will do because this test never presses Done.
    formHomeDir d(dialogs, deep, {}, "Quelvor");
    d.show();
    QTreeView* tree = d.dirHomeDir;
    // True only when the current item is the wanted folder and its whole row lies inside the
    // viewport; a row cut off at the edge does not count.
    const auto seen = [&] {
        const QModelIndex current = tree->currentIndex();
        return current.isValid() &&
               current.data(QFileSystemModel::FilePathRole).toString() ==
                   QString::fromStdString(deep) &&
               tree->viewport()->rect().contains(tree->visualRect(current));
    };
    // The folders are listed by a thread of the tree's own.
    for (int i = 0; i < 400 && !seen(); ++i)
        waitFor(10);
    waitFor(100); // and stay so once the listings are in
    // Fetched again because listings that arrived during the wait may have moved rows, and a plain
    // QModelIndex must not be kept across such changes.
    const QModelIndex current = tree->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.data(QFileSystemModel::FilePathRole).toString().toStdString(), deep);
    const QRect row = tree->visualRect(current);
    EXPECT_TRUE(tree->viewport()->rect().contains(row))
        << row.y() << " in a view of " << tree->viewport()->height();
    EXPECT_EQ(d.selectedFolder(), deep);
    d.close();
}

// A message of the dialog (a refused folder name) stands over the dialog,
// also when the window manager has given the activation to the main window
// as the input box before it closed: a box owned by the main window drops
// behind the dialog, which has no owner.
TEST_F(HomeDir, ItsMessagesStandOverTheDialog)
{
    QWidget main;
    main.show();
    common::ui::QtDialogService service("Quelvor32", &main);
    formHomeDir d(service, home, {}, "Quelvor");
    QWidget* owner = nullptr;
    bool answered = false;
    // Plays the user while modal boxes block the test. It looks at the active modal widget every 5
    // ms: the input box gets a name with a forbidden dot, which brings up the message box, whose
    // parent is noted before it is accepted. When the dialog itself is the modal widget neither
    // cast matches, and it just looks again later. It captures by reference, so the variables
    // above must outlive its timers.
    std::function<void()> watch = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            input->setTextValue("Relay.Data");
            input->accept();
            // The window manager activates another window meanwhile.
            QApplication::setActiveWindow(&main);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            owner = box->parentWidget();
            box->accept();
            answered = true;
        }
        if (!answered)
            QTimer::singleShot(5, watch);
    };
    // Runs once d.exec() has started its loop. watch must be started before the click, because
    // cmdNewFolder_Click does not return until both boxes are answered. The reject then ends exec.
    QTimer::singleShot(0, &d, [&] {
        watch();
        d.cmdNewFolder_Click();
        d.reject();
    });
    // Keeps a failed run from hanging: after 5 seconds the polling is stopped and all visible
    // dialogs are rejected. If no message box was seen by then, owner is still null and the check
    // at the end fails.
    QTimer::singleShot(5000, &d, [&] {
        answered = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
    });
    d.exec();
    EXPECT_EQ(owner, &d);
}

namespace {

class AboutBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed screen size lets the position check work out its numbers whatever display the
        // tests run on.
        ScreenMetrics::setScreenSizeOverride(QSize(1024, 768));
        // The icon needs real pixels, or the check that Image1 shows a picture could not pass.
        QPixmap pixels(32, 32);
        pixels.fill(Qt::darkBlue);
        icon = QIcon(pixels);
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so closing boxes while going through it is
        // allowed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<formAbout*>(w))
                w->close();
        // Closing only posts the deletion, and no event loop runs between tests. Delivering it
        // here keeps a box of one test from being reused by the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenMetrics::setScreenSizeOverride(std::nullopt);
    }

    formAbout* showQuelvor()
    {
        return common::ui::showAboutBox(nullptr, "Quelvor32", "3.04", ".0002", icon,
                                        "2024 QOR. All rights reserved.");
    }

    QIcon icon;
};

} // namespace

TEST_F(AboutBox, ShowsProgramVersionBuildNoticeAndMaker)
{
    formAbout* box = showQuelvor();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "Quelvor32");
    EXPECT_EQ(box->lblProductDescription->text(),
              "Quelvor32\nVersion 3.04.0002\nFor use with 32 bit versions of Windows.");
    EXPECT_EQ(box->lblMakerAddress->text(), "QOR\nProtection Systems Division\nSpringfield");
    EXPECT_EQ(box->lblNoticePrefix->text(), "Copyright");
    EXPECT_EQ(box->lblNoticeSign->text(), QString(QChar(0x00A9)));
    EXPECT_EQ(box->lblNotice->text(), "2024 QOR. All rights reserved.");
    EXPECT_FALSE(box->Image1->pixmap().isNull());

    // Centred on the 1024 x 768 screen: across, and a quarter of the free height down.
    const QSize size = box->size();
    // A box 400 wide would stand at (1024 - 400) / 2 = 312. lround takes halves away from zero, so
    // a width of 401 gives 311.5 and also lands on 312.
    EXPECT_EQ(box->pos().x(), std::lround((1024 - size.width()) / 2.0));
    EXPECT_EQ(box->pos().y(), std::lround((768 - size.height()) / 4.0));
}

TEST_F(AboutBox, ANewBoxHasAnEmptyNotice)
{
    // Lives on the stack, so it must not be closed here: with WA_DeleteOnClose set, closing would
    // have Qt delete an object it did not allocate with new.
    formAbout box;
    EXPECT_TRUE(box.lblNotice->text().isEmpty());
    EXPECT_TRUE(box.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(box.isModal());
}

TEST_F(AboutBox, AboutAgainReusesTheBoxWithoutRepeatingTheBuild)
{
    formAbout* first = showQuelvor();
    formAbout* second = showQuelvor();
    EXPECT_EQ(first, second);
    // The version and build are joined into one text, so adding the build again to a text that
    // already has it would give 3.04.0002.0002.
    EXPECT_EQ(second->lblProductDescription->text().count(".0002"), 1);

    // Each showing builds the text from the caption and fields as they are now.
    second->setWindowTitle("Tembrak - KRV720 Programmable Logic Designer");
    second->VersionText = "3.02";
    second->BuildText = ".0015";
    second->Form_Activate();
    EXPECT_EQ(second->lblProductDescription->text(),
              "Tembrak - KRV720 Programmable Logic Designer\nVersion 3.02.0015\n"
              "For use with 32 bit versions of Windows.");
}

TEST_F(AboutBox, KeysDoNothing)
{
    // A QPointer turns null when the box is deleted, which a plain pointer would not show.
    QPointer<formAbout> box = showQuelvor();
    const QString before = box->lblProductDescription->text();
    // The keys go to the box and to its label, as either could be the receiver. The casts give
    // both entries the one type that the list needs.
    for (QWidget* target :
         {static_cast<QWidget*>(box.data()), static_cast<QWidget*>(box->lblProductDescription)}) {
        // Escape and Return are the keys a QDialog acts on by default; A stands for the ordinary
        // ones.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QApplication::sendEvent(target, &release);
        }
    }
    // Had a key closed the box, its deletion would only be waiting in the queue. Delivering it now
    // makes the null check below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->lblProductDescription->text(), before);
}

TEST_F(AboutBox, ClosingEmptiesTheFieldsAndDeletesTheBox)
{
    QPointer<formAbout> box = showQuelvor();
    box->close();
    ASSERT_FALSE(box.isNull()); // deleted later, by the event loop
    // The fields can be read only between the close and the delivery of the deletion, while the
    // object still exists.
    EXPECT_TRUE(box->VersionText.empty());
    EXPECT_TRUE(box->BuildText.empty());
    EXPECT_TRUE(box->AboutIcon.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());

    // The next About command starts a fresh box from what it sets.
    formAbout* again = showQuelvor();
    EXPECT_TRUE(again->lblProductDescription->text().contains("Version 3.04.0002"));
}
