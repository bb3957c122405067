// The digital selection window and the input and output names windows,
// reached from the main window's menus on real records.

#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/DigitalMenuForm.h"
#include "quelvor/program/ui/SampleMainWindow.h"
#include "quelvor/program/ui/formIONames.h"

#include "common/ScriptedDialogService.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/SurfaceWidget.h"

#include "support/WindowTestFolder.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMoveEvent>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using quelvor::program::ui::ControlForm;
using quelvor::program::ui::DigitalMenuForm;
using quelvor::program::ui::formIONames;

namespace {

int px(double twips)
{
    return common::ui::ScreenMetrics::twipsToPixels(twips);
}

std::string text(const QString& s)
{
    return s.toStdString();
}

struct DigitalWindows : ::testing::Test
{
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;

    void TearDown() override
    {
        if (form)
            form->close();
    }

    void start(const std::string& record = "")
    {
        ControlForm::Options options;
        if (!record.empty())
            options.arguments = {record};
        options.dialogs = &dialogs;
        form = testsupport::MainWindowUnderTest(options);
        form->Form_Load();
        form->show();
        dialogs.clear();
    }
    std::string sample() const
    {
        const std::string path = window.folder.file("Sample.krv");
        std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                                   path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // A KRV560 record of 96 rows; with channels, a digital section in which
    // channel c is on in sample n when n + c is odd.
    std::string krv560(int channels)
    {
        std::vector<std::string> lines;
        for (int i = 1; i <= 96; ++i)
            lines.push_back(fixtures::krv56xRow({std::to_string(i), "0", "0", "0", "0", "0", "0"}));
        lines.push_back("");
        if (channels > 0) {
            std::vector<std::string> names;
            for (int c = 0; c < channels; ++c)
                names.push_back("A" + std::to_string(c));
            std::vector<std::vector<std::string>> samples(96);
            for (int n = 1; n <= 96; ++n)
                for (int c = 0; c < channels; ++c)
                    samples[static_cast<size_t>(n - 1)].push_back((n + c) % 2 ? "X   " : ":---");
            for (std::string& line : fixtures::krv56xDigitalSection(names, samples))
                lines.push_back(std::move(line));
        }
        const std::string path = window.folder.file("rec.osm");
        window.folder.write(
            "rec.osm", fixtures::asciiRecord(
                           fixtures::asciiFirstLine("03/15", "12:34:56.789", " 60 Hz"), lines));
        return path;
    }

    DigitalMenuForm& menu()
    {
        form->DigitalMenuMenu_Click();
        DigitalMenuForm* m = form->digitalMenuForm();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    const quelvor::record::DigitalTraceGroup& group(int w)
    {
        return form->session().records().DigitalTraces.at(static_cast<size_t>(w));
    }
    // The first word with a bit drawn.
    int shownWord()
    {
        for (int w = 0; w <= form->session().records().DigitalWordCount; ++w)
            if (group(w).AnyBitDisplayed != 0)
                return w;
        return -1;
    }
    QImage digitalPicture() { return form->PicturePlot[1]->surface().image().copy(); }
};

} // namespace

TEST_F(DigitalWindows, WordsAToQWrapAndTheBoxesShowTheChosenWord)
{
    start(sample());
    DigitalMenuForm& m = menu();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.parentWidget(), form.get()); // owned by the main window
    EXPECT_EQ(text(m.windowTitle()), "Digital Parameter Display Menu");
    QListWidget& list = *m.DigitalParamList;
    ASSERT_EQ(list.count(), 17);
    for (int w = 0; w < 17; ++w)
        EXPECT_EQ(text(list.item(w)->text()),
                  std::string("[") + static_cast<char>('A' + w) + "] " + group(w).GroupName);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(text(m.Label1->text()), group(0).GroupName);

