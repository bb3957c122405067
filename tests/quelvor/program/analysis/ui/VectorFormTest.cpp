// The phasor vector window and the relay target data window on the sample
// record, opened from the main window's commands: what they show, the scroll
// bar and the automatic sequence, the scales, the targets, the file choice,
// and their printouts to PDF.

#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formRelayTargetData.h"

#include "common/RecordingSurface.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "common/ui/SurfaceWidget.h"
#include "quelvor/analysis/RelayTargets.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/TitleForm.h"

#include "quelvor/program/ui/SampleMainWindow.h"
#include "support/Artefacts.h"
#include "support/FakeInstalledPrinters.h"
#include "support/OtherOrderRecord.h"
#include "support/PdfPages.h"
#include "support/PlainNumber.h"
#include "support/PrimaryRecord.h"
#include "support/Settle.h"
#include "support/WindowTestFolder.h"

#include "tools/fixtures/quelvor/FaultRecordGenerator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using quelvor::program::analysis::ui::AnalysisWindowSet;
using quelvor::program::analysis::ui::formRelayTargetData;
using quelvor::program::analysis::ui::VectorForm;
using quelvor::program::ui::ControlForm;

namespace {

std::string text(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text().toStdString();
    return qobject_cast<const QAbstractButton*>(w)->text().toStdString();
}

// The pages of a PDF file: their media boxes in points, in order. Checks
// that every word lies on its page.
std::vector<std::string> pdfPages(const std::string& path)
{
    testsupport::expectEveryWordOnItsPage(path);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(file.readAll());
    std::vector<std::string> boxes;
    static const QRegularExpression box(R"(/MediaBox \[([^\]]*)\])");
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
        QString numbers;
        for (const QString& n : it.next().captured(1).split(' ', Qt::SkipEmptyParts))
            numbers += (numbers.isEmpty() ? "" : " ") + QString::number(qRound(n.toDouble()));
        boxes.push_back(numbers.toStdString());
    }
    return boxes;
}

struct AnalysisWindows : ::testing::Test
{
    testsupport::FakeInstalledPrinters noPrinters;
    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest main;
    AnalysisWindowSet* analysis = nullptr;

    void TearDown() override
    {
        if (main)
            main->close();
    }

    static void settle() { testsupport::settle(); }

    void open(const std::vector<std::string>& names = {"Sample.krv"})
    {
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        main = testsupport::openSampleMainWindow(
            window, dialogs, names,
            [this](quelvor::program::ui::QuelvorProgram& p) { analysis = &p.analysis(); }, options);
        settle();
        dialogs.clear();
    }

    // A record of the test's own, not the sample, from the command line.
    void openRecord(const std::string& path)
    {
        ControlForm::Options options;
        options.installedPrinters = &noPrinters;
        options.arguments = {path};
        options.dialogs = &dialogs;
        main = testsupport::MainWindowUnderTest(options);
        analysis = &main.program().analysis();
        main->Form_Load();
        main->show();
        settle();
        dialogs.clear();
    }

    quelvor::record::RecordState& records() { return main->session().records(); }

    VectorForm& vectors()
    {
        main->CommandVector_Click();
        settle();
        return *analysis->vectorForm();
    }
    formRelayTargetData& targets()
    {
        main->mnuRelayTargetData_Click();
        settle();
        return *analysis->relayTargetData();
    }

    // The next print goes to this PDF file (the answer to the file
    // question of the PDF file entry), on A4 landscape.
    std::string printToPdf(const std::string& name)
    {
        const std::string path = testsupport::artefactPath(name);
        std::filesystem::remove(path);
        dialogs.answerSave(path);
        main->programPrinter().selection().setOrientation(common::PageOrientation::Landscape);
        main->printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                  QMarginsF(10, 10, 10, 10),
                                                  QPageLayout::Millimeter));
        return path;
    }
};

} // namespace

