// The settings editing window as the main window shows it after each open:
// value entry with its checks and rounding, the map and inverter grids, group
// copy and defaults, Configure and Catalog Number, comments, and the edited
// file saved from the main window and read back.

#include "dandrix/editing/ui/formEditSettings.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "tools/fixtures/dandrix/DefaultSettingsFile.h"

#include "common/AboutText.h"
#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/ScriptedDialogService.h"
#include "common/ui/ProgramPrinter.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/shell/ui/FormCatalogNumber.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/Artefacts.h"
#include "support/PdfPages.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallScreenRuns.h"
#include "support/WindowTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

using dandrix::editing::ui::formEditSettings;

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << "x" << s.height();
}
using dandrix::model::Setting;
using dandrix::program::ui::DandrixProgram;
using dandrix::shell::ui::FormSEA;

namespace {

std::vector<uint8_t> settingsFile(float version)
{
    return fixtures::defaultSettingsFile(version);
}

struct DandrixEditWindow : ::testing::Test
{
    testsupport::WindowTestFolder window;
    testsupport::TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    std::unique_ptr<DandrixProgram> program;
    FormSEA* form = nullptr; // the program's main window
    std::function<void(formEditSettings&)> drive;
    int shown = 0;

    FormSEA& start()
    {
        FormSEA::Options options;
        options.startFolder = folder.path();
        options.dialogs = &dialogs;
        options.runEditSettings = [this](QDialog& d) {
            ++shown;
            auto& w = static_cast<formEditSettings&>(d);
            EXPECT_TRUE(w.isModal());
            if (drive)
                drive(w);
            if (w.isVisible())
                w.cmdClose_Click();
        };
        // The catalog window types what the test gives and takes it.
        options.runDialog = [this](QDialog& d) {
            auto* c = dynamic_cast<dandrix::shell::ui::FormCatalogNumber*>(&d);
            if (!c || !catalogNumber)
                return;
            c->txtCatalogNumber->setText(QString::fromStdString(*catalogNumber));
            emit c->txtCatalogNumber->textEdited(c->txtCatalogNumber->text());
            c->cmdDone->click();
        };
        program = std::make_unique<DandrixProgram>(options);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }
    std::optional<std::string> catalogNumber;
    std::string file(const std::string& name, float version = 2.31f)
    {
        const auto bytes = settingsFile(version);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return folder.file(name);
    }
    void open(const std::string& name, float version = 2.31f)
    {
        const std::string path = file(name, version);
        form->commands().OpenDownLoadFile(false, path, name);
    }
    dandrix::model::ParameterModel& model() { return form->session().state().model; }
    dandrix::model::SettingsSlot& slot() { return model().current(); }
    int16_t index(Setting s) { return slot().indexOf(s); }