    m.PreviousButton_Click();
    EXPECT_EQ(list.currentRow(), 16);
    EXPECT_EQ(text(m.Label1->text()), group(16).GroupName);
    for (int b = 0; b < 16; ++b) {
        const auto& bit = group(16).Bits[static_cast<size_t>(b)];
        QCheckBox* box = m.DigitalCheck[static_cast<size_t>(b)];
        EXPECT_EQ(text(box->text()), bit.BitName) << b;
        EXPECT_EQ(box->isChecked(), bit.Displayed == 1) << b;
        EXPECT_EQ(box->isEnabled(), bit.InUse != 0) << b;
    }
    m.NextButton_Click();
    EXPECT_EQ(list.currentRow(), 0);
    m.NextButton_Click();
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(text(m.Label1->text()), group(1).GroupName);
}

// The heading shows each word's name whole, the longest ("Pilot
// Forward/Reverse, Phase Selector Units, Block Set") too: on the heading's
// image the white letters stand clear of its edges, where a centred name too
// wide for it lost both its ends.
TEST_F(DigitalWindows, TheHeadingShowsEveryWordsNameWhole)
{
    start(sample());
    DigitalMenuForm& m = menu();
    QLabel& heading = *m.Label1;
    for (int w = 0; w < m.DigitalParamList->count(); ++w) {
        if (w > 0)
            m.NextButton_Click();
        ASSERT_EQ(text(heading.text()), group(w).GroupName);
        QCoreApplication::processEvents();
        const QImage image = heading.grab().toImage();
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 128) { // white on navy
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        SCOPED_TRACE(group(w).GroupName);
        ASSERT_GE(right, 0) << "no letters";
        EXPECT_GT(left, 0);
        EXPECT_LT(right, image.width() - 1);
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, image.height() - 1);
        // Readable: no smaller than the smallest panel font.
        EXPECT_GE(heading.font().pointSizeF(), 4.0);
    }
}

// Every word's entry shows whole in the list, the longest ("[B] Pilot
// Forward/Reverse, Phase Selector Units, Block Set") going on on a second
// line: no row reaches past the list's right edge (they ran on under it, the
// list scrolling sideways), and each row is as high as its name wrapped to
// the row's width.
TEST_F(DigitalWindows, TheListShowsEveryWordsNameWhole)
{
    start(sample());
    DigitalMenuForm& m = menu();
    QListWidget& list = *m.DigitalParamList;
    QCoreApplication::processEvents();
    const int margin =
        2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    int wrapped = 0;
    for (int w = 0; w < list.count(); ++w) {
        QListWidgetItem* item = list.item(w);
        list.scrollToItem(item);
        QCoreApplication::processEvents();
        const QRect row = list.visualItemRect(item);
        SCOPED_TRACE(text(item->text()));
        EXPECT_GE(row.left(), 0);
        EXPECT_LT(row.right(), list.viewport()->width());
        const QRect name = list.fontMetrics().boundingRect(
            QRect(0, 0, row.width() - margin, 1 << 16), Qt::TextWordWrap, item->text());
        EXPECT_LE(name.width(), row.width() - margin);
        EXPECT_GE(row.height(), name.height());
        wrapped += name.height() > list.fontMetrics().height() ? 1 : 0;
    }
    EXPECT_GE(wrapped, 1);
}

TEST_F(DigitalWindows, TicksGoStraightIntoTheTableAndActivationReturnsToWordA)
{
    start(sample());
    DigitalMenuForm& m = menu();
    // An in-use bit not yet drawn, in a word past A.
    int word = -1, bit = -1;
    for (int w = 1; w <= 16 && word < 0; ++w)
        for (int b = 0; b < 16 && word < 0; ++b)
            if (group(w).Bits[static_cast<size_t>(b)].InUse != 0 &&
                group(w).Bits[static_cast<size_t>(b)].Displayed == 0) {
                word = w;
                bit = b;
            }
    ASSERT_GE(word, 0);
    m.DigitalParamList->setCurrentRow(word);
    m.DigitalCheck[static_cast<size_t>(bit)]->setChecked(true);
    EXPECT_EQ(group(word).Bits[static_cast<size_t>(bit)].Displayed, 1);
    EXPECT_EQ(group(word).AnyBitDisplayed, -1);

    m.Form_Activate(); // back from another window
    EXPECT_EQ(m.DigitalParamList->currentRow(), 0);
    EXPECT_EQ(group(word).Bits[static_cast<size_t>(bit)].Displayed, 1);
    m.DigitalParamList->setCurrentRow(word);
    EXPECT_TRUE(m.DigitalCheck[static_cast<size_t>(bit)]->isChecked());
}

