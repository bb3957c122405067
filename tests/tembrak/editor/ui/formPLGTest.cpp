#include "tembrak/program/ui/TembrakProgram.h"

#include "common/FileIo.h"
#include "common/IniFile.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"
#include "support/Activations.h"
#include "support/Artefacts.h"
#include "support/ConfigurationFault.h"
#include "support/SmallScreenRuns.h"
#include "support/TempFolder.h"
#include "support/WindowTestFolder.h"
#include "tembrak/editor/ui/formCategoryTembrak.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using testsupport::TempFolder;
using namespace tembrak::logic;
using common::Answer;
using tembrak::editor::ui::formCategoryTembrak;
using tembrak::editor::ui::formPLG;
using tembrak::program::ui::TembrakProgram;

void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}

namespace {

std::vector<uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An empty KRV720 logic of version 2.30 with a few settings of its own.
LogicState sampleLogic()
{
    LogicState s;
    s.PlcVersion = kVersion230;
    Init_Logic_Signal_Labels(s);
    Init_Logic_Categories(s);
    Clear_Logic_Data(s);
    s.LogicData.group(1).timer(1, 1) = 250;
    s.LogicData.group(2).input(5, 1) = 200; // NOT of signal 56
    s.LogicData.group(3).outputMap(2, 1) = 512;
    return s;
}

struct TembrakMainWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Tembrak32"};
    std::unique_ptr<TembrakProgram> program;
    formPLG* form = nullptr; // the program's main window

    std::string key(const std::string& section, const std::string& name) const
    {
        return window.key(section, name);
    }
    std::string writeSample(const std::string& name = "Unit 1.pl")
    {
        const std::string path = folder.file(name);
        writeLogicFile(path, sampleLogic());
        return path;
    }
    formPLG& start(std::vector<std::string> arguments = {})
    {
        formPLG::Options options;
        options.arguments = std::move(arguments);
        options.dialogs = &dialogs;
        program = std::make_unique<TembrakProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    void saveArtefact(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        w.grab().save(QString::fromStdString(testsupport::artefactPath(name)));
    }
    static int categoryIndex(const LogicState& s, const std::string& caption)
    {
        for (int i = 0; i < s.CategoryCount; ++i)
            if (s.Categories[static_cast<size_t>(i)].WindowCaption == caption)
                return i;
        return -1;
    }
    static int16_t codeOf(const LogicState& s, const std::string& label)
    {
        for (const auto& e : s.SignalInfo)
            if (e.Label == label)
                return static_cast<int16_t>(e.Code);
        return -1;
    }
};

} // namespace

TEST_F(TembrakMainWindow, FirstRunWritesItsKeysAndOpensTheCommandLineFile)
{
    // A path with a blank arrives as two arguments; together they are the path.
    const std::string path = writeSample();
    formPLG& f = start({folder.file("Unit"), "1.pl"});

    EXPECT_EQ(key("Tembrak", "TembrakVersion"), "3.040000");
    EXPECT_EQ(key("Tembrak", "Revision"), "2");
    EXPECT_EQ(key("Tembrak", "HomeDir"), folder.path());
    EXPECT_EQ(key("Tembrak", "ScreenMode"), "0");
    EXPECT_NE(key("Tembrak", "WindowWidth"), "<none>");
    EXPECT_EQ(key("Tembrak Recent", "Recent0"), path + ",Unit 1.pl,1");

    const LogicState& s = f.session().logic();
    EXPECT_EQ(s.LogicFilePath, path);
    EXPECT_EQ(s.LogicFileName, "Unit 1.pl");
    EXPECT_FALSE(s.LogicChanged);
    EXPECT_EQ(f.windowTitle().toStdString(),
              "KRV720 Programmable Logic          (File: " + path + ") Version: 2.30");
    EXPECT_TRUE(f.lblFileName->text().startsWith("File: Unit 1.pl\nDate:"));
    EXPECT_EQ(f.txtTimerPU->text(), "250");
    EXPECT_EQ(f.lblPUTime->text(), "Min:0 Sec:0 mSec:250");
    EXPECT_EQ(f.lblSelectedInput->text(), "Connect Signal to:  G1 - T1:11");
    EXPECT_EQ(s.CurrentInput, 5);
    EXPECT_FALSE(f.txtPlo[1]->isVisibleTo(&f));
    EXPECT_TRUE(f.txtPlo[5]->isVisibleTo(&f));
    EXPECT_TRUE(f.cbxOutputMap.at(13)->isVisibleTo(&f));
    EXPECT_FALSE(f.cbxOutputMap.at(14)->isVisibleTo(&f));
    EXPECT_TRUE(dialogs.shown().empty());
}

// "cd logic; Tembrak32 Unit 1.pl": the start-up makes the home folder current,
// yet the name is that of the folder it was started in.
TEST_F(TembrakMainWindow, RelativeCommandLineOpensFromTheStartingFolder)
{
    const std::string logic = folder.file("logic");
    std::filesystem::create_directory(logic);
    const std::string path = writeSample("logic/Unit 1.pl");
    std::filesystem::current_path(logic);
    formPLG& f = start({"Unit", "1.pl"});

    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(f.session().logic().LogicFilePath, path);
    EXPECT_EQ(f.session().logic().LogicFileName, "Unit 1.pl");
    EXPECT_EQ(f.txtTimerPU->text(), "250");
    EXPECT_EQ(key("Tembrak Recent", "Recent0"), path + ",Unit 1.pl,1");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(logic));
}