    // Selects the list entry of table index p; false when it is not listed.
    static bool select(formEditSettings& w, int p)
    {
        for (int row = 0; row < w.lstProblemList->count(); ++row) {
            if (w.lstProblemList->item(row)->data(Qt::UserRole).toInt() == p) {
                w.lstProblemList->setCurrentRow(row);
                return true;
            }
        }
        return false;
    }
    // Keys into the value box, then Enter.
    static void type(formEditSettings& w, const std::string& text)
    {
        w.Text1->clear();
        for (char c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(w.Text1, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.Text1, &enter);
    }
    static void click(QTableWidget* grid, int row, int column)
    {
        grid->setCurrentCell(row, column);
    }
    // Saves the current slot from the main window and reads the file back.
    std::unique_ptr<dandrix::model::ParameterModel> saveAndReadBack(const std::string& name)
    {
        dialogs.answerSave(folder.file(name));
        form->mnuSaveUploadFile->trigger();
        EXPECT_EQ(slot().modifiedFlag, 0);
        static common::BatchDialogService quiet("Dandrix32");
        auto back = std::make_unique<dandrix::model::ParameterModel>(quiet);
        dandrix::model::SettingsFileState state;
        const auto bytes = common::readFileBytes(folder.file(name), "test");
        back->TextLineCount = 1;
        EXPECT_EQ(dandrix::model::readSettingsFile(*back, state, bytes, 1).status,
                  dandrix::model::SettingsReadStatus::Read);
        return back;
    }
};

// A numeric group setting listed in the view whose step leaves room for a
// value half a step off.
int steppedSetting(formEditSettings& w, const dandrix::model::SettingsSlot& s)
{
    for (int row = 0; row < w.lstProblemList->count(); ++row) {
        const int p = w.lstProblemList->item(row)->data(Qt::UserRole).toInt();
        const auto& e = s.table[static_cast<std::size_t>(p)];
        if (e.kind == dandrix::model::kNumeric && e.step >= 0.01 && e.step < 1 &&
            e.maximum - e.minimum > 4 * e.step && e.minimum >= 0)
            return p;
    }
    return -1;
}

// The window's screen image as the user sees it now.
QImage screenImage(formEditSettings& w)
{
    // The layouts as the event loop would have settled them by now.
    QApplication::processEvents();
    return w.grab().toImage();
}

// Where the window's image shows `rect` of `inside` (a grid's or the list's viewport).
QRect onWindow(formEditSettings& w, QWidget* inside, const QRect& rect)
{
    return QRect(inside->mapTo(&w, rect.topLeft()), rect.size());
}

// Whether the whole of `rect` of a viewport can be seen, not scrolled away
// or cut off by the grid's or the frame's edge.
bool seenWhole(QWidget* viewport, const QRect& rect)
{
    return !rect.isEmpty() && QRegion(rect).subtracted(viewport->visibleRegion()).isEmpty();
}

// How many pixels of the middle of `area` differ from its commonest colour:
// the ink of a text drawn there, 0 for an empty cell.
int ink(const QImage& image, const QRect& area)
{
    const QRect middle = area.adjusted(3, 3, -3, -3).intersected(image.rect());
    std::map<QRgb, int> colours;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            ++colours[image.pixel(x, y)];
    if (colours.empty())
        return 0;
    const QColor ground(
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    int n = 0;
    for (const auto& [rgb, count] : colours) {
        const QColor c(rgb);
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                std::abs(c.blue() - ground.blue()) >
            90)
            n += count;
    }
    return n;
}

// A press and release of the left button at `at` of a viewport, as the mouse sends them.
void pressAndRelease(QWidget* viewport, const QPoint& at)
{
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// Clicks the data cell of `column` where the window's image shows it: first
// the image must show the cell blank under its heading number, afterwards
// the X.
void clickCellOnScreen(formEditSettings& w, QTableWidget* grid, int column)
{
    const QImage before = screenImage(w);
    const QRect heading = grid->visualRect(grid->model()->index(0, column));
    const QRect cell = grid->visualRect(grid->model()->index(1, column));
    EXPECT_TRUE(seenWhole(grid->viewport(), heading)) << "heading of column " << column;
    ASSERT_TRUE(seenWhole(grid->viewport(), cell)) << "cell of column " << column;
    EXPECT_GT(ink(before, onWindow(w, grid->viewport(), heading)), 0) << "its number";
    EXPECT_EQ(ink(before, onWindow(w, grid->viewport(), cell)), 0) << "blank before";
    pressAndRelease(grid->viewport(), cell.center());
    EXPECT_EQ(grid->item(1, column)->text().toStdString(), "X");
    EXPECT_GT(ink(screenImage(w), onWindow(w, grid->viewport(), cell)), 0) << "the X";
}

// The colour the list shows at the blank right end of a row.
QColor rowGround(formEditSettings& w, int row)
{
    QListWidget* list = w.lstProblemList;
    const QRect r = list->visualItemRect(list->item(row));
    const QPoint end(list->viewport()->width() - 4, r.center().y());
    return screenImage(w).pixelColor(list->viewport()->mapTo(&w, end));
}

} // namespace

// On first use the window is centred at the size its layout gives it, wholly
// on a 1024 x 768 screen; it was placed before it had its size, its corner at
// the screen's centre and its buttons off the screen.
TEST_F(DandrixEditWindow, FirstUseCentresTheWindowAtItsOwnSize)
{
    start();
    QRect placed;
    QSize needed;
    drive = [&](formEditSettings& w) {
        placed = w.geometry();
        needed = w.minimumSizeHint();
    };
    open("a.bin");
    ASSERT_EQ(shown, 1);
    EXPECT_GE(placed.width(), needed.width());
    EXPECT_GE(placed.height(), needed.height());
    EXPECT_NEAR(placed.left(), (1024 - placed.width()) / 2, 4);
    EXPECT_GE(placed.top(), 0);
    EXPECT_LE(placed.bottom(), 768);
}

TEST_F(DandrixEditWindow, ValueEntryChecksRoundsAndSavesWhatPassed)
{
    FormSEA& f = start();
    int p = -1;
    double rounded = 0;
    std::string lineAfterRounding;
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.windowTitle().toStdString(),
                  "Edit Krv720 Settings File - ( Settings Ver.2.31 File: a.bin )");
        EXPECT_FALSE(w.frmGroupView->isVisible());
        EXPECT_EQ(w.lblProblemList->text().toStdString(), "System Parameters");
        w.optGroup_Click(2);
        EXPECT_TRUE(w.optGroupLogic->isChecked());
        p = steppedSetting(w, slot());
        ASSERT_GE(p, 0);
        ASSERT_TRUE(select(w, p));
        auto& e = slot().table[static_cast<std::size_t>(p)];
        const double k = std::ceil(e.minimum / e.step) + 1;
        rounded = (k + 1) * e.step;
        const double typed = (k + 0.5) * e.step;
        dialogs.clear();
        type(w, common::shortestText(typed));
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.last().message.text,
                  "The value entered exceeded the allowed precision.\n\rThe number entered has "
                  "been rounded up.");
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), rounded, 1e-9);
        EXPECT_EQ(w.Text1->text().toStdString(), dandrix::model::valueText(e.values[2]));
        lineAfterRounding = model().TextLines[static_cast<std::size_t>(e.lineIndices[2])];
        EXPECT_NE(lineAfterRounding.find("= " + dandrix::model::valueText(e.values[2])),
                  std::string::npos)
            << lineAfterRounding;
        // Blocked: the list snaps back and the group stays.
        EXPECT_TRUE(w.valueEntry().blocked());
        const int row = w.lstProblemList->currentRow();
        w.lstProblemList->setCurrentRow(row == 0 ? 1 : 0);
        EXPECT_EQ(w.lstProblemList->currentRow(), row);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        EXPECT_TRUE(w.optGroupLogic->isChecked());
        EXPECT_FALSE(w.optGroupInput->isChecked());
        w.optGroup_Click(3);
        EXPECT_EQ(form->session().state().checking.CurrentGroup, 2);
        // Neither Copy nor Defaults runs over a blocked entry.
        dialogs.clear();
        w.cmdSetGroupDefaults_Click();
        w.cmdCopyGroup_Click();
        EXPECT_TRUE(dialogs.shown().empty());
        // The next focus loss finds the rounded value good, though the
        // program, not the user, wrote it into the box.
        dialogs.clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.Text1, &out);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(w.valueEntry().blocked());

        // Letters and numbers beyond a double are refused; closing puts the
        // good value back.
        for (const char* bad : {"12abc", "1e400"}) {
            dialogs.clear();
            type(w, bad);
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.last().message.text.rfind("An improper value was detected.\n\r"
                                                        "Problem description:  ",
                                                        0),
                      0u);
        }
        EXPECT_NE(dialogs.last().message.text.find("Parameter value out of Range."),
                  std::string::npos);
        EXPECT_TRUE(w.valueEntry().blocked());
    };
    open("a.bin");
    EXPECT_EQ(shown, 1);
    ASSERT_GE(p, 0);
    // Closed while blocked: the last good value, no block left.
    const auto& e = slot().table[static_cast<std::size_t>(p)];
    EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), rounded, 1e-9);
    EXPECT_EQ(slot().valueEntryFlag, 0);
    EXPECT_NE(slot().modifiedFlag, 0);

    const auto back = saveAndReadBack("b.bin");
    EXPECT_NEAR(
        dandrix::model::valueNumber(back->current().table[static_cast<std::size_t>(p)].values[2]),
        rounded, 1e-6);
    // Reopened: nothing to correct.
    drive = nullptr;
    f.commands().OpenDownLoadFile(false, folder.file("b.bin"), "b.bin");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(f.session().state().checking.ParamErrorCount, 0);
}