// Cancel keeps the ticks for the next plot; Done draws them at once.
TEST_F(DigitalWindows, ChoosingBitsRedrawsTheDigitalRows)
{
    start(sample());
    form->mnuShowDigitalPlots->setChecked(true);
    form->Setup_Display();
    form->plotAll();
    const int rowsBefore = form->session().display().DigitalTraceCount;
    const QImage before = digitalPicture();
    const int word = shownWord();
    ASSERT_GE(word, 0);
    int ticked = 0;
    for (int b = 0; b < 16; ++b)
        ticked += group(word).Bits[static_cast<size_t>(b)].Displayed == 1;
    ASSERT_GT(ticked, 0);

    DigitalMenuForm& m = menu();
    m.DigitalParamList->setCurrentRow(word);
    m.ClearDigitalBitsButton_Click();
    for (QCheckBox* box : m.DigitalCheck)
        EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(group(word).AnyBitDisplayed, 0);
    m.CancelButton_Click();
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(form->session().display().DigitalTraceCount, rowsBefore); // not replotted
    EXPECT_EQ(digitalPicture(), before);
    form->plotAll();
    EXPECT_EQ(form->session().display().DigitalTraceCount, rowsBefore - ticked);
    const QImage cleared = digitalPicture();
    EXPECT_NE(cleared, before);

    // "Set Defaults" ticks again the bits active in the record, as the open did.
    menu();
    m.DigitalParamList->setCurrentRow(word);
    m.SetDefaultsButton_Click();
    EXPECT_EQ(group(word).AnyBitDisplayed, -1);
    m.DoneButton_Click();
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(form->session().display().DigitalTraceCount, rowsBefore);
    EXPECT_EQ(digitalPicture(), before);
}

namespace {

const std::vector<fixtures::SlotChannel> kEightAnalogs{
    {"IA", true}, {"IB", true}, {"IC", true}, {"IN", true}};
const std::vector<fixtures::SlotChannel> kTwelveAnalogs{{"IA", true}, {"IB", true}, {"IC", true},
                                                        {"IP", true}, {"I0", true}, {"I2", true}};

// The boxes of the window's chosen word: their captions, "(on)" after each
// ticked one, the blank ones left out.
std::vector<std::string> boxesShown(const DigitalMenuForm& m)
{
    std::vector<std::string> boxes;
    for (const QCheckBox* box : m.DigitalCheck)
        if (!box->text().isEmpty())
            boxes.push_back(text(box->text()) + (box->isChecked() ? " (on)" : ""));
    return boxes;
}

std::vector<std::string> entriesShown(const DigitalMenuForm& m)
{
    std::vector<std::string> entries;
    for (int i = 0; i < m.DigitalParamList->count(); ++i)
        entries.push_back(text(m.DigitalParamList->item(i)->text()));
    return entries;
}

} // namespace