TEST_F(AnalysisWindows, VectorButtonShowsTheRecordsPhasorsAndChannels)
{
    open();
    VectorForm& form = vectors();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle().toStdString(), "Fault Vectors");
    EXPECT_EQ(form.WindowLength, 20);
    EXPECT_EQ(form.HScroll1->minimum(), 1);
    EXPECT_EQ(form.HScroll1->maximum(), records().SampleCount - 19);
    // Trigger at sample 40: the first window is cycles -1.95 to -1.
    EXPECT_EQ(text(form.Label1), "Cycle -01.950 to -01.000");
    // The fault's currents, past 23 A, lie on the dial up to 4.2 (at the
    // design's 10 they passed it); the voltages fit at 1.
    EXPECT_EQ(text(form.Label2), " I x 4.2");
    EXPECT_FLOAT_EQ(form.VoltageScale, 1);
    EXPECT_EQ(form.CommandTimer->toolTip().toStdString(),
              "Press to START automatic fault sequence.");

    // The relay record's names; Vs can never be ticked.
    EXPECT_EQ(text(form.VectorCB[0]), "Ia ");
    EXPECT_EQ(text(form.VectorCB[11]), "3V2a ");
    EXPECT_FALSE(form.VectorCB[9]->isEnabled());
    form.VectorCB[9]->click();
    EXPECT_FALSE(form.VectorCB[9]->isChecked());

    // The tables hold the ticked channels' phasors of the window on show.
    form.HScroll1->setValue(41); // fault cycle
    EXPECT_EQ(text(form.Label1), "Cycle 00.050 to 01.000");
    for (int i : {0, 6}) {
        const auto p = quelvor::analysis::Compute_Vector_Phasor(records(), 0, i, 41, 20);
        EXPECT_EQ(form.printPage().tables.VectorMagnitude[static_cast<size_t>(i)], p.Magnitude);
        EXPECT_GT(p.Magnitude, 1);
    }
    form.grab().save(QString::fromStdString(testsupport::artefactPath("VectorForm.png")));

    // While the box is dragged the read-out has the short form and the note shows.
    form.HScroll1_Scroll(1);
    EXPECT_EQ(text(form.Label1), "Cycle -1.950 to -1.000");
    EXPECT_TRUE(form.ButtonNote->isVisibleTo(&form));
}

TEST_F(AnalysisWindows, EmptyChannelNamesHideTheirBoxesAndOtherRecordsKeepTheDesign)
{
    open();
    // The record's own names (those of the record read last may be another's).
    records().OscFile[0].Channels.AnalogChannelNames[5].clear();
    records().OscFile[0].Channels.AnalogChannelNames[4].clear();
    for (const char* type : {"KRV", "CFG"}) {
        records().OscFile[0].FileType = type;
        VectorForm& form = vectors();
        for (int i : {4, 5}) {
            EXPECT_FALSE(form.VectorCB[i]->isVisibleTo(&form)) << type << i;
            EXPECT_FALSE(form.VectorCB[i]->isChecked()) << type << i;
        }
        EXPECT_TRUE(form.VectorCB[6]->isVisibleTo(&form)) << type;
        // No legend line and no table entry for the hidden boxes.
        EXPECT_FALSE(form.printPage().ticked[4]) << type;
        form.close();
        settle();
    }

    records().OscFile[0].FileType = "OSC";
    VectorForm& ascii = vectors();
    EXPECT_EQ(text(ascii.VectorCB[5]), "3I2a");
    EXPECT_TRUE(ascii.VectorCB[5]->isVisibleTo(&ascii));
    EXPECT_EQ(text(ascii.VectorCB[0]), "Ia");
}

TEST_F(AnalysisWindows, TargetsAreThoseSetAtTheWindowsFirstSample)
{
    open();
    auto& r = records();
    auto& group = r.OscFile[0].Channels.DigitalTraces[1];
    group.AnyBitDisplayed = -1;
    group.Bits[4].Displayed = 1;
    group.Bits[4].BitName = "TRIP TEST";
    r.OscFile[0].DigitalWords.at(1, 60) = 1 << 4;
    VectorForm& form = vectors();
    form.HScroll1->setValue(60);
    std::vector<std::string> shown;
    for (int i = 0; i < form.lstTargets->count(); ++i)
        shown.push_back(form.lstTargets->item(i)->text().toStdString());
    EXPECT_EQ(shown, quelvor::analysis::vectorTargets(r, 0, 60));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "TRIP TEST"), shown.end());
    form.HScroll1->setValue(61);
    for (int i = 0; i < form.lstTargets->count(); ++i)
        EXPECT_NE(form.lstTargets->item(i)->text().toStdString(), "TRIP TEST");
}