// The recent list names files that opened: a missing or unreadable file, from
// the command line or the open dialog, leaves it as it was.
TEST_F(TembrakMainWindow, OnlyAFileThatOpenedEntersTheRecentList)
{
    const std::string good = writeSample("Good.pl");
    std::filesystem::create_directory(folder.file("Folder.pl"));
    const struct
    {
        std::vector<std::string> arguments;
        std::optional<std::string> chosen; // in the open dialog
        std::string recent0;
    } cases[] = {
        {{"Gone.pl"}, std::nullopt, "EMPTY"},
        {{folder.file("Gone.pl")}, std::nullopt, "EMPTY"},
        {{folder.file("Folder.pl")}, std::nullopt, "EMPTY"},
        {{}, folder.file("Gone.pl"), "EMPTY"},
        {{}, folder.file("Folder.pl"), "EMPTY"},
        {{}, good, good + ",Good.pl,1"},
    };
    for (const auto& c : cases) {
        const std::string what = c.arguments.empty() ? *c.chosen : c.arguments[0];
        std::filesystem::remove(folder.file("Haldrix.ini"));
        dialogs.clear();
        std::filesystem::current_path(folder.path());
        formPLG& f = start(c.arguments);
        if (c.chosen) {
            dialogs.answerOpen(*c.chosen);
            f.mnuOpenBin_Click();
        }
        EXPECT_EQ(key("Tembrak Recent", "Recent0"), c.recent0) << what;
        const bool opened = c.recent0 != "EMPTY";
        EXPECT_EQ(dialogs.messageTexts().empty(), opened) << what;
        EXPECT_EQ(f.session().logic().LogicFilePath, opened ? good : folder.file("New_File.pl"))
            << what;
        program.reset();
        std::filesystem::current_path(window.before);
    }
}

// A file on the command line that cannot be read is told over the main
// window, shown first, as the program's own message boxes show it: not alone
// on an empty screen before the window comes.
TEST_F(TembrakMainWindow, ACommandLineFileThatCannotBeReadIsToldOverTheShownWindow)
{
    std::filesystem::create_directory(folder.file("Folder.pl"));
    for (const char* name : {"Gone.pl", "Folder.pl"}) {
        std::vector<std::pair<QWidget*, bool>> owners; // each box's owner, shown or not
        int tries = 0;
        // A watch still waiting when the iteration ends goes with it.
        QObject watching;
        std::function<void()> watch = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QWidget* owner = box->parentWidget();
                owners.emplace_back(owner, owner != nullptr && owner->isVisible());
                box->reject();
            }
            if (++tries < 500)
                QTimer::singleShot(5, &watching, watch);
        };
        QTimer::singleShot(0, &watching, watch);
        formPLG::Options options;
        options.arguments = {folder.file(name)};
        program = std::make_unique<TembrakProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        tries = 500;
        QCoreApplication::processEvents();
        ASSERT_EQ(owners.size(), 1u) << name;
        EXPECT_EQ(owners[0].first, form) << name;
        EXPECT_TRUE(owners[0].second) << name;
        program.reset();
    }
}

// A program folder the user may not write: the start-up warns once however
// many defaults it writes back, and the file named on the command line opens
// all the same.
TEST_F(TembrakMainWindow, UnwritableConfigurationIsToldOnceAtStartAndTheDefaultsApply)
{
    const std::string path = writeSample();
    window.blockConfigurationFile();
    formPLG& f = start({path});
    EXPECT_EQ(f.session().logic().LogicFilePath, path);
    const std::string text = "There was an error saving the window position information for ";
    const std::string inFile = " to the file " + folder.file("Haldrix.ini") + ".";
    // Its keys and the empty recent keys as Write_Ini_String tells them, the
    // list's save as the list does.
    EXPECT_EQ(dialogs.messageTexts(),
              (std::vector<std::string>{text + "Tembrak" + inFile, text + "Tembrak Recent" + inFile,
                                        text + "Tembrak Recent"}));
}

// Haldrix.ini that takes no write (a read-only program folder, a full disk):
// the start-up tells of the key it could not write back, and Exit of the
// window's placement, a "Warning" naming the file, while the main window
// still shows to own it. The file stays as it was.
TEST_F(TembrakMainWindow, FailedConfigurationWritesAreToldAtStartAndAtExit)
{
    start().mnuExit_Click();
    program.reset();
    form = nullptr;
    // As a user has it, less one key the start-up writes back.
    std::string text = common::readFileText(folder.file("Haldrix.ini"));
    const size_t revision = text.find("Revision=");
    ASSERT_NE(revision, std::string::npos);
    text.erase(revision, text.find("\r\n", revision) + 2 - revision);

    const int ran = testsupport::forEachConfigurationFault(
        folder.path(), text, [&](const testsupport::ConfigurationFault& fault) {
            testsupport::WatchingDialogService watching{"Tembrak32"};
            std::vector<bool> mainShown;
            watching.onMessage = [&](const common::MessageRequest&) {
                mainShown.push_back(form != nullptr && form->isVisible());
            };
            formPLG::Options options;
            options.dialogs = &watching;
            program = std::make_unique<TembrakProgram>(options);
            form = &program->mainWindow();
            form->Form_Load();
            form->show();
            form->mnuExit_Click();
            EXPECT_FALSE(form->isVisible());

            const std::string failed = "There was an error saving the window position information "
                                       "for Tembrak to the file " +
                                       fault.iniPath() + ".";
            EXPECT_EQ(watching.messageTexts(), std::vector<std::string>(2, failed));
            for (const auto& shown : watching.shown()) {
                EXPECT_EQ(shown.message.title, "Warning");
                EXPECT_EQ(shown.message.icon, common::Icon::Exclamation);
            }
            EXPECT_EQ(mainShown, std::vector<bool>(2, true));
            EXPECT_TRUE(fault.keptIni());
            program.reset();
            form = nullptr;
        });
    if (ran == 0)
        GTEST_SKIP() << "this machine gives the test no such folder";
}