// A reference whose digital channels are TRIP_A and ZONE2 beside a
// secondary whose are TRIP_A, PICKUP and CB_52A: the window lists the
// secondary's word after the reference's; each record's ticks go into its
// own table, TRIP_A's too, which both name alike; the rows follow, TRIP_A's
// with the trace of each record that ticks it. Closed, the secondary takes
// its word away; the reference's ticks stay.
TEST_F(DigitalWindows, EachRecordsChannelsAreTickedInItsOwnTable)
{
    ControlForm::Options options;
    options.dialogs = &dialogs;
    options.arguments = {fixtures::writeChannelSlotRecord(window.folder.path(), "ref",
                                                          kEightAnalogs, {"TRIP_A", "ZONE2"}),
                         fixtures::writeChannelSlotRecord(window.folder.path(), "sec",
                                                          kTwelveAnalogs,
                                                          {"TRIP_A", "PICKUP", "CB_52A"})};
    form = testsupport::MainWindowUnderTest(options);
    form->Form_Load();
    form->show();
    ASSERT_TRUE(form->session().secondaryFileOpen());
    form->mnuShowDigitalPlots->setChecked(true);
    form->Setup_Display();
    form->plotAll();
    EXPECT_EQ(form->session().display().DigitalTraceCount, 4);

    DigitalMenuForm& m = menu();
    EXPECT_EQ(entriesShown(m),
              (std::vector<std::string>{"[A] Ref. Digital Group 0", "[A] Sec. Digital Group 0"}));
    EXPECT_EQ(text(m.Label1->text()), "Ref. Digital Group 0");
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A (on)", "ZONE2 (on)"}));
    m.NextButton_Click();
    EXPECT_EQ(text(m.Label1->text()), "Sec. Digital Group 0");
    EXPECT_EQ(boxesShown(m),
              (std::vector<std::string>{"TRIP_A (on)", "PICKUP (on)", "CB_52A (on)"}));
    m.DigitalCheck[1]->setChecked(false); // the secondary's PICKUP
    m.NextButton_Click();
    m.DigitalCheck[0]->setChecked(false); // the reference's TRIP_A
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A", "ZONE2 (on)"}));
    m.NextButton_Click();
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A (on)", "PICKUP", "CB_52A (on)"}));
    m.DoneButton_Click();
    // TRIP_A with the secondary's trace alone, ZONE2, CB_52A.
    EXPECT_EQ(form->session().display().DigitalTraceCount, 3);
    menu();
    m.NextButton_Click();
    m.DigitalCheck[0]->setChecked(false); // the secondary's TRIP_A
    m.DoneButton_Click();
    EXPECT_EQ(form->session().display().DigitalTraceCount, 2); // ZONE2, CB_52A

    form->mnuCloseOsc2_Click();
    menu();
    EXPECT_EQ(entriesShown(m), std::vector<std::string>{"[A] Digital Group 0"});
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A", "ZONE2 (on)"}));
    EXPECT_EQ(form->session().display().DigitalTraceCount, 1);
}