TEST_F(DandrixEditWindow, MapCellsCopyAndDefaults)
{
    start();
    const auto& groups = slot().image.groups;
    drive = [&](formEditSettings& w) {
        // A view needs a group.
        dialogs.clear();
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        EXPECT_EQ(dialogs.last().message.text,
                  "A Group number in the range 1 to 8 must be selected first.");
        EXPECT_FALSE(w.optGroupInput->isChecked());

        w.optGroup_Click(3);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        ASSERT_TRUE(select(w, slot().firstInputSignalIndex));
        EXPECT_FALSE(w.frmInputInverter->isHidden());
        EXPECT_EQ(w.grdIOValue->columnCount(), 13);
        EXPECT_EQ(w.grdIOValue->item(0, 0)->text().toStdString(), "Inp#");
        EXPECT_EQ(w.grdIOValue->item(0, 12)->text().toStdString(), "12");
        slot().modifiedFlag = 0;
        click(w.grdIOValue, 0, 1); // the heading row
        w.grdIOValue_Click();
        EXPECT_EQ(slot().modifiedFlag, 0);
        click(w.grdIOValue, 1, 1);
        w.grdIOValue_Click();
        EXPECT_EQ(groups[3].inputMap[0], 2048);
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), "X");
        EXPECT_NE(slot().modifiedFlag, 0);
        click(w.grdInputInverter, 1, 12);
        w.grdInputInverter_Click();
        EXPECT_EQ(groups[3].inputInverter, 1);

        w.optGroupOutput->setChecked(true);
        w.optGroupOutput_Click();
        EXPECT_EQ(w.grdIOValue->item(0, 0)->text().toStdString(), "RLY#");
        ASSERT_TRUE(select(w, index(Setting::HS_TRIP)));
        click(w.grdIOValue, 1, 12); // relay 13
        w.grdIOValue_Click();
        EXPECT_EQ(groups[3].outputMap[0], 1 << 16);

        // Copy group 3 onto all groups.
        w.cmbCopyGroupFrom->setCurrentIndex(2);
        w.cmbCopyGroupTo->setCurrentIndex(8);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(8).toStdString(), "All Grps");
        w.cmdCopyGroup_Click();
        for (int g = 1; g <= 8; ++g) {
            EXPECT_EQ(groups[static_cast<std::size_t>(g)].inputMap[0], 2048) << g;
            EXPECT_EQ(groups[static_cast<std::size_t>(g)].outputMap[0], 1 << 16) << g;
        }
        dialogs.clear();
        w.cmbCopyGroupTo->setCurrentIndex(2);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(dialogs.last().message.text, "Can not copy to the same group.");

        // The value box shows what a copy left: it must not store its old text back.
        w.optGroup_Click(4);
        w.optGroupLogic->setChecked(true);
        w.optGroupLogic_Click();
        const int p = steppedSetting(w, slot());
        ASSERT_TRUE(select(w, p));
        auto& e = slot().table[static_cast<std::size_t>(p)];
        const double copied = (std::ceil(e.minimum / e.step) + 2) * e.step;
        e.values[3] = copied;
        w.cmbCopyGroupTo->setCurrentIndex(3);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(w.Text1->text().toStdString(), dandrix::model::valueText(copied));
        w.Text1_LostFocus();
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[4]), copied, 1e-9);

        // Group 5 back to its defaults; Cancel first changes nothing.
        w.optGroup_Click(5);
        dialogs.clear();
        dialogs.answer(common::Answer::Cancel);
        w.cmdSetGroupDefaults_Click();
        EXPECT_EQ(dialogs.last().message.buttons, common::Buttons::OkCancel);
        EXPECT_EQ(groups[5].inputMap[0], 2048);
        dialogs.answer(common::Answer::Ok);
        w.cmdSetGroupDefaults_Click();
        EXPECT_EQ(groups[5].inputMap[0], 0);
        EXPECT_EQ(groups[5].inputInverter, 0);
        EXPECT_EQ(groups[5].outputMap[0], 0);
        EXPECT_EQ(groups[4].inputMap[0], 2048);
    };
    open("a.bin");

    // The problem window's re-test of the rebuilt listing finds nothing.
    form->session().listing().retestListing();
    EXPECT_EQ(form->session().state().checking.NameProblemCount, 0);
    EXPECT_EQ(form->session().state().checking.ValueProblemCount, 0);

    const auto back = saveAndReadBack("b.bin");
    const auto& read = back->current().image.groups;
    EXPECT_EQ(read[3].inputMap[0], 2048);
    EXPECT_EQ(read[3].inputInverter, 1);
    EXPECT_EQ(read[8].outputMap[0], 1 << 16);
    EXPECT_EQ(read[5].inputMap[0], 0);
}

// The map grids are clicked where the window's screen image shows their
// cells, as the user clicks them: every cell shows under its heading number,
// a click sets its bit and the image shows the X, and a turn of the wheel
// scrolls no heading away.
TEST_F(DandrixEditWindow, MapGridCellsAreClickedOnTheScreenImage)
{
    start();
    const auto& groups = slot().image.groups;
    drive = [&](formEditSettings& w) {
        w.optGroup[2]->click();
        w.optGroupInput->click();
        ASSERT_TRUE(select(w, slot().firstInputSignalIndex + 1));
        clickCellOnScreen(w, w.grdIOValue, 1); // input 1
        EXPECT_EQ(groups[2].inputMap[1], 2048);
        clickCellOnScreen(w, w.grdInputInverter, 12); // input 12
        EXPECT_EQ(groups[2].inputInverter, 1);

        w.optGroupOutput->click();
        ASSERT_TRUE(select(w, index(Setting::HS_TRIP)));
        ASSERT_EQ(w.grdIOValue->columnCount(), 13);
        clickCellOnScreen(w, w.grdIOValue, 12); // relay 13
        EXPECT_EQ(groups[2].outputMap[0], 1 << 16);
        QWidget* view = w.grdIOValue->viewport();
        const QPointF at(view->rect().center());
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        const QImage image = screenImage(w);
        for (int row : {0, 1}) {
            const QRect r = w.grdIOValue->visualRect(w.grdIOValue->model()->index(row, 12));
            EXPECT_TRUE(seenWhole(view, r)) << "row " << row << " after the wheel";
            EXPECT_GT(ink(image, onWindow(w, view, r)), 0) << "row " << row << " after the wheel";
        }
        const std::string grab = testsupport::artefactPath("EditWindowOutputMap.png");
        image.save(QString::fromStdString(grab));
    };
    open("a.bin");
    EXPECT_NE(slot().modifiedFlag, 0);
}

// The window fits a 1024-pixel-wide screen in every view: the map views,
// with the widest grids (relays 2 to 13, the inverter beside the input
// map), need no more width than the list of settings does.
TEST_F(DandrixEditWindow, EveryViewFitsA1024PixelScreen)
{
    start();
    drive = [&](formEditSettings& w) {
        const std::pair<const char*, QRadioButton*> views[] = {{"System", nullptr},
                                                               {"Settings", w.optGroupLogic},
                                                               {"Input Map", w.optGroupInput},
                                                               {"Output Map", w.optGroupOutput}};
        int settingsWidth = 0;
        for (const auto& [name, view] : views) {
            if (view == nullptr) {
                w.optGroup[0]->click();
            } else {
                w.optGroup[1]->click();
                view->click();
            }
            ASSERT_TRUE(select(w, w.lstProblemList->item(0)->data(Qt::UserRole).toInt()));
            screenImage(w);
            const int least = w.minimumSizeHint().width();
            if (view == w.optGroupLogic) {
                settingsWidth = least;
            } else if (view != nullptr) {
                EXPECT_LE(least, settingsWidth) << name;
            }
            EXPECT_LE(least, 1024) << name;
            EXPECT_GE(w.frameGeometry().left(), 0) << name;
            EXPECT_LE(w.frameGeometry().right(), 1023) << name;
        }
        EXPECT_TRUE(w.frmIOValue->isVisible());
    };
    open("a.bin");
    EXPECT_EQ(shown, 1);
}