TEST_F(TembrakMainWindow, StartWithoutCommandLineShowsANewLogic)
{
    formPLG& f = start();
    EXPECT_EQ(f.session().logic().LogicFilePath, folder.file("New_File.pl"));
    EXPECT_EQ(f.session().logic().CurrentGroup, 1);
    EXPECT_EQ(f.txtPlo[5]->text(), "NO CONNECT");
    EXPECT_FALSE(f.session().logic().LogicChanged);
    EXPECT_EQ(f.diagram().out.box.top, 4620);
    EXPECT_EQ(f.diagram().andCaptions[1], "T1A1");
    // Save right after start-up writes New_File.pl without a question.
    f.cmdbtnSave_Click();
    EXPECT_EQ(bytesOf(folder.file("New_File.pl")).size(), 2048u);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TembrakMainWindow, ShowingUnitsAndGroupsMarksNothingChanged)
{
    formPLG& f = start({writeSample()});
    for (int g : {2, 3, 8, 1})
        for (int u = 1; u <= 10; ++u) {
            f.mnuGroup_Click(g);
            f.mnuTimerLatch_Click(u);
        }
    EXPECT_FALSE(f.session().logic().LogicChanged);
    EXPECT_EQ(sampleLogic().LogicData.Groups, f.session().logic().LogicData.Groups);

    f.mnuGroup_Click(2);
    f.mnuTimerLatch_Click(1);
    EXPECT_EQ(f.txtPlo[5]->text().toStdString(), Get_Signal_Label(f.session().logic(), 56));
    EXPECT_TRUE(f.diagram().inverted[4]);
    f.mnuGroup_Click(3);
    f.mnuTimerLatch_Click(2);
    EXPECT_TRUE(f.cbxOutputMap.at(9)->isChecked());
    EXPECT_FALSE(f.cbxOutputMap.at(8)->isChecked());
    EXPECT_TRUE(f.mnuGroup[3]->isChecked());
    EXPECT_FALSE(f.mnuGroup[2]->isChecked());
    // No group beyond the logic's count is taken.
    f.mnuGroup_Click(9);
    f.mnuGroup_Click(0);
    EXPECT_EQ(f.session().logic().CurrentGroup, 3);
}

TEST_F(TembrakMainWindow, EditingThroughTheWindowsSavesTheExpectedBytes)
{
    const std::string path = writeSample();
    formPLG& f = start({path});
    LogicState expected = sampleLogic();
    const int16_t inp1 = codeOf(f.session().logic(), "INP1");
    const int16_t inp2 = codeOf(f.session().logic(), "INP2");

    // Group 3, timer T2: INP1 into input "11", INP2 into "12", negated.
    f.lblGroupNumber[3]->show();
    f.mnuGroup_Click(3);
    f.mnuTimerLatch_Click(2);
    const int binary = categoryIndex(f.session().logic(), "Binary Inputs");
    f.mnuLogicCategoriesCategory_Click(binary);
    formCategoryTembrak* w = f.categoryWindow(binary);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.mnuLogicCategoriesCategory[static_cast<size_t>(binary)]->isChecked());
    EXPECT_EQ(w->cmdSelectCategory.size(), 9u);
    w->cmdSelectCategory[0]->click();
    EXPECT_TRUE(f.session().logic().LogicChanged);
    EXPECT_EQ(f.session().logic().ActiveCategory, binary);
    f.txtPlo_GotFocus(6);
    EXPECT_EQ(f.lblSelectedInput->text(), "Connect Signal to:  G3 - T2:12");
    w->cmdSelectCategory[1]->click();
    f.txtPlo_DblClick(6);
    EXPECT_TRUE(f.diagram().inverted[5]);
    for (int i = 5; i <= 12; ++i)
        expected.LogicData.group(3).input(i, 2) = i <= 8 ? 1 : 255;
    expected.LogicData.group(3).input(5, 2) = inp1;
    expected.LogicData.group(3).input(6, 2) = static_cast<int32_t>(256 - inp2);

    // Timer values and relays 2 and 13.
    f.txtTimerPU->setText("61500");
    EXPECT_EQ(f.lblPUTime->text(), "Min:1 Sec:1 mSec:500");
    f.txtTimerDO->setText("0000000000600000");
    EXPECT_EQ(f.txtTimerDO->text(), "600000");
    expected.LogicData.group(3).timer(1, 2) = 61500;
    expected.LogicData.group(3).timer(2, 2) = 600000;
    f.cbxOutputMap.at(2)->setChecked(true);
    f.cbxOutputMap.at(13)->setChecked(true);
    f.cbxOutputMap.at(9)->setChecked(false);
    expected.LogicData.group(3).outputMap(2, 1) = 65536 + 32;

    // Latch 1 set of group 8 through the reset unit's picture box: relay 5.
    f.mnuGroup_Click(8);
    f.mnuTimerLatch_Click(7);
    EXPECT_EQ(f.diagram().out.box.top, 3345);
    EXPECT_EQ(f.diagram().out.setReset.top, 2517);
    f.pctSetReset_Click();
    EXPECT_EQ(f.session().logic().CurrentUnit, 8);
    EXPECT_EQ(f.lblTimerLatchUnit->text(), "Latch Set:");
    EXPECT_FALSE(f.txtTimerPU->isVisibleTo(&f));
    f.cbxOutputMap.at(5)->setChecked(true);
    expected.LogicData.group(8).outputMap(7, 1) = 8192;
    f.mnuTimerLatch_Click(10);
    EXPECT_EQ(f.diagram().out.box.top, 5895);
    saveArtefact(f, "Tembrak32_LatchS2.png");
    f.mnuTimerLatch_Click(7);
    EXPECT_TRUE(f.cbxOutputMap.at(5)->isChecked());
    f.mnuGroup_Click(3);
    f.mnuTimerLatch_Click(2);
    EXPECT_EQ(f.txtTimerPU->text(), "61500");
    saveArtefact(f, "Tembrak32.png");
    f.diagramImage().save(
        QString::fromStdString(testsupport::artefactPath("Tembrak32_Diagram.png")));

    f.mnuFileSave_Click();
    EXPECT_FALSE(f.session().logic().LogicChanged);
    EXPECT_EQ(bytesOf(path), plLogicBytes(expected));
    EXPECT_TRUE(dialogs.messageTexts().empty());
}

