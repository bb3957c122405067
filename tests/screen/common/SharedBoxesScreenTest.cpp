// The programs' message boxes and about box on a real screen with a window
// manager (run by tools/xvfb-screen.sh at 1024 x 768 and at 640 x 480): each
// box's title shows whole in the title bar the window manager draws, read
// from the screen's image, and the question about a long folder name, the
// input box of a new folder in a long home folder and a message naming that
// folder show whole on the screen; the file dialogs and the Home Directory
// dialog fit the screen, at scale 2 too.

#include "common/FileErrors.h"
#include "common/HomeDirectory.h"
#include "common/ui/QtDialogService.h"
#include "common/ui/formAbout.h"
#include "common/ui/formHomeDir.h"

#include "support/Artefacts.h"
#include "support/ScreenText.h"
#include "support/Settle.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A window's title bar on the screen as the pixels that stand out from the
// bar's face (its letters, icon and buttons); the face of each row is the
// row's commonest colour, as title bars shade from top to bottom.
struct BarInk
{
    int width = 0, height = 0;
    std::vector<unsigned char> on;
    bool at(int x, int y) const { return on[static_cast<size_t>(y * width + x)] != 0; }
};

BarInk titleBarInk(QWidget& window)
{
    const QImage screen = testsupport::screentext::steadyScreen(window);
    const auto onX = testsupport::screentext::frameOnX(window);
    if (!onX)
        return {};
    const QRect bar = QRect(onX->outer().topLeft(), QSize(onX->outer().width(), onX->frame.top()))
                          .intersected(screen.rect());
    BarInk ink{bar.width(), bar.height(), {}};
    ink.on.assign(static_cast<size_t>(ink.width * ink.height), 0);
    for (int y = 0; y < ink.height; ++y) {
        std::map<QRgb, int> counts;
        for (int x = 0; x < ink.width; ++x)
            ++counts[screen.pixel(bar.left() + x, bar.top() + y)];
        QRgb face = 0;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) {
                face = colour;
                most = n;
            }
        for (int x = 0; x < ink.width; ++x)
            ink.on[static_cast<size_t>(y * ink.width + x)] =
                testsupport::screentext::distance(screen.pixel(bar.left() + x, bar.top() + y),
                                                  face) > 60;
    }
    return ink;
}

// The letters of a title as the window manager draws them whole: the ink of
// the title bar of a window far wider than the title, clear of the frame's
// icon and buttons at its ends.
struct Letters
{
    QRect box; // within the wide window's bar
    BarInk bar;
};

Letters wholeTitle(const QString& title)
{
    QWidget wide;
    wide.setWindowTitle(title);
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    wide.setGeometry(desk.left() + 10, desk.top() + 40, desk.width() - 20, 40);
    wide.show();
    Letters letters{{}, titleBarInk(wide)};
    const BarInk& bar = letters.bar;
    for (int y = 0; y < bar.height; ++y)
        for (int x = 80; x < bar.width - 80; ++x)
            if (bar.at(x, y))
                letters.box |= QRect(x, y, 1, 1);
    return letters;
}

// Whether a title bar shows the letters: somewhere along it, the same ink
// within the letters' box (a title the window manager shortened shows other
// ink there).
bool showsWhole(const BarInk& bar, const Letters& letters)
{
    const QRect& box = letters.box;
    if (box.isEmpty() || bar.height != letters.bar.height)
        return false;
    for (int dx = -box.left(); dx + box.right() < bar.width; ++dx) {
        int differ = 0;
        for (int y = box.top(); y <= box.bottom() && differ <= box.width() / 20; ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                differ += bar.at(x + dx, y) != letters.bar.at(x, y);
        if (differ <= box.width() / 20)
            return true;
    }
    return false;
}

// Keeps a box as the screen shows it, frame included, for a look.
void keepGrab(QWidget& box, const std::string& what)
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    const QImage screen = testsupport::screentext::steadyScreen(box);
    const auto onX = testsupport::screentext::frameOnX(box);
    screen.copy((onX ? onX->outer() : box.frameGeometry()).intersected(screen.rect()))
        .save(QString::fromStdString(testsupport::artefactPath(
            std::to_string(s.width()) + "x" + std::to_string(s.height()) + "-" + what + ".png")));
}

// Runs `look` on the modal box that the next call brings up, once it shows;
// `look` closes it, or gives false to wait for the next one.
void whenShown(const std::function<bool(QWidget&)>& look)
{
    QTimer::singleShot(20, [look] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || !box->isVisible() || !look(*box))
            whenShown(look);
    });
}

struct SharedBoxes : ::testing::Test
{
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a display with a window manager (tools/xvfb-screen.sh)";
    }
    common::ui::QtDialogService dialogs{"Quelvor32"};
};

