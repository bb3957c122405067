// The File menu's exports on the main window with the sample record: the
// refusals without a record, the scaling dialog and the two COMTRADE
// dialogs, the text export and its failure, and the hidden .krv and .osc
// commands through their handlers.

#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/export/ui/formCOMTRADEScale.h"

#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include "quelvor/program/ui/SampleMainWindow.h"
#include "support/Artefacts.h"
#include "support/WindowTestFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

using common::DialogKind;
using quelvor::exporting::ui::formCOMTRADEScale;
using quelvor::exporting::ui::OutputCommandSet;
using quelvor::program::ui::ControlForm;

namespace {

constexpr const char* kNoRecord = "You must open a data file first.";

class OutputCommandsWindow : public ::testing::Test
{
protected:
    void open(const std::vector<std::string>& names = {"Sample.krv"})
    {
        form = testsupport::openSampleMainWindow(
            window, dialogs, names,
            [this](quelvor::program::ui::QuelvorProgram& p) { commands = &p.output(); });
    }
    std::string file(const std::string& name) const { return window.folder.file(name); }
    // The scaling dialog deletes itself once the events have run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testsupport::WindowTestFolder window;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    testsupport::MainWindowUnderTest form;
    OutputCommandSet* commands = nullptr;
};

} // namespace

TEST_F(OutputCommandsWindow, EveryExportNeedsAnOpenRecord)
{
    open({});
    const std::vector<std::function<void()>> handlers = {
        [&] { form->mnuComtradeAsciiData91_Click(); },
        [&] { form->mnuComtradeBinaryData98_Click(); }, [&] { form->mnuSaveText_Click(); },
        [&] { form->mnuSaveOSC_Click(); }, [&] { form->mnuSaveKRV_Click(); }};
    for (const auto& handler : handlers) {
        dialogs.clear();
        handler();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().message.text, kNoRecord);
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    }
    EXPECT_EQ(commands->scaleDialog(), nullptr);
}

TEST_F(OutputCommandsWindow, ComtradeAsksForBothFilesBeforeWritingEither)
{
    open();
    form->mnuComtradeAsciiData91_Click();
    formCOMTRADEScale* scale = commands->scaleDialog();
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->isVisible());
    EXPECT_EQ(scale->windowTitle(), "COMTRADE Scale Specification");
    EXPECT_FALSE(scale->optOmicron->isChecked() || scale->optPulsar->isChecked() ||
                 scale->optFullScaleDefault->isChecked() || scale->optOther->isChecked());
    scale->grab().save(QString::fromStdString(testsupport::artefactPath("formCOMTRADEScale.png")));
    // A second command while it is open brings the same dialog and sets the
    // form of the export.
    form->mnuComtradeBinaryData98_Click();
    EXPECT_EQ(commands->scaleDialog(), scale);

    // OK with no option, and the boxes while Other is not chosen.
    scale->btnOK_Click();
    scale->Text1_Click();
    EXPECT_EQ(dialogs.messageTexts(),
              (std::vector<std::string>{"You must select an option or press the Cancel Button.",
                                        "You must select the option \"Other\" before you can edit "
                                        "the Max or Min values."}));
    // Other with empty boxes stays open.
    scale->optOther->click();
    scale->btnOK_Click();
    EXPECT_EQ(dialogs.messageTexts().back(),
              "One or both of the Max and Min values are not valid.");
    EXPECT_TRUE(scale->isVisible());

    // Full scale; the data dialog, then the configuration dialog proposing
    // the file that will be written beside the data file.
    scale->optFullScaleDefault->click();
    dialogs.clear();
    dialogs.answerSave(file("fault.dat")).answerSave(file("elsewhere.cfg"));
    scale->btnOK_Click();
    settle();
    EXPECT_EQ(commands->scaleDialog(), nullptr);
    EXPECT_EQ(commands->ComtradeScaleMin, -32768);
    EXPECT_EQ(commands->ComtradeScaleMax, 32767);
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.messageTexts().front();
    const auto& data = dialogs.shown()[0].file;
    EXPECT_EQ(data.title, "Save COMTRADE 1998 Binary Data File");
    EXPECT_EQ(data.fileName, "Sample.DAT");
    EXPECT_EQ(data.filter, "Binary data Files (*.dat)|*.dat|All Files (*.*)|*.*");
    EXPECT_TRUE(data.confirmOverwrite && data.pathMustExist);
    const auto& cfg = dialogs.shown()[1].file;
    EXPECT_EQ(cfg.title, "Save COMTRADE 1998 Configuration File");
    EXPECT_EQ(cfg.fileName, file("fault.CFG"));
    EXPECT_EQ(cfg.filter, "Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*");
    EXPECT_TRUE(window.folder.exists("fault.DAT"));
    EXPECT_FALSE(window.folder.exists("elsewhere.cfg"));
    const auto lines = common::splitLines(window.folder.read("fault.CFG"));
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 22), ",Quelvor - KRV720,1999");
    EXPECT_EQ(lines[lines.size() - 2], "BINARY");
    EXPECT_NE(window.key("Quelvor", "CTRDScreenMode"), "<none>");

    // A cancel in either dialog writes nothing; Cancel in the scaling
    // dialog keeps the range of the last export.
    for (bool cancelData : {true, false}) {
        form->mnuComtradeAsciiData98_Click();
        commands->scaleDialog()->optOmicron->click();
        dialogs.clear();
        if (cancelData)
            dialogs.answerSave(std::nullopt);
        else
            dialogs.answerSave(file("second")).answerSave(std::nullopt);
        commands->scaleDialog()->btnOK_Click();
        settle();
        EXPECT_FALSE(window.folder.exists("second.DAT"));
        EXPECT_FALSE(window.folder.exists("second.CFG"));
        EXPECT_TRUE(dialogs.messageTexts().empty());
    }
    form->mnuComtradeAsciiData98_Click();
    commands->scaleDialog()->optPulsar->click();
    commands->scaleDialog()->btnCancel_Click();
    settle();
    EXPECT_EQ(commands->ComtradeScaleMin, 0); // Omicron, the last OK
    EXPECT_EQ(commands->ComtradeScaleMax, 4096);
}