TEST_F(TembrakMainWindow, CancelKeepsTheLogicAndItsUnsavedMark)
{
    const std::string path = writeSample();
    formPLG& f = start({path});
    f.txtTimerPU->setText("7");
    ASSERT_TRUE(f.session().logic().LogicChanged);
    const auto keep = f.session().logic().LogicData;

    // New: Cancel, and Yes with a cancelled save dialog, both keep everything.
    dialogs.answer(Answer::Cancel);
    f.mnuNewFileVer100_Click();
    dialogs.answer(Answer::Yes).answerSave(std::nullopt);
    f.mnuNewFileVer100_Click();
    // Open, from the dialog and from the recent list, likewise.
    dialogs.answer(Answer::Cancel);
    f.mnuOpenBin_Click();
    dialogs.answer(Answer::Yes).answerSave(std::nullopt);
    f.mnuFileRecentFiles_Click(0);
    // Exit: Cancel, then Yes with a cancelled save.
    f.show();
    dialogs.answer(Answer::Cancel);
    f.mnuExit_Click();
    dialogs.answer(Answer::Yes).answerSave(std::nullopt);
    f.mnuExit_Click();
    EXPECT_TRUE(f.isVisible());
    // Closing by the title bar: Cancel keeps the window.
    dialogs.answer(Answer::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());

    EXPECT_TRUE(f.session().logic().LogicChanged);
    EXPECT_EQ(f.session().logic().LogicData, keep);
    EXPECT_FLOAT_EQ(f.session().logic().PlcVersion, kVersion230);
    EXPECT_EQ(f.session().logic().LogicFilePath, path);
    EXPECT_EQ(dialogs.mismatches().size(), 0u);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    const auto texts = dialogs.messageTexts();
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_NE(texts[0].find("before continuing?"), std::string::npos);
    EXPECT_NE(texts[2].find("before you load a new file?"), std::string::npos);
    EXPECT_NE(texts[4].find("before exiting?"), std::string::npos);
    EXPECT_EQ(dialogs.shown()[0].message.buttons, common::Buttons::YesNoCancel);
    EXPECT_EQ(bytesOf(path), plLogicBytes(sampleLogic()));
}

TEST_F(TembrakMainWindow, YesSavesThenTheNewLogicOfVersion100Follows)
{
    formPLG& f = start({writeSample()});
    f.txtTimerPU->setText("1500");
    const std::string saved = folder.file("Saved.pl");
    dialogs.answer(Answer::Yes).answerSave(saved);
    f.mnuNewFileVer100_Click();
    const auto& request = dialogs.shown()[1].file;
    EXPECT_EQ(request.title, "Save Binary File");
    EXPECT_EQ(request.fileName, "Unit 1.pl");
    EXPECT_EQ(request.filter, "Binary File (*.pl)|*.pl");
    EXPECT_EQ(bytesOf(saved).size(), 2048u);
    EXPECT_EQ(key("Tembrak Recent", "Recent0"), saved + ",Saved.pl,1");

    EXPECT_FLOAT_EQ(f.session().logic().PlcVersion, 1.0f);
    EXPECT_EQ(f.session().logic().LogicFileName, "New_File.pl");
    EXPECT_FALSE(f.session().logic().LogicChanged);
    EXPECT_TRUE(f.cbxOutputMap.at(9)->isVisibleTo(&f));
    EXPECT_FALSE(f.cbxOutputMap.at(10)->isVisibleTo(&f));
    EXPECT_TRUE(f.txtPlo[1]->isVisibleTo(&f));
    EXPECT_EQ(f.session().logic().CurrentInput, 1);
    EXPECT_EQ(f.diagram().andCaptions[0], "T1A1");
    EXPECT_EQ(f.diagram().andCaptions[3], "T1A4");

    // Exit without changes asks nothing and closes.
    f.show();
    const size_t shown = dialogs.shown().size();
    f.mnuExit_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(dialogs.shown().size(), shown);
    EXPECT_EQ(key("Tembrak", "ScreenMode"), "0");
}