TEST_F(AnalysisWindows, AutomaticSequenceStepsWrapsAndStops)
{
    open();
    VectorForm& form = vectors();
    const int maximum = form.HScroll1->maximum();
    const int wrap = records().SampleCount - form.WindowLength;
    ASSERT_EQ(wrap, maximum - 1);

    form.CommandTimer_Click();
    EXPECT_TRUE(form.sequenceRunning());
    EXPECT_EQ(form.Timer1->interval(), 250);
    EXPECT_EQ(text(form.CommandTimer), "Q");
    EXPECT_EQ(form.CommandTimer->toolTip().toStdString(),
              "Press to STOP automatic fault sequence.");
    form.Timer1_Timer();
    EXPECT_EQ(form.HScroll1->value(), 2);
    EXPECT_EQ(form.WindowStart, 2);
    form.HScroll1->setValue(wrap - 1);
    form.Timer1_Timer();
    EXPECT_EQ(form.HScroll1->value(), 1);
    form.HScroll1->setValue(wrap); // moved there by hand
    form.Timer1_Timer();
    EXPECT_EQ(form.HScroll1->value(), maximum);
    form.Timer1_Timer();
    EXPECT_EQ(form.HScroll1->value(), 1);

    // An activation resets the tip only.
    form.Form_Activate();
    EXPECT_EQ(text(form.CommandTimer), "Q");
    EXPECT_EQ(form.CommandTimer->toolTip().toStdString(),
              "Press to START automatic fault sequence.");

    // A record opened meanwhile stops the sequence at its next tick.
    records().SamplesGeneration++;
    form.Timer1_Timer();
    EXPECT_FALSE(form.sequenceRunning());
    EXPECT_EQ(text(form.CommandTimer), "T");
    EXPECT_EQ(form.HScroll1->value(), 1);

    // Closing stops it too, and the window saves its place.
    form.CommandTimer_Click();
    EXPECT_TRUE(form.sequenceRunning());
    QTimer* timer = form.Timer1;
    QObject::connect(timer, &QObject::destroyed, [&timer] { timer = nullptr; });
    form.Close->click();
    EXPECT_TRUE(timer == nullptr || !timer->isActive());
    settle();
    EXPECT_EQ(analysis->vectorForm(), nullptr);
    EXPECT_NE(window.key("Quelvor", "VFScreenMode"), "<none>");
}

TEST_F(AnalysisWindows, SpinButtonStepsTheChosenScaleAndWraps)
{
    open();
    VectorForm& form = vectors();
    form.CurrentScale = 10; // the design's scale
    form.TensRB->click();
    EXPECT_EQ(form.ScaleStep, 10.0f);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        form.Spin1Up->click();
        seen.push_back(text(form.Label2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{" I x 20.0", " I x 30.0", " I x 40.0", " I x 50.0",
                                              " I x 1.0"}));
    form.Spin1Down->click();
    EXPECT_EQ(form.CurrentScale, 50.0f);

    form.VScaleRB->click();
    EXPECT_EQ(text(form.Label2), " V x 1.0");
    EXPECT_EQ(form.Label2->toolTip().toStdString(),
              "Increase or decrease the Voltage vector plot scale.");
    form.OnesRB->click();
    form.Spin1Down->click();
    EXPECT_EQ(text(form.Label2), " V x 50.0");
    form.TenthsRB->click();
    form.Spin1Down->click();
    EXPECT_EQ(text(form.Label2), " V x 49.9");
    EXPECT_EQ(form.CurrentScale, 50.0f); // untouched
}

namespace {

// The pixels of the dial's voltage arrows (the phase colours) that lie
// inside and beyond its circle of radius 100, the box's centre the
// circle's, counted in the box's own horizontal units as the circle is drawn.
struct ArrowPixels
{
    int inside = 0;
    int beyond = 0;
};

ArrowPixels arrowPixels(VectorForm& form, const std::vector<QRgb>& colours)
{
    const QImage image = form.Vplot->surface().image();
    const double centreX = image.width() / 2.0, centreY = image.height() / 2.0;
    const double radius = 100 * image.width() / 250.0;
    ArrowPixels p;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            if (std::find(colours.begin(), colours.end(), c) == colours.end())
                continue;
            const double d = std::hypot(x + 0.5 - centreX, y + 0.5 - centreY);
            ++(d <= radius + 2 ? p.inside : p.beyond);
        }
    return p;
}

ArrowPixels voltageArrowPixels(VectorForm& form)
{
    return arrowPixels(form, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 0)});
}

// Ia, Ib, Ic and 3Io.
ArrowPixels currentArrowPixels(VectorForm& form)
{
    return arrowPixels(form, {qRgb(128, 0, 0), qRgb(0, 0, 128), qRgb(0, 64, 0), qRgb(128, 0, 128)});
}

// Every window start on the scroll bar, one after the other: the current
// arrows' pixels beyond the dial added up, and whether some lay inside.
ArrowPixels currentArrowsOverTheRecord(VectorForm& form)
{
    ArrowPixels all;
    for (int start = 1; start <= form.HScroll1->maximum(); ++start) {
        form.HScroll1->setValue(start);
        const ArrowPixels p = currentArrowPixels(form);
        all.inside += p.inside;
        all.beyond += p.beyond;
    }
    return all;
}

} // namespace