// The first showing lists the first entry, and the row whose value is shown
// is the one highlighted: also when a click on another row is refused while
// a value has a problem, which must neither move the highlight nor select
// that row for printing.
TEST_F(DandrixEditWindow, TheRowWhoseValueIsShownIsTheFirstAndIsHighlighted)
{
    start();
    drive = [&](formEditSettings& w) {
        QListWidget* list = w.lstProblemList;
        const QColor base = list->palette().color(QPalette::Base);
        ASSERT_GT(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        const int first = list->item(0)->data(Qt::UserRole).toInt();
        EXPECT_EQ(w.lblIndex->text().toStdString(),
                  std::to_string(slot().table[static_cast<std::size_t>(first)].number) + ", " +
                      std::to_string(first) + ", 0");
        EXPECT_NE(rowGround(w, 0), base);
        EXPECT_EQ(rowGround(w, 1), base);

        w.optGroup[2]->click();
        const int p = steppedSetting(w, slot());
        ASSERT_TRUE(select(w, p));
        const int row = list->currentRow();
        const int other = row == 0 ? 1 : 0;
        ASSERT_FALSE(list->item(other)->isSelected());
        const auto& e = slot().table[static_cast<std::size_t>(p)];
        type(w, common::shortestText(e.maximum + 10 * e.step));
        ASSERT_TRUE(w.valueEntry().blocked());
        const int q = list->item(other)->data(Qt::UserRole).toInt();
        pressAndRelease(list->viewport(), list->visualItemRect(list->item(other)).center());
        EXPECT_EQ(list->currentRow(), row);
        EXPECT_FALSE(list->item(other)->isSelected());
        EXPECT_EQ(slot().table[static_cast<std::size_t>(q)].printSelected[2], 0);
        EXPECT_NE(rowGround(w, row), base);
        EXPECT_EQ(rowGround(w, other), base);
    };
    open("a.bin");
    EXPECT_EQ(shown, 1);
}

// Settings selected for printing in one file are not selected in the next
// file opened into the slot.
TEST_F(DandrixEditWindow, PrintSelectionStaysWithItsFile)
{
    start();
    drive = [&](formEditSettings& w) {
        w.optGroup[1]->click();
        for (int row : {0, 2, 3})
            w.lstProblemList->item(row)->setSelected(true);
    };
    open("a.bin");
    int selected = 0;
    for (const auto& e : slot().table)
        selected += e.printSelected[1] != 0;
    ASSERT_EQ(selected, 3);

    drive = [&](formEditSettings& w) {
        EXPECT_EQ(form->session().state().checking.CurrentGroup, 1);
        EXPECT_TRUE(w.lstProblemList->selectedItems().isEmpty());
    };
    open("b.bin");
    EXPECT_EQ(shown, 2);
    dandrix::editing::PrintChoices choices = dandrix::editing::initialPrintChoices(model());
    choices.range = dandrix::editing::PrintRange::SelectedSettings;
    dandrix::editing::MarkForPrinting(model(), choices);
    for (const auto& e : slot().table)
        EXPECT_EQ(e.printMarks, (std::array<int16_t, 9>{})) << e.name;
}

// Each slot's help box shows the help of the setting selected, whichever
// settings version the other slot holds and whichever file was read last:
// a 1.28 and a 2.31 file give the same setting different table indices.
TEST_F(DandrixEditWindow, HelpIsTheSelectedSettingsOwnInEitherSlot)
{
    const struct
    {
        Setting setting;
        const char* title; // the first line of its help
    } settings[] = {
        {Setting::Z1_K0_MAG, "Zone-1 Zero Sequence Compensation Magnitude"},
        {Setting::RECLOSING, "Reclosing"},
    };
    for (const auto& [primary, secondary] : {std::pair{1.28f, 2.31f}, std::pair{2.31f, 1.28f}}) {
        start();
        // Files with the recloser, whose settings the editor then lists (from
        // the catalog number of a 2.31 file).
        const auto withRecloser = [this](const std::string& name, float version) {
            const auto bytes =
                fixtures::defaultSettingsFile(version, [](dandrix::model::ParameterModel& m) {
                    m.current().catalogNumber = "K720H6B1N3NN1N";
                    m.current().recloserFlag = -1;
                });
            folder.write(name, std::string(bytes.begin(), bytes.end()));
            return folder.file(name);
        };
        ASSERT_EQ(form->commands().OpenDownLoadFile(false, withRecloser("primary.bin", primary),
                                                    "primary.bin"),
                  dandrix::shell::OpenResult::Opened);
        dialogs.answerOpen(withRecloser("secondary.bin", secondary));
        form->commands().mnuEditorAdvisorLoadSecondSettingsFile_Click();
        ASSERT_EQ(model().slot(2).displayName, "secondary.bin");
        ASSERT_NE(model().slot(1).indexOf(Setting::Z1_K0_MAG),
                  model().slot(2).indexOf(Setting::Z1_K0_MAG))
            << "the versions index the setting apart";
        for (int edited : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "primary " << primary << ", secondary " << secondary
                                            << ", slot " << edited);
            int looked = 0;
            drive = [&](formEditSettings& w) {
                // A file older than the catalog number gets its recloser here.
                if (model().slot(edited).recloserFlag == 0)
                    w.formEditSettingsConfigureHardwareRecloser->trigger();
                w.optGroup[5]->click();
                ASSERT_EQ(form->session().state().checking.CurrentGroup, 5);
                for (const auto& [setting, title] : settings) {
                    ASSERT_TRUE(select(w, model().slot(edited).indexOf(setting))) << title;
                    const QString help = w.txtHelpInfo->toPlainText();
                    EXPECT_EQ(help.section('\n', 0, 0).toStdString(), title);
                    ++looked;
                }
            };
            form->commands().mnuEditSettings_Click(edited);
            EXPECT_EQ(looked, 2);
            drive = nullptr;
        }
        program.reset();
    }
}