TEST_F(TembrakMainWindow, TimerBoxesRefuseWhatIsNotATime)
{
    formPLG& f = start();
    f.txtTimerPU->setText("600001");
    EXPECT_EQ(f.txtTimerPU->text(), "0");
    EXPECT_EQ(f.lblPUTime->text(), "Min:0 Sec:0 mSec:0");
    f.txtTimerPU->setText("99999999999999999999");
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(1, 1), 0);
    f.txtTimerPU->setText("025");
    EXPECT_EQ(f.txtTimerPU->text(), "25");
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(1, 1), 25);
    f.txtTimerPU->setText("");
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(1, 1), 25);
    EXPECT_EQ(f.lblPUTime->text(), "Min:0 Sec:0 mSec:25");

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(f.txtTimerDO, &letter);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(f.txtTimerDO, &enter);
    EXPECT_EQ(f.txtTimerDO->text(), "0");
    const auto texts = dialogs.messageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "An integer in the range 0 to 600000 must be entered.");
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(texts[2], "An integer number must be entered.  Only number keys 0 to 9 are allowed.");
    EXPECT_EQ(dialogs.shown()[0].message.icon, common::Icon::Exclamation);

    // Delete, Tab and Escape are no typed characters: no message.
    for (const auto key : {Qt::Key_Delete, Qt::Key_Tab, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                        QString(QChar(key == Qt::Key_Delete ? 127
                                      : key == Qt::Key_Tab  ? 9
                                                            : 27)));
        QApplication::sendEvent(f.txtTimerDO, &press);
    }
    EXPECT_EQ(dialogs.messageTexts().size(), 3u);
}

// Emptying a timer box stores nothing but marks the logic changed, so the
// save question is not skipped.
TEST_F(TembrakMainWindow, EmptyingATimerBoxMarksTheLogicChanged)
{
    formPLG& f = start({writeSample()});
    ASSERT_FALSE(f.session().logic().LogicChanged);
    f.txtTimerPU->setText("");
    EXPECT_TRUE(f.session().logic().LogicChanged);
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(1, 1), 250);
    EXPECT_EQ(f.lblPUTime->text(), "Min:0 Sec:0 mSec:250");
}

// The relay box with the keyboard focus shows its caption in blue, black
// again when the focus leaves it.
TEST_F(TembrakMainWindow, TheRelayBoxWithTheFocusHasABlueCaption)
{
    formPLG& f = start();
    QCheckBox* box = f.cbxOutputMap.at(2);
    const auto caption = [box] { return box->palette().color(QPalette::WindowText); };
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(caption(), QColor(0, 0, 255));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(caption(), QColor(Qt::black));
}

// A time in the file that cannot stay is put to 0 when its unit is shown:
// the logic then differs from its file and is marked.
TEST_F(TembrakMainWindow, ShowingAnOutOfRangeTimeMarksTheLogicChanged)
{
    LogicState s = sampleLogic();
    s.LogicData.group(1).timer(2, 3) = 700000;
    writeLogicFile(folder.file("Far.pl"), s);
    formPLG& f = start({folder.file("Far.pl")});
    EXPECT_FALSE(f.session().logic().LogicChanged);
    f.mnuTimerLatch_Click(3);
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(2, 3), 0);
    EXPECT_TRUE(f.session().logic().LogicChanged);
    EXPECT_EQ(dialogs.messageTexts().back(),
              "An integer in the range 0 to 600000 must be entered.");
}