// Two records whose tables name their word A's first channel alike, the
// rest otherwise (two COMTRADE records, in both orders; a relay's record
// beside a COMTRADE record, the one order the relay's allows): "Clear All
// Bits" of one record's word A unticks that record's channels only. The
// other record's word keeps the shared channel ticked, and its row draws
// the other record's trace alone.
TEST_F(DigitalWindows, ClearAllBitsOfOneRecordsWordLeavesTheOthersChannels)
{
    const std::string slotA = fixtures::writeChannelSlotRecord(window.folder.path(), "slotA",
                                                               kEightAnalogs, {"TRIP", "ZONE2"});
    const std::string slotB = fixtures::writeChannelSlotRecord(
        window.folder.path(), "slotB", kTwelveAnalogs, {"TRIP", "PICKUP", "CB_52A"});
    // The relay names word A's bit 0 "Z1 Phase", its bit 1 otherwise.
    const std::string beside = fixtures::writeChannelSlotRecord(
        window.folder.path(), "beside", kEightAnalogs, {"Z1 Phase", "PICKUP"});
    const std::string relay = sample();
    const struct
    {
        const char* what;
        std::string reference, secondary;
        const char* shared;
    } pairs[] = {{"two COMTRADE records", slotA, slotB, "TRIP"},
                 {"the two the other way round", slotB, slotA, "TRIP"},
                 {"the relay's beside COMTRADE", beside, relay, "Z1 Phase"}};
    for (const auto& pair : pairs)
        for (const int cleared : {1, 0}) {
            SCOPED_TRACE(std::string(pair.what) + ", clearing the " +
                         (cleared == 1 ? "secondary's" : "reference's") + " word");
            if (form)
                form->close();
            ControlForm::Options options;
            options.arguments = {pair.reference, pair.secondary};
            options.dialogs = &dialogs;
            form = testsupport::MainWindowUnderTest(options);
            form->Form_Load();
            form->show();
            dialogs.clear();
            ASSERT_TRUE(form->session().secondaryFileOpen());
            form->mnuShowDigitalPlots->setChecked(true);
            DigitalMenuForm& m = menu();
            const std::vector<std::string> entries = entriesShown(m);
            const auto entry = [&](const char* prefix) {
                return static_cast<int>(
                    std::find_if(entries.begin(), entries.end(),
                                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }) -
                    entries.begin());
            };
            const std::array<int, 2> wordA{entry("[A] Ref. "), entry("[A] Sec. ")};
            ASSERT_LT(wordA[1], static_cast<int>(entries.size())) << "the secondary's words listed";
            for (const int slot : {0, 1}) {
                m.DigitalParamList->setCurrentRow(wordA[static_cast<size_t>(slot)]);
                ASSERT_EQ(text(m.DigitalCheck[0]->text()), pair.shared);
                m.DigitalCheck[0]->setChecked(true);
            }
            m.DigitalParamList->setCurrentRow(wordA[static_cast<size_t>(cleared)]);
            m.ClearDigitalBitsButton_Click();
            for (QCheckBox* box : m.DigitalCheck)
                EXPECT_FALSE(box->isChecked()) << text(box->text());
            m.DoneButton_Click();

            menu();
            m.DigitalParamList->setCurrentRow(wordA[static_cast<size_t>(1 - cleared)]);
            EXPECT_TRUE(m.DigitalCheck[0]->isChecked())
                << "the other record's " << pair.shared << " unticked";
            m.DigitalParamList->setCurrentRow(wordA[static_cast<size_t>(cleared)]);
            for (QCheckBox* box : m.DigitalCheck)
                EXPECT_FALSE(box->isChecked()) << text(box->text());
            m.CancelButton_Click();
            const auto rows = quelvor::display::digitalRows(form->session().records());
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
                return r.owner == 0 && r.word == 0 && r.bit == 0;
            });
            ASSERT_NE(row, rows.end()) << "the row of " << pair.shared << " gone";
            EXPECT_EQ(row->records, (std::array<bool, 2>{cleared == 1, cleared == 0}));
        }
}

// A reference with digital channels, one of them unticked, and then a
// secondary without any: the window still shows the reference's channels
// with the tick as it was, and so does it once the secondary is closed.
TEST_F(DigitalWindows, ASecondaryWithoutDigitalChannelsLeavesTheReferencesTicks)
{
    start(fixtures::writeChannelSlotRecord(window.folder.path(), "ref", kTwelveAnalogs,
                                           {"TRIP_A", "PICKUP", "CB_52A"}));
    DigitalMenuForm& m = menu();
    EXPECT_EQ(boxesShown(m),
              (std::vector<std::string>{"TRIP_A (on)", "PICKUP (on)", "CB_52A (on)"}));
    m.DigitalCheck[1]->setChecked(false);
    m.DoneButton_Click();

    dialogs.answerOpen(
        fixtures::writeChannelSlotRecord(window.folder.path(), "sec", kEightAnalogs, {}));
    form->mnuOpenOsc2_Click();
    ASSERT_TRUE(form->session().secondaryFileOpen());
    menu();
    EXPECT_EQ(entriesShown(m), std::vector<std::string>{"[A] Digital Group 0"});
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A (on)", "PICKUP", "CB_52A (on)"}));
    m.CancelButton_Click();

    form->mnuCloseOsc2_Click();
    menu();
    EXPECT_EQ(boxesShown(m), (std::vector<std::string>{"TRIP_A (on)", "PICKUP", "CB_52A (on)"}));
    EXPECT_EQ(group(0).Bits[1].Displayed, 0)
        << "the table the program reads, the reference's again";
}