TEST_F(DandrixEditWindow, ConfigureAndCatalogNumber)
{
    start();
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.formEditSettingsConfigure->title().toStdString(), "Modify &Configuration");
        EXPECT_FALSE(w.mnuCatalogNumber->menuAction()->isVisible());
        EXPECT_TRUE(w.formEditSettingsConfigureCommNone->isChecked());
        w.formEditSettingsConfigureCommDNP->trigger();
        EXPECT_NE(slot().dnpFlag, 0);
        EXPECT_EQ(slot().noNetworkFlag, 0);
        EXPECT_FALSE(w.formEditSettingsConfigureCommNone->isChecked());
        w.formEditSettingsConfigureCommDNP->trigger(); // already checked: nothing
        EXPECT_TRUE(w.formEditSettingsConfigureCommDNP->isChecked());
        w.formEditSettingsConfigureHardwareRecloser->trigger();
        EXPECT_NE(slot().recloserFlag, 0);
        EXPECT_TRUE(w.formEditSettingsConfigureHardwareRecloser->isChecked());
    };
    open("old.bin", 1.29f);

    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.formEditSettingsConfigure->title().toStdString(), "View &Configuration");
        const auto flags = slot().dnpFlag;
        w.formEditSettingsConfigureCommDNP->trigger(); // only shows the configuration
        EXPECT_EQ(slot().dnpFlag, flags);
        EXPECT_TRUE(w.mnuCatalogNumber->menuAction()->isVisible());
        slot().modifiedFlag = 0;
        EXPECT_EQ(w.lblFrequency->text().toStdString(), "60 Hertz");
        EXPECT_EQ(w.lblRelayCurrent->text().toStdString(), "5");
        catalogNumber = "K720H5A1N3MN1N";
        w.mnuCatalogNumberModify->trigger();
        EXPECT_EQ(slot().catalogNumber, "K720H5A1N3MN1N");
        // The frames show what the new number says at once.
        EXPECT_EQ(w.lblFrequency->text().toStdString(), "50 Hertz");
        EXPECT_EQ(w.lblRelayCurrent->text().toStdString(), "1");
        EXPECT_NE(slot().modifiedFlag, 0);
        EXPECT_NE(slot().modbusPlusFlag, 0);
        EXPECT_NE(slot().recloserFlag, 0);
        EXPECT_EQ(w.lblCatalogNumber->text().toStdString(), "K720H5A1N3MN1N");
        EXPECT_TRUE(w.formEditSettingsConfigureCommMBP->isChecked());

        // Print Limits prints on the program's printer, here its PDF file
        // entry, which asks for the file.
        const std::string pdf = testsupport::artefactPath("EditWindowLimits.pdf");
        std::filesystem::remove(pdf);
        form->printer().selection().choosePrinter(common::kPdfFileEntry);
        dialogs.clear();
        dialogs.answerSave(pdf);
        w.cmdPrintLimits_Click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, common::DialogKind::SaveFile);
        EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0u, 1000u);
        testsupport::expectEveryWordOnItsPage(pdf);
    };
    open("new.bin");
}

TEST_F(DandrixEditWindow, CommentsAreSavedByEveryWayOfClosing)
{
    start();
    drive = [&](formEditSettings& w) {
        ASSERT_TRUE(select(w, index(Setting::STATION_NAME)));
        EXPECT_EQ(w.txtParamComments->placeholderText().toStdString(), "NO Comment Available");
        EXPECT_TRUE(w.txtParamComments->toPlainText().isEmpty());
        w.txtParamComments->setPlainText("Checked\nin the field");
        // A cancelled load changes nothing.
        dialogs.answerOpen(std::nullopt);
        w.formEditSettingsFileloadCommentFile_Click();
        EXPECT_EQ(dialogs.last().file.title, "Load Comment File");
        EXPECT_EQ(w.txtParamComments->toPlainText().toStdString(), "Checked\nin the field");
        w.reject(); // Escape and the close box
    };
    open("a.bin");
    const std::string comments = common::readFileText(folder.file("KRV720_a.cmt"));
    EXPECT_NE(comments.find("Checked\r\nin the field"), std::string::npos);
    EXPECT_EQ(comments.find("NO Comment Available"), std::string::npos);
}

// A comments file that cannot be written is told with the disk-error
// message under the file's name, and the user may drop the change; the old
// file stays and a kept comment is saved at a later close.
TEST_F(DandrixEditWindow, CommentsThatCannotBeWrittenAreTold)
{
    FormSEA& f = start();
    const std::string old = "GROUP,0\r\nOld\r\n*****\r\n";
    const std::string keep =
        "The comment changes are kept and tried again at each close.  Do you want to drop them "
        "instead?";
    folder.write("KRV720_a.cmt", old);
    drive = [&](formEditSettings& w) {
        ASSERT_TRUE(select(w, index(Setting::STATION_NAME)));
        w.txtParamComments->setPlainText("Checked in the field");
        dialogs.clear();
        dialogs.answer(common::Answer::Retry).answer(common::Answer::Cancel);
        const common::AtomicWriteBudgetForTests full(0);
        w.cmdClose_Click();
        // (The window's place is saved at the program's end, not here.)
        ASSERT_EQ(dialogs.messageTexts().size(), 3u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& shown = dialogs.shown()[i];
            EXPECT_EQ(shown.message.text, "The comments file could not be saved:\r\n" +
                                              folder.file("KRV720_a.cmt") +
                                              "\r\nDisk is full. \r\nClear some space and "
                                              "Retry or press Cancel.");
            EXPECT_EQ(shown.message.title, "Disk Error");
            EXPECT_EQ(shown.message.buttons, common::Buttons::RetryCancel);
        }
        EXPECT_EQ(dialogs.shown()[2].message.text, keep);
        EXPECT_EQ(dialogs.shown()[2].message.buttons, common::Buttons::YesNo);
        EXPECT_EQ(dialogs.shown()[2].message.title, "Dandrix32");
        EXPECT_TRUE(w.isHidden());
    };
    open("a.bin");
    EXPECT_EQ(folder.read("KRV720_a.cmt"), old);

    // A folder where the file would go: the message has no Retry. A close
    // with no change since tells nothing more.
    std::filesystem::remove(folder.file("KRV720_a.cmt"));
    std::filesystem::create_directory(folder.file("KRV720_a.cmt"));
    drive = nullptr;
    dialogs.clear();
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.shown().empty());
    drive = [&](formEditSettings& w) { w.txtParamComments->setPlainText("Checked again"); };
    f.commands().mnuEditSettings_Click(1);
    ASSERT_EQ(dialogs.messageTexts().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].message.text, "The comments file could not be saved:\r\n" +
                                                   folder.file("KRV720_a.cmt") +
                                                   "\r\nThe selected path can not be accessed.");
    EXPECT_EQ(dialogs.shown()[0].message.title, "Disk Error");
    EXPECT_EQ(dialogs.shown()[1].message.text, keep);

    // Room again: the next close writes the comment the user typed and kept.
    std::filesystem::remove(folder.file("KRV720_a.cmt"));
    drive = nullptr;
    dialogs.clear();
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_NE(folder.read("KRV720_a.cmt").find("\r\nChecked again\r\n*****"), std::string::npos);
}