// A signal button pressed in a category window connects the signal and gives
// the activation back to the main window, on the input chosen last.
TEST_F(TembrakMainWindow, ASignalButtonGivesTheActivationBackToTheMainWindow)
{
    formPLG& f = start({writeSample()});
    f.show();
    f.mnuLogicCategoriesCategory_Click(1);
    auto* category = f.categoryWindow(1);
    for (int i = 0; i < 20 && QApplication::activeWindow() != category; ++i) {
        category->activateWindow();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(QApplication::activeWindow(), category);
    QPushButton* button = nullptr;
    for (QPushButton* b : category->cmdSelectCategory)
        if (b->isVisible() && b->isEnabled()) {
            button = b;
            break;
        }
    ASSERT_NE(button, nullptr);
    button->click();
    for (int i = 0; i < 20 && QApplication::activeWindow() != &f; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(QApplication::activeWindow(), &f);
    EXPECT_TRUE(f.session().logic().LogicChanged);
    f.mnuLogicCategoriesCloseAll_Click();
}

// A message over the main window (a timer key it refuses) leaves the input
// chosen for the next signal as it was: the window's return from its own
// message box is no activation, which shows the unit afresh from its first
// input. Coming back from another window still does.
TEST_F(TembrakMainWindow, ItsOwnMessageLeavesTheChosenInputChosen)
{
    formPLG& f = start({writeSample()});
    f.show();
    ASSERT_TRUE(testsupport::activate(f));
    f.txtPlo[7]->setFocus();
    ASSERT_EQ(f.session().logic().CurrentInput, 7);
    const std::string chosen = f.lblSelectedInput->text().toStdString();
    f.txtTimerPU->setFocus();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(f.txtTimerPU, &letter);
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    ASSERT_TRUE(testsupport::answerOwnMessageBox(f));
    EXPECT_EQ(f.session().logic().CurrentInput, 7);
    EXPECT_EQ(f.lblSelectedInput->text().toStdString(), chosen);

    QWidget other;
    other.show();
    ASSERT_TRUE(testsupport::activate(other));
    ASSERT_TRUE(testsupport::activate(f));
    EXPECT_EQ(f.session().logic().CurrentInput, 5);
}

// The menu's shortcuts win over the box with the focus, pressed as a user
// presses them: Ctrl+C closes the category windows from a gate input box (the
// usual focus) and from a timer box, which would refuse it as a typed
// character; Ctrl+S saves from them as well.
TEST_F(TembrakMainWindow, MenuShortcutsWorkFromTheBoxWithTheFocus)
{
    const std::string path = writeSample();
    formPLG& f = start({path});
    f.show();
    for (QLineEdit* box : {f.txtPlo[5], f.txtPlo[9], f.txtTimerPU, f.txtTimerDO}) {
        const std::string name = box->objectName().toStdString();
        f.mnuLogicCategoriesCategory_Click(1);
        f.mnuLogicCategoriesCategory_Click(2);
        ASSERT_TRUE(testsupport::activate(f));
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        const QString text = box->text();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_FALSE(f.categoryWindow(1)->isVisible()) << name;
        EXPECT_FALSE(f.categoryWindow(2)->isVisible()) << name;
        EXPECT_FALSE(f.mnuLogicCategoriesCategory[1]->isChecked()) << name;
        EXPECT_EQ(f.shownCategoryWindowCount(), 0) << name;
        EXPECT_EQ(box->text(), text) << name;
        EXPECT_TRUE(dialogs.shown().empty()) << name << ": " << dialogs.messageTexts().front();

        std::filesystem::remove(path);
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(bytesOf(path).size(), 2048u) << name;
    }
}

TEST_F(TembrakMainWindow, ClearAndCategoryWindowsFollowTheirMenu)
{
    formPLG& f = start({writeSample()});
    dialogs.answer(Answer::Cancel);
    f.mnuClearDisplayedUnit_Click();
    EXPECT_EQ(f.session().logic().LogicData.group(1).timer(1, 1), 250);
    EXPECT_FALSE(f.session().logic().LogicChanged);
    dialogs.answer(Answer::Ok);
    f.mnuClearDisplayedUnit_Click();
    EXPECT_EQ(dialogs.last().message.title, "Confirm Group Clear Selection");
    EXPECT_EQ(f.txtTimerPU->text(), "0");
    EXPECT_TRUE(f.session().logic().LogicChanged);

    // 2.30: nineteen entries may be shown.
    int shown = 0;
    for (QAction* a : f.mnuLogicCategoriesCategory)
        shown += a->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 19);
    f.mnuLogicCategoriesCategory_Click(1);
    f.mnuLogicCategoriesCategory_Click(2);
    EXPECT_EQ(f.shownCategoryWindowCount(), 2);
    f.categoryWindow(1)->close(); // the close box hides it like its entry
    EXPECT_FALSE(f.categoryWindow(1)->isVisible());
    EXPECT_FALSE(f.mnuLogicCategoriesCategory[1]->isChecked());
    EXPECT_EQ(f.shownCategoryWindowCount(), 1);
    f.mnuLogicCategoriesCloseAll_Click();
    EXPECT_FALSE(f.categoryWindow(2)->isVisible());
    EXPECT_EQ(f.shownCategoryWindowCount(), 0);
}

// A logic file whose name is no UTF-8 (from a Latin-1 folder) opens from the
// list of the next run, and its entry reads as text.
TEST_F(TembrakMainWindow, RecentFileOpensWhateverBytesItsNameHolds)
{
    const std::string path = writeSample("good\xE9name.pl");
    start({path});
    ASSERT_EQ(form->session().logic().LogicFilePath, path);
    formPLG& f = start();
    ASSERT_NE(f.session().logic().LogicFilePath, path);
    const QAction* entry = f.findChild<QAction*>("mnuFileRecentFiles_0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QString::fromUtf8("good\u00E9name.pl"));
    dialogs.clear();
    f.mnuFileRecentFiles_Click(0);
    EXPECT_TRUE(dialogs.messageTexts().empty()) << dialogs.messageTexts().front();
    EXPECT_EQ(f.session().logic().LogicFilePath, path);
    // The title reads as the entry does.
    EXPECT_TRUE(f.windowTitle().contains(QString::fromUtf8("good\u00E9name.pl")))
        << f.windowTitle().toStdString();
}

TEST_F(TembrakMainWindow, Krv710FileFromTheRecentListOffersItsOwnGroupsOnly)
{
    const std::string path = folder.file("Six.ckv");
    {
        std::ofstream out(path, std::ios::binary);
        for (const char* line :
             {"KRV710 PLC", "1.00", "1.20", " 5 ", " 6 ", " 6 ", " 2 ", " 58 ", " 12 ", " 256 ",
              "1,20", "<CATEGORY INFO>", "1,Zone Elements", "2,Pilot Scheme", "<LABEL INFO>",
              "1,2,Z1 TRIP", "0,255,FALSE", "0,1,TRUE"})
            out << line << "\r\n";
    }
    common::IniFile(folder.file("Haldrix.ini"))
        .write("Tembrak Recent", "Recent0", path + ",Six.ckv,2");
    formPLG& f = start();
    f.mnuGroup_Click(8);
    f.mnuFileRecentFiles_Click(0);

    const LogicState& s = f.session().logic();
    ASSERT_EQ(s.PlcModel, plcmodel::Krv710)
        << (dialogs.messageTexts().empty() ? "" : dialogs.messageTexts().front());
    EXPECT_EQ(s.NumberOfGroups, 6);
    EXPECT_EQ(s.CurrentGroup, 1);
    EXPECT_FALSE(f.mnuGroup[7]->isVisible());
    EXPECT_FALSE(f.lblGroupNumber[8]->isVisibleTo(&f));
    f.mnuGroup_Click(7);
    EXPECT_EQ(s.CurrentGroup, 1);
    f.mnuGroup_Click(6);
    EXPECT_EQ(s.CurrentGroup, 6);
    EXPECT_TRUE(f.windowTitle().startsWith("KRV710 Programmable Logic"));
    EXPECT_TRUE(f.lblFileName->text().endsWith("\nVersion:1.20  Options:0005"));
    ASSERT_TRUE(f.cbxOutputMap.count(20));
    EXPECT_TRUE(f.cbxOutputMap.at(20)->isVisibleTo(&f));
    EXPECT_TRUE(f.diagram().krv710);
    EXPECT_FALSE(s.LogicChanged);

    f.mnuNewFileVer230_Click();
    EXPECT_EQ(f.session().logic().NumberOfGroups, 8);
    EXPECT_TRUE(f.mnuGroup[8]->isVisible());
    EXPECT_FALSE(f.cbxOutputMap.at(20)->isVisibleTo(&f));
    EXPECT_FALSE(f.diagram().krv710);
}

// A logic file without categories and labels takes them from the program
// folder's database of its version and options: the window lists the
// databases when it starts.
TEST_F(TembrakMainWindow, Krv710FileWithoutVocabularyTakesItFromTheProgramFolder)
{
    const std::vector<const char*> header = {"KRV710 PLC", "1.00", "1.20", " 5 ",   " 6 ", " 6 ",
                                             " 2 ",        " 58 ", " 12 ", " 256 ", "1,20"};
    auto writeCkv = [&](const std::string& name, std::vector<const char*> lines) {
        std::ofstream out(folder.file(name), std::ios::binary);
        for (const char* line : lines)
            out << line << "\r\n";
        return folder.file(name);
    };
    std::vector<const char*> withVocabulary = header;
    for (const char* line : {"<CATEGORY INFO>", "1,Zone Elements", "2,Pilot Scheme", "<LABEL INFO>",
                             "1,2,Z1 TRIP", "0,255,FALSE", "0,1,TRUE"})
        withVocabulary.push_back(line);
    const std::string full = writeCkv("Six.ckv", withVocabulary);
    const std::string bare = writeCkv("Bare.ckv", header);
    start({full}); // writes the database of version 1.20, options 5
    ASSERT_EQ(form->session().logic().PlcModel, plcmodel::Krv710);
    // No command offers a new KRV710 logic, whatever databases there are.
    EXPECT_FALSE(form->mnuFileNewKrv710->isVisible());

    formPLG& f = start({bare}); // a new run
    ASSERT_EQ(f.session().logic().PlcModel, plcmodel::Krv710)
        << (dialogs.messageTexts().empty() ? "" : dialogs.messageTexts().back());
    EXPECT_FALSE(f.session().logic().Krv710Databases.empty());
    EXPECT_FALSE(f.mnuFileNewKrv710->isVisible());
    EXPECT_EQ(categoryIndex(f.session().logic(), "Pilot Scheme"), 1);
    EXPECT_EQ(codeOf(f.session().logic(), "Z1 TRIP"), 2);
}

TEST_F(TembrakMainWindow, ScreenOf480LinesScalesTheDiagram)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    formPLG& f = start();
    EXPECT_FLOAT_EQ(f.scaleFactor(), 0.8f);
    EXPECT_NEAR(f.diagram().out.box.top, 4620 * 0.8, 0.01);
    f.mnuTimerLatch_Click(7);
    EXPECT_NEAR(f.diagram().out.setReset.left, 5670 * 0.8, 0.01);
    EXPECT_EQ(f.txtPlo[5]->font().pointSizeF(), 6);
    // The Save button moves with the scale but keeps its size.
    EXPECT_EQ(f.cmdbtnSave->geometry(), QRect(common::ui::ScreenMetrics::twipsToPixels(6300 * 0.8),
                                              common::ui::ScreenMetrics::twipsToPixels(120 * 0.8),
                                              common::ui::ScreenMetrics::twipsToPixels(1000),
                                              common::ui::ScreenMetrics::twipsToPixels(400)));
}

// The diagram at 0.8 is taller than a 480-line screen: the window, frame and
// title bar included, stays on the screen and scrolls the diagram, so a
// latch's last input can still be reached.
TEST_F(TembrakMainWindow, OnTheSmallScreenTheWindowScrollsItsDiagram)
{
    const QMargins frame(4, 24, 4, 4);
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    formPLG& f = start();
    f.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(f.pos(), f.size().grownBy(frame))))
        << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
    EXPECT_GE(f.picture->height(), common::ui::ScreenMetrics::twipsToPixels(9030 * 0.8));
    f.mnuTimerLatch_Click(7);
    auto* scroller = qobject_cast<QScrollArea*>(f.centralWidget());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0) << "the diagram's width shows whole";
    scroller->ensureWidgetVisible(f.txtPlo[16]);
    const QRect last(f.txtPlo[16]->mapTo(&f, QPoint(0, 0)), f.txtPlo[16]->size());
    EXPECT_TRUE(f.rect().contains(last));
}