// The save dialog asks about the name it gives back; a file the export
// writes under another name is asked about once more, and No stops the
// export without a word.
TEST_F(OutputCommandsWindow, ComtradeAsksBeforeReplacingAFileUnderAnotherName)
{
    open();
    using common::Answer;
    struct Case
    {
        const char* existing; // holding "old"
        const char* data;     // the name the data dialog gives
        const char* config;   // the name the configuration dialog gives, if shown
        const char* asked;    // the question's file, if any
        Answer reply;
        const char* madeByExport; // a file only the export makes
        bool replaced;            // the existing file
    };
    const Case cases[] = {
        {"a.DAT", "a", nullptr, "a.DAT", Answer::No, "a.CFG", false},
        {"b.DAT", "b.dat", nullptr, "b.DAT", Answer::No, "b.CFG", false},
        {"c.cfg", "c.DAT", "elsewhere.cfg", "c.cfg", Answer::No, "c.DAT", false},
        {"d.DAT", "d", "d.CFG", "d.DAT", Answer::Yes, "d.CFG", true},
        {"e.DAT", "e.DAT", "e.CFG", nullptr, {}, "e.CFG", true}, // the dialog asked
        {"other.DAT", "f", "f.CFG", nullptr, {}, "f.DAT", false},
    };
    commands->ComtradeExportFormat = quelvor::exporting::ComtradeForm::Ascii1998;
    commands->ComtradeScaleMin = 0;
    commands->ComtradeScaleMax = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        window.folder.write(c.existing, "old");
        dialogs.clear();
        // The question comes right after the dialog of its file.
        const bool askedAfterData = c.asked && !common::toLowerAscii(c.asked).ends_with(".cfg");
        dialogs.answerSave(file(c.data));
        if (askedAfterData)
            dialogs.answer(c.reply);
        if (c.config)
            dialogs.answerSave(file(c.config));
        if (c.asked && !askedAfterData)
            dialogs.answer(c.reply);
        commands->Save_COMTRADE_File();
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        EXPECT_TRUE(dialogs.mismatches().empty());

        const auto texts = dialogs.messageTexts();
        if (c.asked) {
            ASSERT_EQ(texts.size(), 1u);
            const auto& shown = dialogs.shown();
            const common::MessageRequest& question =
                std::find_if(shown.begin(), shown.end(), [](const common::ShownDialog& d) {
                    return d.kind == DialogKind::Message;
                })->message;
            EXPECT_EQ(question.text,
                      file(c.asked) + " already exists.\r\nDo you want to replace it?");
            EXPECT_EQ(question.buttons, common::Buttons::YesNo);
            EXPECT_EQ(question.icon, common::Icon::Exclamation);
            EXPECT_EQ(question.defaultButton, 1);
        } else {
            EXPECT_TRUE(texts.empty()) << texts.front();
        }
        const bool exported = !c.asked || c.reply == Answer::Yes;
        EXPECT_EQ(window.folder.exists(c.madeByExport), exported);
        EXPECT_EQ(window.folder.read(c.existing) != "old", c.replaced);
    }
}

TEST_F(OutputCommandsWindow, ComtradeWithoutConverterFactorsShowsTheSaveError)
{
    open();
    // As after a COMTRADE record opened first in the run.
    form->session().records().OscFile[0].Channels.CurrentScaleFactor = 0;
    form->mnuComtradeAsciiData98_Click();
    commands->scaleDialog()->optOmicron->click();
    commands->scaleDialog()->btnOK_Click();
    settle();
    ASSERT_EQ(dialogs.shown().size(), 1u); // before any file dialog
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind(
                  "There was an error trying to save the File.\r\nError number: 11\r\n", 0),
              0u);
    EXPECT_FALSE(window.folder.exists("f.DAT"));
    EXPECT_FALSE(window.folder.exists("f.CFG"));
}