// Settings in a folder the user may not write: one comment edit is told at
// the close that made it, not at every close after it, with no change or
// with the comment cleared again; a new change is told again, and dropping
// it puts back the comments the folder holds (none). Nothing is written there.
TEST_F(DandrixEditWindow, ACommentThatCannotBeSavedIsToldOncePerChange)
{
    FormSEA& f = start();
    const auto bytes = settingsFile(2.31f);
    const testsupport::UserFileInReadOnlyFolder settings(folder.file("locked"), "a.bin",
                                                         std::string(bytes.begin(), bytes.end()));
    if (!settings.ready())
        GTEST_SKIP() << "this machine gives the test no read-only folder";
    const std::string comments = folder.file("locked/KRV720_a.cmt");
    const std::string keep =
        "The comment changes are kept and tried again at each close.  Do you want to drop them "
        "instead?";
    auto comment = [&](const char* text) {
        drive = [&, text](formEditSettings& w) {
            ASSERT_TRUE(select(w, index(Setting::STATION_NAME)));
            w.txtParamComments->setPlainText(text);
        };
    };
    auto held = [&] {
        return form->session()
            .state()
            .comments.SettingComments[0][static_cast<std::size_t>(index(Setting::STATION_NAME))];
    };

    comment("Checked in the field");
    f.commands().OpenDownLoadFile(false, settings.path(), "a.bin");
    ASSERT_EQ(dialogs.messageTexts().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].message.title, "Disk Error");
    EXPECT_EQ(dialogs.shown()[0].message.text.rfind(
                  "The comments file could not be saved:\r\n" + comments + "\r\n", 0),
              0u)
        << dialogs.shown()[0].message.text;
    EXPECT_EQ(dialogs.shown()[1].message.text, keep);
    EXPECT_EQ(dialogs.shown()[1].message.icon, common::Icon::Question);
    EXPECT_EQ(held(), "Checked in the field"); // unattended: kept

    drive = nullptr; // no change
    dialogs.clear();
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.shown().empty());
    comment(""); // cleared: the folder holds no comment either
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.shown().empty());

    comment("Checked again");
    dialogs.answer(common::Answer::Ok).answer(common::Answer::Yes);
    f.commands().mnuEditSettings_Click(1);
    ASSERT_EQ(dialogs.messageTexts().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].message.text, keep);
    EXPECT_EQ(held(), ""); // dropped
    dialogs.clear();
    drive = nullptr;
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(settings.keptOld());
}

// The comments file is written at a close only when it does not hold the
// comments: after a comment changed, or comments loaded from another file;
// a close with nothing changed writes nothing, so a file that cannot be
// written is not told at every close.
TEST_F(DandrixEditWindow, CommentsFileIsWrittenWhenItsCommentsChanged)
{
    FormSEA& f = start();
    open("a.bin");
    EXPECT_FALSE(folder.exists("KRV720_a.cmt")) << "nothing to write";
    // Where the file cannot be written.
    std::filesystem::remove(folder.file("KRV720_a.cmt"));
    std::filesystem::create_directory(folder.file("KRV720_a.cmt"));
    dialogs.clear();
    f.commands().mnuEditSettings_Click(1);
    EXPECT_TRUE(dialogs.messageTexts().empty());
    std::filesystem::remove(folder.file("KRV720_a.cmt"));

    // A comment typed, then the same text again: written once.
    drive = [&](formEditSettings& w) {
        ASSERT_TRUE(select(w, index(Setting::STATION_NAME)));
        w.txtParamComments->setPlainText("Checked in the field");
    };
    f.commands().mnuEditSettings_Click(1);
    ASSERT_TRUE(folder.exists("KRV720_a.cmt"));
    EXPECT_NE(folder.read("KRV720_a.cmt").find("\r\nChecked in the field\r\n"), std::string::npos);
    folder.write("KRV720_a.cmt", "GROUP,0\r\nOn disk\r\n*****\r\n");
    f.commands().mnuEditSettings_Click(1);
    EXPECT_EQ(folder.read("KRV720_a.cmt"), "GROUP,0\r\nOn disk\r\n*****\r\n");

    // Another file's comments loaded by hand are the file's comments now.
    folder.write("KRV720_b.cmt", "SETTING,1\r\nFrom b\r\n*****\r\n");
    drive = [&](formEditSettings& w) {
        dialogs.answerOpen(folder.file("KRV720_b.cmt"));
        w.formEditSettingsFileloadCommentFile_Click();
    };
    f.commands().mnuEditSettings_Click(1);
    EXPECT_NE(folder.read("KRV720_a.cmt").find("SETTING,1\r\nFrom b\r\n*****"), std::string::npos);
}

TEST_F(DandrixEditWindow, Krv710FileShrinksTheGroupsAndItsMapsFollowTheStorageRule)
{
    FormSEA& f = start();
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(w.cmbCopyGroupFrom->count(), 8);
        w.optGroup_Click(7);
    };
    open("a.bin");

    const std::string path = folder.file("Line7.DAT");
    folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
    drive = [&](formEditSettings& w) {
        EXPECT_EQ(
            w.windowTitle().toStdString().rfind("Edit Krv710 Settings File - ( Settings Ver.", 0),
            0u);
        EXPECT_EQ(w.cmbCopyGroupFrom->count(), 6);
        ASSERT_EQ(w.cmbCopyGroupTo->count(), 7);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(6).toStdString(), "All Grps");
        EXPECT_FALSE(w.optGroup[7]->isEnabled());
        EXPECT_EQ(f.session().state().checking.CurrentGroup, 6); // group 7 reopens on 6
        EXPECT_FALSE(w.formEditSettingsConfigure->menuAction()->isVisible());

        w.optGroup_Click(1);
        w.optGroupInput->setChecked(true);
        w.optGroupInput_Click();
        ASSERT_TRUE(select(w, slot().firstInputSignalIndex));
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), "X"); // input 1
        EXPECT_TRUE(w.frmInputInverter->isHidden());
        w.optGroupOutput->setChecked(true);
        w.optGroupOutput_Click();
        const int out = slot().firstOutputSignalIndex;
        ASSERT_TRUE(select(w, out));
        // Relays 2 to 9; the file set relay 3 (bit 13 of word 0).
        EXPECT_EQ(w.grdIOValue->item(0, 1)->text().toStdString(), "2");
        EXPECT_EQ(w.grdIOValue->item(1, 1)->text().toStdString(), " ");
        EXPECT_EQ(w.grdIOValue->item(1, 2)->text().toStdString(), "X");
        click(w.grdIOValue, 1, 2);
        w.grdIOValue_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[1][0], 0);
        click(w.grdIOValue, 1, 1);
        w.grdIOValue_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[1][0], 1 << 14);

        // Copy onto all six groups.
        w.cmbCopyGroupFrom->setCurrentIndex(0);
        w.cmbCopyGroupTo->setCurrentIndex(6);
        w.cmdCopyGroup_Click();
        EXPECT_EQ(slot().table[static_cast<std::size_t>(out)].outputMatrix[6][0], 1 << 14);
    };
    dialogs.answerOpen(path, 2);
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(model().RelayModelFlag, 2);

    // A KRV720 file again: groups 7 and 8 come back before "All Grps".
    drive = [&](formEditSettings& w) {
        ASSERT_EQ(w.cmbCopyGroupTo->count(), 9);
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(6).toStdString(), "Grp 7");
        EXPECT_EQ(w.cmbCopyGroupTo->itemText(8).toStdString(), "All Grps");
        EXPECT_TRUE(w.optGroup[8]->isEnabled());
    };
    slot().modifiedFlag = 0;
    dialogs.answerOpen(file("b.bin"), 1);
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(shown, 3);
}