// A run on a 640 x 480 screen, where the diagram scales down and the window
// shrinks and scrolls, leaves a start on a 1024 x 768 one as it would be
// without it: the window at the size it took there (its own or the one its
// user gave it), the diagram whole without scroll bars.
TEST_F(TembrakMainWindow, AfterASmallScreenTheWindowTakesItsSizeAgain)
{
    common::ui::ScreenMetrics::setFrameMarginsOverride(QMargins(4, 24, 4, 4));
    const auto run = [&](QSize screen, std::optional<QSize> resizeTo) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        formPLG& f = start();
        f.show();
        QCoreApplication::processEvents();
        if (resizeTo) {
            f.resize(*resizeTo);
            QCoreApplication::processEvents();
        }
        const auto* scroller = qobject_cast<QScrollArea*>(f.centralWidget());
        const testsupport::ScreenRun seen{f.size(),
                                          scroller->verticalScrollBar()->maximum() > 0 ||
                                              scroller->horizontalScrollBar()->maximum() > 0};
        f.close();
        program.reset();
        return seen;
    };
    testsupport::expectTheSizeComesBackAfterASmallScreen(
        run, [&] { std::filesystem::remove(folder.file("Haldrix.ini")); }, QSize(800, 660));
}

TEST_F(TembrakMainWindow, SecondStartKeepsTheSectionOfItsOwnVersion)
{
    start();
    form->close();
    program.reset();
    common::IniFile(folder.file("Haldrix.ini")).write("Tembrak", "PrintWinTop", "55");
    start();
    EXPECT_EQ(key("Tembrak", "PrintWinTop"), "55");
    EXPECT_EQ(key("Tembrak", "TembrakVersion"), "3.040000");
}