// A record whose channels stand in another order than the relay's (IA, IB,
// IC, IN, VA, VB, VC, VN) drew VA as a current: the window refuses it as the
// fault computation does, with its message once for each press of the
// button, and does not open.
TEST_F(AnalysisWindows, ARecordInAnotherChannelOrderIsRefused)
{
    openRecord(testsupport::writeOtherOrderRecord(window.folder.path()));
    const std::string refusal =
        "The phasor vectors of this record cannot be shown.\r\n"
        "Channel 5 of the Ref. File (VA, in kV) is not a current.\r\n"
        "The calculation reads the analog channels in the relay's order: channels 1 to 6 the "
        "currents Ia, Ib, Ic, Ip, 3Io, 3I2 and channels 7 to 12 the voltages Va, Vb, Vc, Vs, "
        "3Vo, 3V2.";
    dialogs.clear();
    for (int press = 1; press <= 2; ++press) {
        main->CommandVector_Click();
        settle();
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>(press, refusal));
        EXPECT_EQ(analysis->vectorForm(), nullptr);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<VectorForm*>(w)) << "a vector window on show";
}

// Such a record opened while the window shows another: the window's next
// activation refuses it and the window closes.
TEST_F(AnalysisWindows, ARecordInAnotherChannelOrderOpenedLaterClosesTheWindow)
{
    open();
    vectors();
    dialogs.answerOpen(testsupport::writeOtherOrderRecord(window.folder.path()));
    main->OpenFileMenu->trigger();
    settle();
    ASSERT_EQ(records().OscFile[0].FileName, "OtherOrder.dat");
    dialogs.clear();
    main->activateWindow();
    settle();
    analysis->vectorForm()->activateWindow();
    settle();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_NE(
        dialogs.messageTexts()[0].find("Channel 5 of the Ref. File (VA, in kV) is not a current."),
        std::string::npos);
    EXPECT_EQ(analysis->vectorForm(), nullptr);
}

// A record in primary kilovolts puts 134 kV against the dial's radius of 100:
// the window opens at the voltage scale where every arrow lies inside the
// dial (it opened at 1, the arrows past the ring); the scale steps below 1
// down to there, and then round to 50; its currents, which fit at 1, keep 1
// to 50.
TEST_F(AnalysisWindows, KilovoltRecordsVoltageScaleGoesBelowOneAndItsArrowsFitTheDial)
{
    openRecord(testsupport::writePrimaryKvRecord(window.folder.path()));
    ASSERT_EQ(records().VoltageUnit, " kV");
    VectorForm& form = vectors();
    form.Labels->click(); // no names beside the tips: the arrows alone
    ASSERT_FALSE(form.Labels->isChecked());
    form.VScaleRB->click();
    form.HScroll1_Change();
    EXPECT_EQ(text(form.Label2), " V x 0.7");
    EXPECT_EQ(voltageArrowPixels(form).beyond, 0) << "as it opens";
    EXPECT_GT(voltageArrowPixels(form).inside, 0) << "as it opens";
    form.TenthsRB->click();
    for (int i = 0; i < 3; ++i)
        form.Spin1Up->click();
    ASSERT_EQ(text(form.Label2), " V x 1.0");
    EXPECT_GT(voltageArrowPixels(form).beyond, 0) << "at scale 1 the arrows pass the dial";

    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        form.Spin1Down->click();
        seen.push_back(text(form.Label2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{" V x 0.9", " V x 0.8", " V x 0.7", " V x 50.0"}));
    form.Spin1Up->click(); // above 50: the bottom again
    EXPECT_EQ(text(form.Label2), " V x 0.7");
    for (int start : {1, 100, form.HScroll1->maximum()}) {
        form.HScroll1->setValue(start);
        const ArrowPixels p = voltageArrowPixels(form);
        EXPECT_GT(p.inside, 0) << start;
        EXPECT_EQ(p.beyond, 0) << start;
    }
    form.grab().save(QString::fromStdString(testsupport::artefactPath("KilovoltVectors.png")));

    form.CScaleRB->click();
    form.TensRB->click();
    for (int i = 0; i < 5; ++i)
        form.Spin1Up->click();
    EXPECT_EQ(text(form.Label2), " I x 1.0");
    form.OnesRB->click();
    form.Spin1Down->click();
    EXPECT_EQ(text(form.Label2), " I x 50.0");
}