// A KRV720 file read into the slot a KRV710 file held keeps nothing of it:
// Set Group To Defaults on the system part and on group 1 resets them and
// keeps the user's edit of group 2. A default the slot cannot take is told
// and changes nothing.
TEST_F(DandrixEditWindow, GroupDefaultsAfterAKrv710FileInTheSameSlot)
{
    FormSEA& f = start();
    folder.write("Line7.DAT", fixtures::krv710DownloadFile({}));
    dialogs.answerOpen(folder.file("Line7.DAT"), 2);
    f.mnuOpenDownload->trigger();
    ASSERT_EQ(model().RelayModelFlag, 2);

    int p = -1;
    double edited = 0;
    drive = [&](formEditSettings& w) {
        w.optGroup_Click(2);
        p = steppedSetting(w, slot());
        ASSERT_TRUE(select(w, p));
        auto& e = slot().table[static_cast<std::size_t>(p)];
        edited = (std::ceil(e.minimum / e.step) + 3) * e.step;
        type(w, common::formatNumber(edited, "0.0####"));
        ASSERT_NEAR(dandrix::model::valueNumber(e.values[2]), edited, 1e-9);
        for (int view : {0, 1}) {
            dialogs.clear();
            w.optGroup_Click(view);
            dialogs.answer(common::Answer::Ok);
            w.cmdSetGroupDefaults_Click();
            EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.messageTexts().back();
        }
        for (int i = 0; i < slot().firstOutputSignalIndex; ++i) {
            const auto& d = slot().table[static_cast<std::size_t>(i)];
            if (i != 0) {
                EXPECT_EQ(d.values[0], d.defaultValue) << d.name;
            }
            EXPECT_EQ(d.values[1], d.defaultValue) << d.name;
        }
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), edited, 1e-9);

        // A text default where a map matrix is kept cannot fill it.
        auto& m = slot().table[static_cast<std::size_t>(index(Setting::STATION_NAME))];
        ASSERT_TRUE(std::holds_alternative<std::string>(m.defaultValue));
        m.inputMatrix.assign(9, std::vector<int32_t>(1, 7));
        slot().inputMatrixSize = 1;
        const auto linesBefore = model().TextLines;
        dialogs.clear();
        w.optGroup_Click(2);
        dialogs.answer(common::Answer::Ok);
        w.cmdSetGroupDefaults_Click();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.last().message.text,
                  "There was an error trying to set the Group to its defaults.\r\nError number: "
                  "13\r\nError description: Type mismatch\r\nError Source: "
                  "Set_Group_To_Defaults");
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
        EXPECT_NEAR(dandrix::model::valueNumber(e.values[2]), edited, 1e-9);
        EXPECT_EQ(m.inputMatrix[2][0], 7);
        EXPECT_EQ(model().TextLines, linesBefore);
        m.inputMatrix.clear();
        slot().inputMatrixSize = 0;
    };
    dialogs.answerOpen(file("b.bin"), 1);
    f.mnuOpenDownload->trigger();
    EXPECT_EQ(shown, 2);
    EXPECT_NE(slot().modifiedFlag, 0);
    const auto back = saveAndReadBack("c.bin");
    EXPECT_NEAR(
        dandrix::model::valueNumber(back->current().table[static_cast<std::size_t>(p)].values[2]),
        edited, 1e-6);
}

TEST_F(DandrixEditWindow, ListMarksPrintSelectionTextChoicesAndIndexFrame)
{
    // The same program version, so that the section is kept.
    const std::string version = common::formatNumber(
        common::programVersionOf(SUITE_VERSION_MAJOR, SUITE_VERSION_MINOR), "#0.000000");
    window.folder.write("Haldrix.ini",
                        "[Dandrix]\r\nDandrixVersion=" + version + "\r\nIndexDisplay=TRUE\r\n");
    start();
    drive = [&](formEditSettings& w) {
        EXPECT_FALSE(w.frmIndex->isHidden());
        w.optGroup_Click(1);
        ASSERT_GE(w.lstProblemList->count(), 4);
        // Held settings are marked; one the file lacks is refused in the value box.
        EXPECT_EQ(w.lstProblemList->item(0)->text().left(5).toStdString(), "* 1  ");
        const int p = w.lstProblemList->item(1)->data(Qt::UserRole).toInt();
        slot().table[static_cast<std::size_t>(p)].setCounts[1] = 0;
        w.Fill_Parameter_List();
        EXPECT_EQ(w.lstProblemList->item(1)->text().left(5).toStdString(), "  1  ");
        w.lstProblemList->setCurrentRow(1);
        dialogs.clear();
        w.Text1_Click();
        EXPECT_EQ(dialogs.last().message.text,
                  "You must add the parameter to the file before a value is assigned");
        EXPECT_EQ(w.lblIndex->text().toStdString(),
                  std::to_string(slot().table[static_cast<std::size_t>(p)].number) + ", " +
                      std::to_string(p) + ", 1");

        // Selected entries are the print selection, and stay selected after a rebuild.
        w.lstProblemList->clearSelection();
        for (int row : {0, 2, 3})
            w.lstProblemList->item(row)->setSelected(true);
        const auto selected = [&] {
            int n = 0;
            for (const auto& e : slot().table)
                n += e.printSelected[1] != 0;
            return n;
        };
        EXPECT_EQ(selected(), 3);
        w.Fill_Parameter_List();
        EXPECT_EQ(w.lstProblemList->selectedItems().size(), 3);

        // A text-choice setting: its words, a pick stores the word.
        int choice = -1;
        for (int row = 0; row < w.lstProblemList->count() && choice < 0; ++row) {
            const int q = w.lstProblemList->item(row)->data(Qt::UserRole).toInt();
            const auto& e = slot().table[static_cast<std::size_t>(q)];
            if (e.kind == dandrix::model::kEnumerated && e.choices.find(' ') != std::string::npos &&
                e.setCounts[1] != 0)
                choice = row;
        }
        ASSERT_GE(choice, 0);
        w.lstProblemList->setCurrentRow(choice);
        EXPECT_FALSE(w.frmTextOptions->isHidden());
        EXPECT_TRUE(w.frmValue->isHidden());
        const int q = w.lstProblemList->item(choice)->data(Qt::UserRole).toInt();
        auto& e = slot().table[static_cast<std::size_t>(q)];
        ASSERT_GE(w.cmbTextOptions->count(), 2);
        EXPECT_EQ(w.cmbTextOptions->currentText().toStdString(),
                  dandrix::model::valueText(e.values[1]));
        slot().modifiedFlag = 0;
        w.cmbTextOptions->setCurrentIndex(1);
        w.cmbTextOptions_Click();
        EXPECT_EQ(dandrix::model::valueText(e.values[1]),
                  w.cmbTextOptions->itemText(1).toStdString());
        EXPECT_NE(slot().modifiedFlag, 0);
        e.values[1] = std::string();
        dialogs.clear();
        w.cmbTextOptions_LostFocus();
        EXPECT_EQ(dialogs.last().message.text,
                  "A text setting must be selected for the parameter.");
    };
    open("a.bin");
}