// A value the chosen range cannot hold is said before the user names a file.
TEST_F(OutputCommandsWindow, ComtradeRangeThatDoesNotFitIsSaidBeforeAnyDialog)
{
    open();
    // 20,000 converter counts: about 61,000 in Pulsar's range, beyond 16 bits.
    auto& samples = form->session().records().OscFile[0].AnalogSamples;
    for (int c = 0; c < 12; ++c)
        samples.at(c, 7) =
            static_cast<float>(20000 * (c < 6 ? form->session().records().CurrentScaleFactor
                                              : form->session().records().VoltageScaleFactor));
    form->mnuComtradeBinaryData98_Click();
    commands->scaleDialog()->optPulsar->click();
    commands->scaleDialog()->btnOK_Click();
    settle();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    ASSERT_EQ(dialogs.shown()[0].kind, DialogKind::Message);
    // 20000 x 199998 / 65535 = 61035.3
    EXPECT_NE(
        dialogs.messageTexts()[0].find(
            "The count 61035 of channel Ia at sample 7 does not fit the counts -32767 to 32767"),
        std::string::npos)
        << dialogs.messageTexts()[0];
}

// With a secondary record open (read last), the exports of the reference
// and its picture propose the reference's name, not the secondary's.
TEST_F(OutputCommandsWindow, ExportsProposeTheReferencesName)
{
    open({"Ref.krv", "Sec.krv"});
    ASSERT_TRUE(form->session().secondaryFileOpen());
    form->mnuSaveText_Click();
    form->mnuSaveBMP->trigger();
    form->mnuComtradeBinaryData98_Click();
    formCOMTRADEScale* scale = commands->scaleDialog();
    ASSERT_NE(scale, nullptr);
    scale->optFullScaleDefault->click();
    scale->btnOK_Click();
    settle();
    std::vector<std::string> proposed;
    for (const auto& d : dialogs.shown())
        if (d.kind == common::DialogKind::SaveFile)
            proposed.push_back(d.file.fileName);
    EXPECT_EQ(proposed, (std::vector<std::string>{"Ref.Txt", "Ref.bmp", "Ref.DAT"}));
}

TEST_F(OutputCommandsWindow, TextExportAndItsFailure)
{
    open();
    dialogs.answerSave(file("table.txt"));
    form->mnuSaveText_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& ask = dialogs.last().file;
    EXPECT_EQ(ask.title, "Save Analog Data To Text File");
    EXPECT_EQ(ask.fileName, "Sample.Txt");
    EXPECT_EQ(ask.defaultExtension, "txt");
    EXPECT_EQ(ask.filter, "ASCII data Files (*.txt)|*.txt|All Files (*.*)|*.*");
    const auto lines = common::splitLines(window.folder.read("table.txt"));
    EXPECT_EQ(lines.size(), static_cast<size_t>(form->session().records().SampleCount) + 1);
    EXPECT_EQ(lines[0].substr(104, 5), "Va_re");
    EXPECT_EQ(commands->ExportFilePath, file("table.txt"));

    dialogs.clear();
    dialogs.answerSave(file("missing/table.txt"));
    form->mnuSaveText_Click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0],
              "There was an error trying to save the File.\r\nError number: 76\r\n"
              "Error description: Path not found\r\nError Source: Quelvor32");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);

    // Cancel: nothing, quietly.
    dialogs.clear();
    form->mnuSaveText_Click();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(OutputCommandsWindow, HiddenKrvAndOscCommandsWork)
{
    open();
    EXPECT_FALSE(form->mnuSaveKRV->isVisible());
    dialogs.answerSave(file("copy.krv")).answerSave(file("copy.osc"));
    form->mnuSaveKRV_Click();
    form->mnuSaveOSC_Click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].file.title, "Save Data in Binary Format");
    EXPECT_EQ(dialogs.shown()[0].file.fileName, "Sample.KRV");
    EXPECT_EQ(dialogs.shown()[1].file.title, "Save Oscillograph Data File");
    EXPECT_EQ(dialogs.shown()[1].file.filter, "ASCII data Files (*.osc)|*.osc");
    const auto& state = form->session().records();

    // The written record reads back with the same samples.
    quelvor::record::RecordState empty;
    const std::string krv = window.folder.read("copy.krv");
    auto back = quelvor::record::readKrvRecord(
        std::vector<uint8_t>(krv.begin(), krv.end()),
        quelvor::record::RecordRead(quelvor::record::prepareSlotForRead(empty, 0, file("copy.krv")),
                                    0),
        {});
    ASSERT_FALSE(back.refused);
    ASSERT_EQ(back.record.SampleCount, state.SampleCount);
    for (int i = 1; i <= state.SampleCount; ++i)
        EXPECT_EQ(back.record.OscFile[0].DigitalWords.at(0, i),
                  state.OscFile[0].DigitalWords.at(0, i));
    EXPECT_EQ(back.record.OscFile[0].TriggerTimeText, state.OscFile[0].TriggerTimeText);

    const auto lines = common::splitLines(window.folder.read("copy.osc"));
    EXPECT_EQ(lines.size(), 5u + 2u * static_cast<size_t>(state.SampleCount));
    EXPECT_EQ(lines[5].substr(0, 5), "01:01");
}