TEST_F(DigitalWindows, PlotPressOpenAndShutdownPutTheWindowAway)
{
    start(sample());
    DigitalMenuForm& m = menu();
    form->interaction().PicturePlot_MouseDown(0, 1, 0, 10, 10);
    EXPECT_FALSE(m.isVisible());

    menu();
    form->mnuFileRecentFiles_Click(0);
    EXPECT_FALSE(m.isVisible());

    // Hidden at shutdown, it still keeps its place.
    menu();
    m.move(100, 60);
    m.CancelButton_Click();
    form->close();
    EXPECT_EQ(window.key("Quelvor", "DDWinLeft"), "1500");
    EXPECT_EQ(window.key("Quelvor", "DDWinTop"), "900");
    form.reset();
}

TEST_F(DigitalWindows, ComtradeWithoutStatusChannelsShowsAnEmptyIdleWindow)
{
    fixtures::writeGeneratedComtrade(window.folder.path(), "Plain", 3, 0, 200, false);
    start(window.folder.file("Plain.cfg"));
    ASSERT_EQ(form->session().records().DigitalWordCount, -1);
    DigitalMenuForm& m = menu();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.DigitalParamList->count(), 0);
    EXPECT_TRUE(m.Label1->text().isEmpty());
    for (QCheckBox* box : m.DigitalCheck) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
    }
    const auto table = form->session().records().DigitalTraces;
    m.NextButton_Click();
    m.PreviousButton_Click();
    m.SetDefaultsButton_Click();
    m.ClearDigitalBitsButton_Click();
    m.DigitalCheck[0]->setChecked(true);
    EXPECT_EQ(m.DigitalParamList->count(), 0);
    EXPECT_EQ(form->session().records().DigitalTraces.size(), table.size());
    m.DoneButton_Click();
    EXPECT_FALSE(m.isVisible());
}

TEST_F(DigitalWindows, AsciiRecordsListNumberedGroupsAndSetDefaultsFromTheirBits)
{
    start(krv560(40));
    ASSERT_EQ(form->session().records().DigitalWordCount, 2);
    DigitalMenuForm& m = menu();
    ASSERT_EQ(m.DigitalParamList->count(), 3);
    EXPECT_EQ(text(m.DigitalParamList->item(2)->text()), "[C] Group 3");
    EXPECT_EQ(text(m.Label1->text()), "Group 1");

    // Channel 33 is word C's bit 1; channels 40 onwards carry nothing.
    m.DigitalParamList->setCurrentRow(2);
    m.ClearDigitalBitsButton_Click();
    m.SetDefaultsButton_Click();
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(m.DigitalCheck[static_cast<size_t>(b)]->isChecked(), b < 8) << b;
    EXPECT_EQ(text(m.DigitalCheck[1]->text()), "A33");
}

TEST_F(DigitalWindows, DigitalMenuWarnsWhenNoRecordHasDigitalData)
{
    start(krv560(0));
    ASSERT_NE(form->session().records().NoDigitalDataFound, 0);
    form->DigitalMenuMenu_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "No digital data was found in the oscillographic data file.");
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(form->digitalMenuForm(), nullptr);
}