// "Disk Error" over its shortest messages, and Dandrix32's about box.
TEST_F(SharedBoxes, ABoxShowsItsTitleWhole)
{
    const Letters diskError = wholeTitle("Disk Error");
    ASSERT_FALSE(diskError.box.isEmpty());
    for (const int error : {53, 59, 63, 67}) {
        bool whole = false;
        int width = 0;
        whenShown([&](QWidget& box) {
            const BarInk bar = titleBarInk(box);
            whole = showsWhole(bar, diskError);
            width = bar.width;
            keepGrab(box, "DiskError-" + std::to_string(error));
            static_cast<QDialog&>(box).reject();
            return true;
        });
        common::File_Errors(error, dialogs);
        EXPECT_TRUE(whole) << "error " << error << ", frame " << width << " wide";
    }

    const QString caption = "Dandrix - KRV720 Settings Editor & Advisor";
    const Letters title = wholeTitle(caption);
    auto* about = common::ui::showAboutBox(nullptr, caption, "3.04", ".0002", QIcon(), "Notice");
    keepGrab(*about, "formAbout");
    const BarInk bar = titleBarInk(*about);
    EXPECT_TRUE(showsWhole(bar, title)) << "frame " << bar.width << " wide";
    about->close();
    testsupport::settle();
}

// The question about a folder name of 120 letters, cut to 100, quotes the
// cut name whole: the box lies on the screen and every text of it shows.
TEST_F(SharedBoxes, TheQuestionAboutALongFolderNameShowsWhole)
{
    testsupport::TempFolder folder;
    std::string findings;
    bool asked = false;
    whenShown([&](QWidget& box) {
        if (auto* input = qobject_cast<QInputDialog*>(&box)) {
            input->setTextValue(QString(120, QLatin1Char('a')));
            input->accept();
            return false;
        }
        asked = qobject_cast<QMessageBox*>(&box) != nullptr;
        keepGrab(box, "LongFolderName");
        for (const std::string& f : testsupport::screenCutTexts(
                 box, [&] { return testsupport::screentext::steadyScreen(box); }))
            findings += f + "\n";
        static_cast<QDialog&>(box).reject(); // Cancel: no folder
        return true;
    });
    EXPECT_EQ(common::createNewFolder(folder.path(), dialogs), std::nullopt);
    EXPECT_TRUE(asked);
    EXPECT_EQ(findings, "");
}

// The Home Directory dialog's New Folder in a home folder of some 180
// letters, and a message naming that folder: each box lies on the screen,
// its frame and title bar too, and every text of it shows, the prompt's
// folder to its last letter.
TEST_F(SharedBoxes, ABoxNamingALongHomeFolderFitsTheScreen)
{
    testsupport::TempFolder temp;
    std::filesystem::path home = temp.path();
    for (const char* part : {"First_level_folder_of_the_substation_records_kept_for_the_line",
                             "Second_level_folder_of_the_relay_settings_and_fault_records",
                             "Third_level_folder_for_the_new_records"})
        home /= part;
    std::filesystem::create_directories(home);
    ASSERT_GE(home.string().size(), 180u);
    const QString wasCurrent = QDir::currentPath();

    common::ui::formHomeDir homeDir(
        dialogs, home.string(), [](const std::string&, const std::string&) {}, "Quelvor32");
    homeDir.show();
    testsupport::settle();

    struct Case
    {
        std::string name;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"NewFolder", [&] { homeDir.cmdNewFolder_Click(); }},
        {"Message",
         [&] {
             dialogs.message("The folder '" + home.string() + "' could not be created.",
                             common::Buttons::Ok, common::Icon::Exclamation, "Abort");
         }},
    };
    for (const Case& c : cases) {
        std::string findings;
        bool shown = false;
        whenShown([&](QWidget& box) {
            shown = true;
            // The proposed name shows selected, white on the highlight,
            // which the screen's reading takes for letters drawn over.
            for (auto* edit : box.findChildren<QLineEdit*>())
                edit->deselect();
            keepGrab(box, "LongHomeFolder-" + c.name);
            const QImage screen = testsupport::screentext::steadyScreen(box);
            const auto onX = testsupport::screentext::frameOnX(box);
            if (!onX)
                findings += "frame not known\n";
            else if (!screen.rect().contains(onX->outer()))
                findings += "frame " + std::to_string(onX->outer().width()) + "x" +
                            std::to_string(onX->outer().height()) + " at " +
                            std::to_string(onX->outer().x()) + "," +
                            std::to_string(onX->outer().y()) + " off the screen\n";
            for (const std::string& f : testsupport::screenCutTexts(
                     box, [&] { return testsupport::screentext::steadyScreen(box); }))
                findings += f + "\n";
            static_cast<QDialog&>(box).reject();
            return true;
        });
        c.raise();
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(findings, "") << c.name;
    }
    homeDir.cmdCancel_Click();
    QDir::setCurrent(wasCurrent);
    testsupport::settle();
}