namespace {

// Where a control stands on the window, and whether the window shows all of it.
QRect placeOn(formEditSettings& w, QWidget* control)
{
    return QRect(control->mapTo(&w, QPoint(0, 0)), control->size());
}

// Inside every widget it lies in up to the window: none of them (a scrolling
// area's viewport, the window's edge) cuts it.
bool shownWhole(formEditSettings& w, QWidget* control)
{
    for (QWidget* p = control->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (!p->rect().contains(QRect(control->mapTo(p, QPoint(0, 0)), control->size())))
            return false;
        if (p == &w)
            return true;
    }
    return false;
}

} // namespace

// Started again and again on a desktop with a title bar, the window comes
// back at the size it was closed at: on a screen that cannot hold it whole
// it scrolls, and the scroll bar must not widen it once more at each start.
TEST_F(DandrixEditWindow, EveryStartKeepsTheWindowsSize)
{
    const QMargins frame(4, 28, 4, 4);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    for (const QSize screen : {QSize(1024, 768), QSize(1024, 600), QSize(640, 480)}) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        std::filesystem::remove(folder.file("Haldrix.ini"));
        std::vector<QRect> outer;
        drive = [&](formEditSettings& w) {
            screenImage(w);
            outer.push_back(QRect(w.pos(), w.size().grownBy(frame)));
        };
        for (int run = 0; run < 3; ++run) {
            start();
            open("a.bin");
            program.reset();
        }
        ASSERT_EQ(outer.size(), 3u) << screen.width();
        for (const QRect& r : outer) {
            EXPECT_EQ(r.size(), outer[0].size()) << screen.width();
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(r))
                << screen.width() << ": " << testing::PrintToString(r);
        }
    }
}

// On a 768-line screen with a title bar the window shows whole, down to its
// Close button and the foot of its list, without scrolling.
TEST_F(DandrixEditWindow, OnA768LineScreenWithATitleBarTheWindowShowsWhole)
{
    for (const QMargins frame : {QMargins(4, 28, 4, 4), QMargins(1, 36, 1, 1)}) {
        common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
        std::filesystem::remove(folder.file("Haldrix.ini"));
        drive = [&](formEditSettings& w) {
            screenImage(w);
            EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(QRect(w.pos(), w.size().grownBy(frame))))
                << w.height() << " lines, title bar " << frame.top();
            QWidget* const foot[] = {w.cmdClose, w.cmdPrintLimits, w.lstProblemList,
                                     w.frmGroupComments};
            for (QWidget* c : foot)
                EXPECT_TRUE(shownWhole(w, c))
                    << c->metaObject()->className() << ", title bar " << frame.top();
            // Nothing of it scrolls out of sight, not even a margin.
            for (QScrollArea* area : w.findChildren<QScrollArea*>())
                EXPECT_TRUE(QRect(QPoint(), area->viewport()->size())
                                .contains(QRect(QPoint(), area->widget()->size())))
                    << "title bar " << frame.top();
        };
        start();
        open("a.bin");
        program.reset();
    }
}

// The value column keeps its place whatever the selected setting shows: a
// click aimed at the value box of a name (no limits) must not land in the
// help text, and a setting of text choices shows its box where the value
// box stood.
TEST_F(DandrixEditWindow, TheValueColumnStaysPutWhenTheLimitsHide)
{
    start();
    drive = [&](formEditSettings& w) {
        ASSERT_TRUE(select(w, index(Setting::ACTIVE_GROUP)));
        screenImage(w);
        ASSERT_FALSE(w.frmValueLimits->isHidden());
        const QRect value = placeOn(w, w.Text1);
        const QRect help = placeOn(w, w.FrmHelpInfo);
        for (const Setting s : {Setting::LINE_NAME, Setting::STATION_NAME}) {
            ASSERT_TRUE(select(w, index(s)));
            screenImage(w);
            EXPECT_TRUE(w.frmValueLimits->isHidden());
            EXPECT_EQ(placeOn(w, w.Text1), value);
            EXPECT_EQ(placeOn(w, w.FrmHelpInfo), help);
        }
        int choices = -1;
        for (int row = 0; row < w.lstProblemList->count() && choices < 0; ++row) {
            const int p = w.lstProblemList->item(row)->data(Qt::UserRole).toInt();
            if (slot().table[static_cast<std::size_t>(p)].kind == dandrix::model::kEnumerated)
                choices = p;
        }
        ASSERT_TRUE(select(w, choices));
        screenImage(w);
        ASSERT_FALSE(w.frmTextOptions->isHidden());
        EXPECT_EQ(placeOn(w, w.frmTextOptions).top(), placeOn(w, w.frmValue).top());
        EXPECT_EQ(placeOn(w, w.FrmHelpInfo), help);
    };
    open("a.bin");
    EXPECT_EQ(shown, 1);
}

// A run on a 640 x 480 screen, where the window shrinks and scrolls, leaves a
// start on a 1024 x 768 one as it would be without it: the window at the
// size it took there (its own or the one its user gave it), nothing
// scrolling, the value column in its place when the limits hide.
TEST_F(DandrixEditWindow, AfterASmallScreenTheWindowTakesItsSizeAgain)
{
    const QMargins frame(4, 28, 4, 4);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    // moves: pixels the value column moves when the limits hide.
    const auto run = [&](QSize screen, std::optional<QSize> resizeTo) {
        common::ui::ScreenMetrics::setScreenSizeOverride(screen);
        testsupport::ScreenRun seen;
        drive = [&](formEditSettings& w) {
            screenImage(w);
            if (resizeTo)
                w.resize(*resizeTo);
            ASSERT_TRUE(select(w, index(Setting::ACTIVE_GROUP)));
            screenImage(w);
            seen.size = w.size();
            seen.scrolls = w.findChild<QScrollArea*>("scrollWhenLargerThanScreen") != nullptr;
            QWidget* const column[] = {w.Text1,       w.frmCatalogNumber, w.Frame2,
                                       w.FrmHelpInfo, w.cmdPrintLimits,   w.cmdClose};
            std::vector<QRect> before;
            for (QWidget* c : column)
                before.push_back(placeOn(w, c));
            ASSERT_TRUE(select(w, index(Setting::LINE_NAME)));
            screenImage(w);
            for (std::size_t i = 0; i < before.size(); ++i)
                seen.moves = std::max(
                    seen.moves,
                    (placeOn(w, column[i]).topLeft() - before[i].topLeft()).manhattanLength());
        };
        FormSEA& f = start();
        open("a.bin");
        f.FileExit_Click(); // the window's size is saved as the program ends
        program.reset();
        return seen;
    };
    testsupport::expectTheSizeComesBackAfterASmallScreen(
        run, [&] { std::filesystem::remove(folder.file("Haldrix.ini")); }, QSize(900, 700));
}