// A record of a line's primary values in kV and A (300:1 current
// transformers): its hundreds of amperes ran off the dial at the currents'
// scale 10, before the fault and during it. The window opens at the largest
// tenth where the model's largest current lies inside the dial, as it does
// for the kilovolts: the arrows stay on the dial through the whole record,
// and a tenth more takes the fault's past it.
TEST_F(AnalysisWindows, AmpereRecordsCurrentScaleOpensWhereItsArrowsFitTheDial)
{
    const testsupport::PrimaryAmpereRecord written =
        testsupport::writePrimaryAmpereRecord(window.folder.path());
    ASSERT_GT(written.largestAmperes, 100) << "the record's currents pass the dial at 1";
    openRecord(written.path);
    ASSERT_EQ(records().CurrentUnit, " A");
    ASSERT_EQ(records().VoltageUnit, " kV");
    VectorForm& form = vectors();
    form.Labels->click(); // the arrows alone
    form.HScroll1_Change();
    const double expected = std::floor(1000 / written.largestAmperes) / 10;
    EXPECT_EQ(text(form.Label2), " I x " + testsupport::plainFixed(expected, 1));
    EXPECT_FLOAT_EQ(form.CurrentScale, static_cast<float>(expected));
    const ArrowPixels fitted = currentArrowsOverTheRecord(form);
    EXPECT_EQ(fitted.beyond, 0);
    EXPECT_GT(fitted.inside, 0);
    form.HScroll1->setValue(60); // in the fault
    form.grab().save(QString::fromStdString(testsupport::artefactPath("AmpereVectors.png")));

    form.TenthsRB->click();
    form.Spin1Up->click();
    EXPECT_GT(currentArrowsOverTheRecord(form).beyond, 0) << text(form.Label2);
    form.CurrentScale = 10; // the design's scale, as the window opened before
    EXPECT_GT(currentArrowsOverTheRecord(form).beyond, 0);

    // The voltages keep their own choice.
    form.VScaleRB->click();
    EXPECT_EQ(text(form.Label2),
              " V x " + testsupport::plainFixed(
                            std::min(1.0, std::floor(1000 / written.largestKilovolts) / 10), 1));
}

// The sample record, in secondary volts and amperes, fits at scale 1: a
// tenth below it wraps to 50 as ever.
TEST_F(AnalysisWindows, RelayRecordsScalesKeepOneToFifty)
{
    open();
    VectorForm& form = vectors();
    // As it opens, the currents' arrows stay on the dial all through the
    // record, the fault's included.
    form.Labels->click();
    const ArrowPixels opened = currentArrowsOverTheRecord(form);
    EXPECT_EQ(opened.beyond, 0);
    EXPECT_GT(opened.inside, 0);
    for (QRadioButton* kind : {form.VScaleRB, form.CScaleRB}) {
        kind->click();
        form.OnesRB->click();
        for (int i = 0; i < 60 && !form.Label2->text().endsWith(" x 1.0"); ++i)
            form.Spin1Down->click();
        form.TenthsRB->click();
        form.Spin1Down->click();
        EXPECT_TRUE(form.Label2->text().endsWith(" x 50.0")) << text(form.Label2);
        form.Spin1Up->click();
        EXPECT_TRUE(form.Label2->text().endsWith(" x 1.0")) << text(form.Label2);
    }
}

TEST_F(AnalysisWindows, NoteButtonShowsTheNotesWindow)
{
    open();
    VectorForm& form = vectors();
    form.CommandNote->click();
    settle();
    EXPECT_TRUE(main->titleForm().isVisible());
    EXPECT_FALSE(form.ButtonNote->isVisibleTo(&form));
}

TEST_F(AnalysisWindows, VectorPrintIsTwoPagesOfTheJobsPaperTheSecondUpright)
{
    open();
    main->titleForm(); // the notes page exists, as after the Note button
    VectorForm& form = vectors();
    const std::string pdf = printToPdf("VectorPrint.pdf");
    const QPageLayout before = main->printer().pageLayout();
    form.VoltageScale = 5;
    form.CurrentScale = 2;
    form.CommandPrint->click();

    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(form.VoltageScale, 1.0f);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    // Page 1 on the job's A4 landscape page, page 2 on the same paper
    // upright: a queue takes one paper for the whole job.
    EXPECT_EQ(pdfPages(pdf), (std::vector<std::string>{"0 0 842 595", "0 0 595 842"}));
    EXPECT_TRUE(main->printer().pageLayout().isEquivalentTo(before));

    // What page 1 printed, on the recording surface.
    common::RecordingSurface page(1123, 794);
    quelvor::analysis::drawVectorPrintPage(page, form.printPage());
    bool header = false;
    for (const auto& t : page.primitivesOf(common::PrimitiveKind::Text))
        header = header || t.text == text(form.Label1) + " (Scale: V x 1, I x 2)";
    EXPECT_TRUE(header);
    EXPECT_EQ(page.scaleLeft(), -300);
}