// What of a dialog the screen does not show as the user needs it: its frame
// off the screen's work area, or a button (and the file dialog's name and
// type boxes) not wholly in view, within its window's client area, each
// scrolling area and the screen. In the X server's pixels.
std::string offTheScreen(QWidget& dialog)
{
    (void)testsupport::screentext::steadyScreen(dialog);
    const auto onX = testsupport::screentext::frameOnX(dialog);
    if (!onX)
        return "frame not known";
    const qreal ratio = dialog.devicePixelRatioF();
    const auto device = [ratio](const QRect& r) {
        return QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                     QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
    };
    const auto at = [](const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
               std::to_string(r.x()) + "," + std::to_string(r.y());
    };
    std::string found;
    const QRect work = device(dialog.screen()->availableGeometry());
    if (!work.contains(onX->outer()))
        found += "frame " + at(onX->outer()) + " off the work area " + at(work) + "\n";
    std::vector<QWidget*> needed;
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(button) != nullptr)
            needed.push_back(button);
    for (auto* box : dialog.findChildren<QComboBox*>(QStringLiteral("fileTypeCombo")))
        needed.push_back(box);
    for (auto* edit : dialog.findChildren<QLineEdit*>(QStringLiteral("fileNameEdit")))
        needed.push_back(edit);
    for (QWidget* w : needed) {
        if (!w->isVisibleTo(&dialog))
            continue;
        // The part of it that its parents show, in the client area's pixels.
        QRect shown(w->mapTo(&dialog, QPoint()), w->size());
        const QRect whole = shown;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != &dialog; p = p->parentWidget())
            shown &= QRect(p->mapTo(&dialog, QPoint()), p->size());
        shown &= dialog.rect();
        const QRect onScreen = device(whole).translated(onX->client.topLeft());
        const QString text = qobject_cast<QAbstractButton*>(w) != nullptr
                                 ? static_cast<QAbstractButton*>(w)->text()
                                 : w->objectName();
        if (shown != whole || !work.contains(onScreen))
            found += "'" + text.toStdString() + "' " + at(onScreen) + " not wholly shown\n";
    }
    return found;
}

struct SharedBoxesHighDpi : SharedBoxes
{
};

// The file dialogs the programs open (Tembrak32's "Open Binary File" and
// "Save Binary File Prior to Printing") and the Home Directory dialog fit the
// screen they open on: the whole frame on its work area and their buttons in
// view. Run at 1024 x 768 and 640 x 480, and at scale 2 on 1024 x 768.
void fitTheScreen(common::ui::QtDialogService& dialogs, const std::string& screen)
{
    testsupport::TempFolder folder;
    const QString wasCurrent = QDir::currentPath();
    common::FileDialogRequest open;
    open.title = "Open Binary File";
    open.filter = "Binary Files (*.bin)|*.bin|All Files (*.*)|*.*";
    open.initialFolder = folder.path();
    open.fileMustExist = true;
    common::FileDialogRequest save = open;
    save.title = "Save Binary File Prior to Printing";
    save.fileMustExist = false;
    save.fileName = "Untitled.bin";

    for (const auto& [what, run] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"open", [&] { (void)dialogs.openFile(open); }},
             {"save", [&] { (void)dialogs.saveFile(save); }},
         }) {
        std::string findings;
        whenShown([&](QWidget& box) {
            keepGrab(box, screen + "-File-" + what);
            findings = offTheScreen(box);
            static_cast<QDialog&>(box).reject();
            return true;
        });
        run();
        EXPECT_EQ(findings, "") << what;
    }

    common::ui::formHomeDir homeDir(
        dialogs, folder.path(), [](const std::string&, const std::string&) {}, "Tembrak");
    homeDir.show();
    keepGrab(homeDir, screen + "-HomeDirectory");
    EXPECT_EQ(offTheScreen(homeDir), "") << "Home Directory";
    homeDir.cmdCancel_Click();
    QDir::setCurrent(wasCurrent);
    testsupport::settle();
}

TEST_F(SharedBoxes, FileAndHomeFolderDialogsFitTheScreen)
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    fitTheScreen(dialogs, std::to_string(s.width()) + "x" + std::to_string(s.height()));
}

TEST_F(SharedBoxesHighDpi, FileAndHomeFolderDialogsFitTheScreen)
{
    fitTheScreen(dialogs, "scale2");
}

} // namespace
