#include "support/tours/QuelvorTour.h"

#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/display/PlotInteraction.h"
#include "quelvor/display/ProgramBanner.h"
#include "quelvor/display/QuelvorProFeatures.h"
#include "quelvor/export/ui/Form1.h"
#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/program/ui/DataForm.h"
#include "quelvor/program/ui/HelpForm.h"
#include "quelvor/program/ui/StartUpBanner.h"
#include "quelvor/program/ui/formDebugVerticalBars.h"
#include "quelvor/program/ui/formQuelvorPro.h"
#include "quelvor/program/ui/formReleaseNotes.h"

#include "common/ui/formHomeDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace testsupport {

using quelvor::program::ui::ControlForm;

namespace {

void copyShipped(const std::string& name, const TempFolder& folder)
{
    std::filesystem::copy_file(std::filesystem::path(SUITE_SOURCE_DIR) / "data" / name,
                               folder.file(name));
}

std::vector<std::string> screenFonts()
{
    std::vector<std::string> families;
    for (const QString& f : QFontDatabase::families())
        families.push_back(f.toStdString());
    return families;
}

} // namespace

QuelvorTour::QuelvorTour(WindowTestFolder& window, common::ScriptedDialogService& dialogs,
                         FakeInstalledPrinters& printers, MainWindowUnderTest& main,
                         WindowLook look)
    : window_(window), dialogs_(dialogs), printers_(printers), main_(main), look_(std::move(look))
{
}

void QuelvorTour::open(const std::vector<std::string>& records)
{
    if (main_)
        main_->close();
    main_.reset();
    ControlForm::Options options;
    options.installedPrinters = &printers_;
    options.openUrl = [](const std::string&) { return false; }; // no browser
    main_ = openSampleMainWindow(window_, dialogs_, records, {}, options);
    settle();
    dialogs_.clear();
}

void QuelvorTour::lookAtMain(const std::string& what)
{
    lookAt(look_, {*main_, what});
}

void QuelvorTour::lookAtOthers(const std::string& what)
{
    testsupport::lookAtOthers(look_, *main_, what);
}

void QuelvorTour::lookAtHarmonics()
{
    auto* h = main_.program().analysis().harmonicForm();
    ASSERT_NE(h, nullptr);
    for (QRadioButton* view : {h->optResultsText, h->optResultsBarGraph}) {
        view->click();
        const bool bars = view == h->optResultsBarGraph;
        lookAt(look_, {*h, bars ? "bars" : "lines", h->picHarmonics,
                       [this, h, bars](common::DrawingSurface& s) {
                           quelvor::analysis::drawHarmonicResults(s, h->analysis(), h->choices(),
                                                                  bars, main_->session().records());
                       }});
    }
    h->hide();
}

void QuelvorTour::lookAtFault(const std::string& what)
{
    auto* f = main_.program().analysis().faultForm();
    ASSERT_NE(f, nullptr);
    lookAt(look_, {*f, what, f->Surface, [f](common::DrawingSurface& s) { f->drawSummary(s); }});
    f->hide();
}

// Wide, then narrow without its controls; then wide again, and hidden.
void QuelvorTour::lookAtFaultWindow()
{
    auto& analysis = main_.program().analysis();
    main_->session().display().FaultSample = 600;
    analysis.showFaultForm();
    lookAtFault();
    analysis.showFaultForm();
    analysis.faultForm()->cmdShowControls->click();
    lookAtFault("narrow");
    analysis.showFaultForm();
    analysis.faultForm()->cmdShowControls->click();
    analysis.faultForm()->hide();
}