// The vector page's header names the record whose phasors it shows: it
// named the KRV720 record read last ("File: Sample.KRV") above a COMTRADE
// record's phasors opened after it, and the reference's trigger time above
// the secondary's phasors.
TEST_F(AnalysisWindows, VectorPrintHeaderNamesTheRecordWhosePhasorsItShows)
{
    // Runs of blanks as one: the page's text comes back so.
    const auto squeezed = [](const std::string& text) {
        std::string out;
        for (const char c : text)
            if (!(c == ' ' && !out.empty() && out.back() == ' '))
                out += c;
        return out;
    };
    open();
    dialogs.answerOpen(testsupport::writePrimaryKvRecord(window.folder.path()));
    main->OpenFileMenu->trigger();
    settle();
    const auto& comtrade = records().OscFile[0];
    ASSERT_EQ(comtrade.FileType, "CFG");
    ASSERT_FALSE(comtrade.TriggerTimeText.empty());
    const auto pageOne = [&](const std::string& name) {
        const std::string pdf = printToPdf(name);
        VectorForm& form = vectors();
        form.CommandPrint->click();
        const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
        EXPECT_EQ(pages.size(), 2u);
        form.close();
        settle();
        return pages.empty() ? std::string() : squeezed(pages[0]);
    };
    std::string page = pageOne("ComtradeVectorPrint.pdf");
    EXPECT_NE(page.find("File: " + comtrade.FileName), std::string::npos) << page;
    EXPECT_NE(page.find(squeezed(comtrade.TriggerTimeText)), std::string::npos) << page;
    EXPECT_EQ(page.find("Sample"), std::string::npos) << page;

    // Sample.krv with another relay's record as the secondary, the
    // secondary analysed (as a fault computation on it leaves it).
    main->close();
    main.reset();
    fixtures::FaultRecordSpec remote;
    remote.relayAt = fixtures::RelayEnd::Remote;
    fixtures::writeFaultKrvRecord(remote, window.folder.path(), "Other.krv");
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "Sample.krv",
                               window.folder.file("Two.krv"));
    ControlForm::Options options;
    options.installedPrinters = &noPrinters;
    options.arguments = {window.folder.file("Two.krv"), window.folder.file("Other.krv")};
    options.dialogs = &dialogs;
    main = testsupport::MainWindowUnderTest(options);
    analysis = &main.program().analysis();
    main->Form_Load();
    main->show();
    settle();
    const auto& reference = records().OscFile[0];
    const auto& secondary = records().OscFile[1];
    ASSERT_EQ(secondary.FileName, "Other.KRV");
    ASSERT_NE(reference.TriggerTimeText, secondary.TriggerTimeText);
    main->session().setActiveFileIndex(1);
    page = pageOne("SecondaryVectorPrint.pdf");
    EXPECT_NE(page.find("File: Other.KRV"), std::string::npos) << page;
    EXPECT_NE(page.find(secondary.TriggerTimeText), std::string::npos) << page;
    EXPECT_EQ(page.find("Two.KRV"), std::string::npos) << page;
    EXPECT_EQ(page.find(reference.TriggerTimeText), std::string::npos) << page;
}

// A record in primary kilovolts, its voltage scale at 0.7 where its arrows
// fit the dial (the window opens there): the print draws them at 0.7 too,
// inside the paper's dial (at scale 1 the 134 kV arrows passed its ring),
// says so in its header, and the window keeps 0.7.
TEST_F(AnalysisWindows, KilovoltRecordsPrintTheVoltageScaleOfTheScreen)
{
    openRecord(testsupport::writePrimaryKvRecord(window.folder.path()));
    VectorForm& form = vectors();
    form.Labels->click(); // no names beside the tips: the arrows alone
    form.VScaleRB->click();
    ASSERT_EQ(text(form.Label2), " V x 0.7");
    for (int i = 0; i < 6; ++i)
        form.VectorCB[static_cast<size_t>(i)]->setChecked(false); // the voltages alone
    const std::string pdf = printToPdf("KilovoltVectorPrint.pdf");
    form.CommandPrint->click();
    EXPECT_FLOAT_EQ(form.VoltageScale, 0.7f);
    EXPECT_EQ(text(form.Label2), " V x 0.7");

    const std::vector<std::string> pages = testsupport::pdfPagesText(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("(Scale: V x 0.7, I x 10)"), std::string::npos) << pages[0];
    // Page 1 drawn at 100 dots an inch: the round dial (200 high, 210 down
    // to -250 over the printable area, 10 mm in from each edge) centred
    // across it. No ink beyond its ring (120) up to 150, where the 134 kV
    // arrows ended at scale 1, but the ring's numbers and the axes.
    const QTemporaryDir folder;
    const std::string prefix = folder.filePath("page").toStdString();
    testsupport::pdfdetail::run("pdftoppm -r 100 -gray -singlefile -f 1 -l 1 " +
                                testsupport::pdfdetail::quoted(pdf) + " " +
                                testsupport::pdfdetail::quoted(prefix) + " 2>&1");
    const QImage image(QString::fromStdString(prefix + ".pgm"));
    ASSERT_FALSE(image.isNull());
    std::vector<QRectF> words; // in the image's dots, two points to spare
    const auto boxes = testsupport::pdfWordBoxes(pdf);
    for (const auto& w : boxes.at(0).words)
        words.emplace_back(QPointF(w.xMin - 2, w.yMin - 2) * 100 / 72,
                           QPointF(w.xMax + 2, w.yMax + 2) * 100 / 72);
    const double margin = 10 / 25.4 * 100;
    const double per = (image.height() - 2 * margin) / 460;
    const QPointF centre(image.width() / 2.0, margin + 210 * per);
    int beyond = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double r = std::hypot(x - centre.x(), y - centre.y()) / per;
            const bool onAxis = std::abs(x - centre.x()) < 3 || std::abs(y - centre.y()) < 3;
            if (r <= 122 || r >= 150 || onAxis || qGray(image.pixel(x, y)) >= 128)
                continue;
            const QPointF at(x + 0.5, y + 0.5);
            beyond += std::none_of(words.begin(), words.end(),
                                   [&](const QRectF& n) { return n.contains(at); });
        }
    EXPECT_EQ(beyond, 0);
}