TEST_F(TembrakMainWindow, LabelsSelectAndNumbersShowTheStoredCode)
{
    formPLG& f = start({writeSample()});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.lblGroupNumber[2], &press);
    QApplication::sendEvent(f.lblUnit[9], &press);
    EXPECT_EQ(f.session().logic().CurrentGroup, 2);
    EXPECT_EQ(f.session().logic().CurrentUnit, 9);
    EXPECT_EQ(f.lblSelectedInput->text(), "Connect Signal to:  G2 - R2:11");
    f.mnuShowNumbers_Click();
    EXPECT_TRUE(f.mnuShowNumbers->isChecked());
    EXPECT_EQ(f.txtPlo[5]->text(), "NO CONNECT"); // rewritten with the next unit only
    QApplication::sendEvent(f.lblUnit[1], &press);
    EXPECT_EQ(f.txtPlo[5]->text().toStdString(),
              "C8 -> " + Get_Signal_Label(f.session().logic(), 56));
    EXPECT_FALSE(f.session().logic().LogicChanged);
}

TEST_F(TembrakMainWindow, FailedSaveAndOpenKeepWhatWasThere)
{
    const std::string path = writeSample();
    formPLG& f = start({path});
    f.txtTimerDO->setText("40");
    // Save As into a folder that does not exist: the message, nothing moves.
    dialogs.answerSave(folder.file("missing/Other.pl")).answer(Answer::Ok);
    EXPECT_FALSE(f.Save_Logic_File(false));
    EXPECT_EQ(dialogs.last().message.title, "Disk Error");
    EXPECT_TRUE(f.session().logic().LogicChanged);
    EXPECT_EQ(f.session().logic().LogicFilePath, path);
    EXPECT_EQ(f.windowTitle().toStdString(),
              "KRV720 Programmable Logic          (File: " + path + ") Version: 2.30");

    // A recent entry whose file has gone: the logic on view stays.
    common::IniFile(folder.file("Haldrix.ini"))
        .write("Tembrak Recent", "Recent0", folder.file("Gone.pl") + ",Gone.pl,1");
    program.reset();
    formPLG& g = start({path});
    g.txtTimerDO->setText("40");
    dialogs.clear();
    dialogs.answer(Answer::No).answer(Answer::Ok);
    g.mnuFileRecentFiles_Click(1);
    ASSERT_EQ(dialogs.messageTexts().size(), 2u);
    EXPECT_EQ(dialogs.messageTexts()[1], "File not found.");
    EXPECT_EQ(g.session().logic().LogicFilePath, path);
    EXPECT_EQ(g.session().logic().LogicData.group(1).timer(2, 1), 40);
}