// The windows the program makes as it needs them, each closed after.
void QuelvorTour::lookAtOwnWindows()
{
    auto& print = main_.program().output().printWindow();
    print.Form_Activate();
    lookAt(look_, {print});
    print.hide();
    quelvor::program::ui::formReleaseNotes notes(dialogs_);
    lookAt(look_, {notes});
    notes.close();
    quelvor::program::ui::HelpForm help(main_->session().config());
    lookAt(look_, {help});
    help.close();
    quelvor::program::ui::formQuelvorPro pro;
    lookAt(look_, {pro,
                   {},
                   pro.picFeatures,
                   [](common::DrawingSurface& s) { quelvor::display::printQuelvorProFeatures(s); },
                   true});
    pro.close();
    quelvor::program::ui::formDebugVerticalBars debug;
    lookAt(look_, {debug});
    debug.close();
    common::ui::formHomeDir home(dialogs_, window_.folder.path(), {}, "Quelvor", main_.get());
    lookAt(look_, {home});
    home.close();
}

void QuelvorTour::run()
{
    copyShipped("ReadMe.txt", window_.folder);
    // A new start: the banner over the plot area, the tasks but Delta
    // disabled.
    open({});
    ASSERT_FALSE(main_->OptionMarker->isEnabled());
    lookAt(look_, {*main_, "banner", main_->banner().picBanner,
                   [this](common::DrawingSurface& s) {
                       quelvor::display::Draw_Banner(s, screenFonts());
                       // Its painting starts from the font the last one left,
                       // so the window paints it once more, as every scaling
                       // does, from the state the trace started from.
                       main_->banner().Draw_Banner();
                       main_->banner().picBanner->update();
                   },
                   true});

    open({"Sample.krv"});
    main_->CommandPlot_Click();
    lookAtMain("plot");
    // The analog set-up window, and again after its Initialize.
    main_->CommandInit->click();
    quelvor::program::ui::DataForm* setup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<quelvor::program::ui::DataForm*>(w))
            setup = form;
    ASSERT_NE(setup, nullptr);
    lookAt(look_, {*setup});
    setup->Command1->click(); // hides it
    main_->CommandInit->click();
    // Its Initialize leaves Vs disabled: the caption still reads.
    ASSERT_FALSE(setup->AnalogCheckBox[9]->isEnabled());
    settle();
    // The window is the light grey of the main window's panel.
    const QImage face = setup->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() - 3, face.height() - 3), QColor(192, 192, 192));
    lookAt(look_, {*setup, "initialized"});
    setup->hide();
    lookAtMain("initialized");

    using Command = void (ControlForm::*)();
    for (const Command command :
         {&ControlForm::CommandText_Click, &ControlForm::mnuBarColor_Click,
          &ControlForm::mnuEditChangeIONamesInput_Click,
          &ControlForm::mnuEditChangeIONamesOutput_Click, &ControlForm::DigitalMenuMenu_Click}) {
        ((*main_).*command)();
        lookAtOthers();
    }
    auto& analysis = main_.program().analysis();
    main_->CommandVector_Click();
    ASSERT_NE(analysis.vectorForm(), nullptr);
    lookAt(look_, {*analysis.vectorForm()});
    analysis.vectorForm()->HScroll1_Scroll(1); // its note shows
    lookAtOthers("note");
    main_->mnuRelayTargetData_Click();
    lookAtOthers();
    lookAtMain("windows");

    lookAtFaultWindow();
    lookAtMain("fault");

    // The bars moved into the record: the analysis windows on the samples
    // they mark.
    main_->Move_Vertical_Line(quelvor::display::Bar::Left, 300);
    main_->Move_Vertical_Line(quelvor::display::Bar::Right, 500);
    main_->interaction().showBarReadouts();
    lookAtOthers("bars");
    lookAtMain("bars");
    main_->mnuAnalyzeHarmonicContent_Click();
    lookAtHarmonics();
    for (const Command command :
         {&ControlForm::mnuAnalyzeImpedance_Click, &ControlForm::mnuFileFrequency_Click,
          &ControlForm::mnuFileImpedance_Click, &ControlForm::mnuAbout_Click,
          &ControlForm::mnuComtradeAsciiData91_Click}) {
        ((*main_).*command)();
        lookAtOthers();
    }
    lookAtMain("analysis");

    lookAtOwnWindows();
    // Help without a browser: the page in a window of the program's own.
    copyShipped("QUELV1.htm", window_.folder);
    main_->mnuHelp->trigger();
    lookAtOthers("help");
    lookAtMain("help");
}

} // namespace testsupport