// The Setup button's paper and copies are the vector print's: both pages on
// that paper, the first as the set-up turned it.
TEST_F(AnalysisWindows, SetupPaperAndCopiesReachTheVectorPrint)
{
    open();
    VectorForm& form = vectors();
    common::PrinterChoice choice;
    choice.orientation = common::PageOrientation::Landscape;
    choice.copies = 2;
    choice.options.paper = {"A5", 420, 595};
    dialogs.answerPrinter(choice);
    form.CommandPrintSet_Click();
    const std::string pdf = testsupport::artefactPath("VectorPrintA5.pdf");
    std::filesystem::remove(pdf);
    dialogs.answerSave(pdf);
    form.CommandPrint->click();
    EXPECT_EQ(main->printer().copyCount(), 2);
    EXPECT_EQ(pdfPages(pdf), (std::vector<std::string>{"0 0 595 420", "0 0 420 595"}));
}

TEST_F(AnalysisWindows, FailingPrinterIsToldAndTheWindowGoesOn)
{
    open();
    VectorForm& form = vectors();
    form.CurrentScale = 10;
    dialogs.answerSave(window.folder.file("no such folder/VectorPrint.pdf"));
    const QPageLayout before = main->printer().pageLayout();
    form.CommandPrint_Click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0], "The printer could not print the page.\r\n"
                                         "Check that a printer is available and try again.");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(main->printer().pageLayout().isEquivalentTo(before));
    form.Spin1Up->click();
    EXPECT_EQ(text(form.Label2), " I x 11.0");

    dialogs.clear();
    formRelayTargetData& relay = targets();
    dialogs.answerSave(window.folder.file("no such folder/RelayTargets.pdf"));
    relay.cmdPrint_Click();
    EXPECT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(relay.cmdPrint->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AnalysisWindows, PrinterSetupGoesThroughTheDialogService)
{
    open();
    VectorForm& form = vectors();
    EXPECT_FALSE(form.CommandPrintSet->isVisibleTo(&form));
    common::PrinterChoice choice;
    choice.outputFile = window.folder.file("setup.pdf");
    choice.orientation = common::PageOrientation::Landscape;
    dialogs.answerPrinter(choice);
    form.CommandPrintSet_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, common::DialogKind::Printer);
    EXPECT_EQ(main->printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(main->printer().outputFileName().toStdString(), choice.outputFile);
    // Cancelled: the printer stays as it is.
    form.CommandPrintSet_Click();
    EXPECT_EQ(main->printer().outputFileName().toStdString(), choice.outputFile);
}

// --- Relay target data ------------------------------------------------------------