TEST_F(DigitalWindows, NamesWindowsShowTheirRowsAndHeights)
{
    start();
    ASSERT_NE(form->InputNamesWindow, nullptr);
    ASSERT_NE(form->OutputNamesWindow, nullptr);
    EXPECT_FALSE(form->InputNamesWindow->isVisible()); // made at start-up, not shown
    struct Case
    {
        formIONames* window;
        void (ControlForm::*command)();
        const char* caption;
        const char* kindWord;
        int rows;
        int height; // twips
    };
    const Case cases[] = {
        {form->InputNamesWindow, &ControlForm::mnuEditChangeIONamesInput_Click, "Input Names",
         "Input", 12, 4735},
        {form->OutputNamesWindow, &ControlForm::mnuEditChangeIONamesOutput_Click, "Output Names",
         "Output", 18, 6535},
    };
    for (const Case& c : cases) {
        (form.get()->*c.command)();
        formIONames& w = *c.window;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.parentWidget(), form.get());
        EXPECT_EQ(text(w.windowTitle()), c.caption);
        EXPECT_EQ(w.height(), px(c.height)) << c.caption;
        for (int i = 1; i <= 18; ++i) {
            EXPECT_EQ(w.LblIONames[static_cast<size_t>(i)]->isVisible(), i <= c.rows);
            EXPECT_EQ(text(w.LblIONames[static_cast<size_t>(i)]->text()),
                      std::string(c.kindWord) + " " + std::to_string(i));
        }
    }
    form->close();
    EXPECT_FALSE(form->InputNamesWindow->isVisible());
    EXPECT_FALSE(form->OutputNamesWindow->isVisible());
}

TEST_F(DigitalWindows, DoneRenamesTheTracesAndCancelDropsWhatWasTyped)
{
    start(sample());
    auto& state = form->session().records();
    const std::string stored = state.Settings.InputNames[12];
    const int16_t samplesPerCycle = state.SamplesPerCycle;
    const auto displayedBefore = group(13).Bits[0].Displayed;

    form->mnuEditChangeIONamesInput_Click();
    formIONames& w = *form->InputNamesWindow;
    EXPECT_EQ(text(w.txtIONames[12]->text()), stored);
    w.txtIONames[12]->setText("Breaker 52a");
    w.cmdCancel_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.Settings.InputNames[12], stored);
    form->mnuEditChangeIONamesInput_Click();
    EXPECT_EQ(text(w.txtIONames[12]->text()), stored);

    w.txtIONames[12]->setText("Breaker 52a");
    w.txtIONames[1]->clear();
    w.cmdDone_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.Settings.InputNames[12], "Breaker 52a");
    EXPECT_EQ(state.Settings.InputNames[1], "");
    // Input 12 is word 13's bit 0: the trace and the selection window take the name.
    EXPECT_EQ(group(13).Bits[0].BitName, "Breaker 52a");
    EXPECT_EQ(group(13).Bits[0].Displayed, displayedBefore);
    EXPECT_EQ(state.SamplesPerCycle, samplesPerCycle);
    DigitalMenuForm& m = menu();
    m.DigitalParamList->setCurrentRow(13);
    EXPECT_EQ(text(m.DigitalCheck[0]->text()), "Breaker 52a");
}

// Its sixteen bits are taller than a 480-line screen: the window, frame and
// title bar included, lies on the screen, and the last bit scrolls into view.
TEST_F(DigitalWindows, OnTheSmallScreenTheBitsScrollIntoView)
{
    common::ui::ScreenMetrics::setScreenSizeOverride(QSize(640, 480));
    start(sample());
    DigitalMenuForm& m = menu();
    QCoreApplication::processEvents();
    // The window manager's frame comes after the window shows, larger than
    // the one the window assumed.
    const QMargins frame(8, 31, 8, 8);
    common::ui::ScreenMetrics::setFrameMarginsOverride(frame);
    QMoveEvent framed(m.pos(), m.pos());
    QCoreApplication::sendEvent(&m, &framed);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(QRect(m.pos(), m.size().grownBy(frame))))
        << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
    // The last bit, given the focus, scrolls into view.
    QCheckBox& last = *m.DigitalCheck[15];
    m.activateWindow();
    last.setEnabled(true);
    last.setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.rect().contains(QRect(last.mapTo(&m, QPoint(0, 0)), last.size())));
}