TEST_F(AnalysisWindows, RelayTargetsOfTheSampleRecord)
{
    open();
    formRelayTargetData& form = targets();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle().toStdString(), "Relay Target Data");
    const auto& r = records().OscFile[0];
    EXPECT_EQ(text(form.optFile1), "File 1:  " + r.FileName);
    EXPECT_TRUE(form.optFile1->isChecked());
    EXPECT_EQ(text(form.optFile2), "File 2:  Not Open or not a KRV720 file.");
    EXPECT_FALSE(form.optFile2->isEnabled());
    EXPECT_EQ(text(form.lblStationName), r.StationName);
    EXPECT_EQ(r.StationName.size(), 16u);
    EXPECT_EQ(text(form.lblFaultType), "AG");
    EXPECT_EQ(text(form.lblFaultDistance), "21.7  KM");
    std::string lamps;
    for (QRadioButton* lamp : form.optLED)
        lamps += lamp->isChecked() ? '1' : '0';
    EXPECT_EQ(lamps, "01001001011"); // Zone 1, A Phase, G/Q, Fault, Trip
    form.grab().save(QString::fromStdString(testsupport::artefactPath("RelayTargetData.png")));
    // The lamps only show: no pointer, no focus.
    for (QRadioButton* lamp : form.optLED) {
        EXPECT_EQ(lamp->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(lamp->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

// A record whose name is no UTF-8 ("caf\xE9.krv", from a Latin-1 folder):
// every window that names it reads as the plot's header and the recent list
// do, each byte of no UTF-8 as its Windows-1252 letter, not a replacement
// mark.
TEST_F(AnalysisWindows, WindowsNameARecordOfOtherBytesAsItReads)
{
    open({"caf\xE9.krv"});
    const auto& r = records().OscFile[0];
    ASSERT_NE(r.FileName.find("caf\xE9"), std::string::npos) << r.FileName;
    const std::string reads = common::toValidUtf8(r.FileName);
    ASSERT_NE(reads.find("caf\u00E9"), std::string::npos);
    EXPECT_EQ(text(targets().optFile1), "File 1:  " + reads);
    main->mnuAnalyzeHarmonicContent_Click();
    settle();
    ASSERT_NE(analysis->harmonicForm(), nullptr);
    EXPECT_EQ(text(analysis->harmonicForm()->optPrimaryFile), "File 1:  " + reads);
    main->session().display().FaultSample = 100;
    analysis->showFaultForm();
    settle();
    ASSERT_NE(analysis->faultForm(), nullptr);
    EXPECT_EQ(text(analysis->faultForm()->optOsc1Data), "File: " + reads);
    main->CommandText->click();
    settle();
    EXPECT_EQ(main->titleForm().windowTitle().toStdString(),
              "Title/Text - File: " + common::toValidUtf8(main->session().records().NotesFileName));
    EXPECT_NE(main->titleForm().windowTitle().toStdString().find("caf\u00E9"), std::string::npos);
}

TEST_F(AnalysisWindows, RelayTargetFileChoiceFollowsTheRecordTypes)
{
    open({"Sample.krv", "Second.krv"});
    auto& r = records();
    ASSERT_EQ(r.OscFile[1].FileType, "KRV");
    r.OscFile[1].TargetBits = 1 << 20;
    r.OscFile[1].FaultTypeCode = 17;

    // Both KRV720 records: file 1 first; a choice made stays over activations.
    formRelayTargetData& form = targets();
    EXPECT_TRUE(form.optFile1->isChecked());
    EXPECT_TRUE(form.optFile2->isEnabled());
    form.optFile2->click();
    EXPECT_EQ(form.SelectedFileIndex, 1);
    EXPECT_EQ(text(form.lblFaultType), "UNKNOWN");
    EXPECT_TRUE(form.optLED[0]->isChecked());
    form.Form_Activate();
    EXPECT_TRUE(form.optFile2->isChecked());
    EXPECT_EQ(text(form.lblFaultType), "UNKNOWN");

    // Record 0 of another kind: only file 2 can be chosen.
    r.OscFile[0].FileType = "OSC";
    form.optFile1->click();
    form.Form_Activate();
    EXPECT_EQ(text(form.optFile1), "File 1:  Not a KRV720 file.");
    EXPECT_FALSE(form.optFile1->isEnabled());
    EXPECT_TRUE(form.optFile2->isChecked());
    EXPECT_EQ(form.SelectedFileIndex, 1);
    EXPECT_EQ(text(form.lblFaultType), "UNKNOWN");

    // Print of the chosen record: one letter portrait page.
    const std::string pdf = printToPdf("RelayTargets.pdf");
    form.cmdPrint->click();
    EXPECT_TRUE(dialogs.messageTexts().empty());
    EXPECT_EQ(pdfPages(pdf), std::vector<std::string>{"0 0 612 792"});
    EXPECT_EQ(main->printer().pageLayout().orientation(), QPageLayout::Landscape);

    // No KRV720 record left: the menu item goes and the window unloads.
    r.OscFile[1].FileType = "OSC";
    main->Set_Menu_Options_After_A_File_Is_Open();
    settle();
    EXPECT_FALSE(main->mnuRelayTargetData->isEnabled());
    EXPECT_EQ(analysis->relayTargetData(), nullptr);
    EXPECT_NE(window.key("Quelvor", "RTargetScreenMode"), "<none>");
}
