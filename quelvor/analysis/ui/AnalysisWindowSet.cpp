/*
 * Creates the analysis windows on demand, hands out the loaded ones and takes them along when the
 * main window closes. For the fault, vector, relay target, harmonic and impedance windows a null
 * QPointer leads to a new window, whose unloaded signal schedules its deletion and clears the
 * pointer, so the next show builds a fresh one. The data they work on comes from the main window's
 * session. When the harmonic or impedance window goes, giveCommandsBack works out anew which menu
 * entries and buttons of the main window may be used.
 */
#include "quelvor/analysis/ui/AnalysisWindowSet.h"

#include "quelvor/analysis/ui/FaultForm.h"
#include "quelvor/analysis/ui/FormFrequency.h"
#include "quelvor/analysis/ui/FormImpedancePlot.h"
#include "quelvor/analysis/ui/VectorForm.h"
#include "quelvor/analysis/ui/formHarmonic.h"
#include "quelvor/analysis/ui/formRelayTargetData.h"
#include "quelvor/display/ui/ControlForm.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>

namespace quelvor::analysis::ui {

AnalysisWindowSet::AnalysisWindowSet(quelvor::display::ui::ControlForm& main)
    : QObject(&main), main_(main)
{
    // A Qt event filter sees an event before its target does, so eventFilter acts on activation
    // and closing ahead of the main window's own handlers.
    main_.installEventFilter(this);
}

// A pointer whose window was never loaded or is already unloaded is null, and deleting null does
// nothing.
AnalysisWindowSet::~AnalysisWindowSet()
{
    // The windows go while the main window is whole.
    delete impedanceForm_.data();
    delete harmonicForm_.data();
    delete faultForm_.data();
    delete vectorForm_.data();
    delete relayTargetData_.data();
}

FaultAnalysisState& AnalysisWindowSet::faultState()
{
    return main_.session().faultState();
}

HarmonicAnalysis& AnalysisWindowSet::harmonicAnalysis()
{
    return main_.session().harmonicAnalysis();
}

ImpedanceWindowValues& AnalysisWindowSet::impedanceValues()
{
    return main_.session().impedanceValues();
}

FaultForm& AnalysisWindowSet::loadFaultForm()
{
    // QPointer also turns null by itself when its window is destroyed elsewhere, so this test
    // cannot meet a dangling pointer.
    if (!faultForm_) {
        faultForm_ = new FaultForm(main_, main_.session().faultState());
        connect(faultForm_, &FaultForm::unloaded, this, [this] {
            // Unloaded: the next use loads a new window from its design.
            faultForm_->deleteLater();
            // Cleared at once because deleteLater only acts when control returns to the event
            // loop; until then the QPointer would still lead to the dying window. A direct delete
            // would destroy the window while it is still emitting its signal.
            faultForm_ = nullptr;
        });
    }
    return *faultForm_;
}

FaultForm* AnalysisWindowSet::faultForm() const
{
    return faultForm_.data();
}

void AnalysisWindowSet::showFaultForm()
{
    FaultForm& form = loadFaultForm();
    form.show();
    form.raise();
    form.activateWindow();
    // The fault point moved: the window computes for it now, whether or not
    // the window system grants the activation.
    form.activateNow();
}

// Form_Activate is called by hand, since a hidden window gets no activation from the window system
// that would run it.
FaultForm& AnalysisWindowSet::loadFaultFormHidden()
{
    FaultForm& form = loadFaultForm();
    form.hide();
    form.Form_Activate();
    return form;
}

void AnalysisWindowSet::showVectorForm()
{
    if (!vectorForm_) {
        vectorForm_ = new VectorForm(main_, main_.session().vectorTables());
        connect(vectorForm_, &VectorForm::unloaded, this, [this] {
            vectorForm_->deleteLater();
            vectorForm_ = nullptr;
        });
    }
    vectorForm_->show();
    vectorForm_->raise();
    vectorForm_->activateWindow();
    // Drawn now, whether or not the window system grants the activation.
    vectorForm_->Form_Activate();
}

VectorForm* AnalysisWindowSet::vectorForm() const
{
    return vectorForm_.data();
}

void AnalysisWindowSet::showRelayTargetData()
{
    if (!relayTargetData_) {
        relayTargetData_ = new formRelayTargetData(main_);
        connect(relayTargetData_, &formRelayTargetData::unloaded, this, [this] {
            relayTargetData_->deleteLater();
            relayTargetData_ = nullptr;
        });
    }
    relayTargetData_->show();
    relayTargetData_->raise();
    relayTargetData_->activateWindow();
    relayTargetData_->Form_Activate();
}

void AnalysisWindowSet::unloadRelayTargetData()
{
    if (relayTargetData_)
        relayTargetData_->unload();
}

formRelayTargetData* AnalysisWindowSet::relayTargetData() const
{
    return relayTargetData_.data();
}

// Both branches only add to what the main window does: the event is passed on to QObject's filter,
// which returns false, so it still reaches its target. ActivationChange comes on gaining and on
// losing activation; isActiveWindow lets only the gain through.
bool AnalysisWindowSet::eventFilter(QObject* watched, QEvent* event)
{
    // The main window activated brings the harmonic and impedance windows
    // to the front, without activating them.
    if (watched == &main_ && event->type() == QEvent::ActivationChange && main_.isActiveWindow()) {
        // Raised in this order, the impedance window ends above the harmonic one when both are
        // open.
        if (harmonicForm_)
            harmonicForm_->raise();
        if (impedanceForm_)
            impedanceForm_->raise();
    }
    if (watched == &main_ && event->type() == QEvent::Close) {
        if (impedanceForm_)
            impedanceForm_->close();
        if (harmonicForm_)
            harmonicForm_->close();
        if (faultForm_)
            faultForm_->close();
        if (vectorForm_)
            vectorForm_->close();
        if (relayTargetData_)
            relayTargetData_->close();
    }
    return QObject::eventFilter(watched, event);
}

// --- Harmonic and impedance windows ------------------------------------------------

bool AnalysisWindowSet::HarmonicWindowOpen() const
{
    return !harmonicForm_.isNull();
}

bool AnalysisWindowSet::harmonicWindowFollowsBars() const
{
    return harmonicForm_ && harmonicForm_->followsBars();
}

bool AnalysisWindowSet::harmonicSignalClickOnPlot() const
{
    return harmonicForm_ && harmonicForm_->clickOnPlot();
}

// Read from the session and not from the window, so it has an answer while no harmonic window is
// open.
int AnalysisWindowSet::WindowLength() const
{
    return main_.session().harmonicAnalysis().WindowLength;
}

void AnalysisWindowSet::setSelectedPlotIndex(int position)
{
    main_.session().harmonicAnalysis().SelectedPlotIndex = position;
}

void AnalysisWindowSet::UpdateWindow()
{
    if (harmonicForm_)
        harmonicForm_->UpdateWindow();
}

bool AnalysisWindowSet::ImpedanceMode() const
{
    return main_.session().faultState().ImpedanceMode != 0;
}

formHarmonic* AnalysisWindowSet::harmonicForm() const
{
    return harmonicForm_.data();
}

formImpedance* AnalysisWindowSet::impedanceForm() const
{
    return impedanceForm_.data();
}

FormFrequency* AnalysisWindowSet::frequencyTestPlot() const
{
    return frequencyPlot_.data();
}

FormImpedancePlot* AnalysisWindowSet::impedanceTestPlot() const
{
    return impedancePlot_.data();
}

// Enabling comes first and disabling after, so that a remaining reason to block a command wins. If
// the impedance window closes while a secondary file is open, EnableAnalyzeImpedanceMenu runs,
// then the block below switches the impedance menu entry and button off again.
void AnalysisWindowSet::giveCommandsBack()
{
    if (!harmonicForm_)
        main_.EnableAnalyzeHarmonicsMenu();
    if (!impedanceForm_)
        main_.EnableAnalyzeImpedanceMenu();
    if (main_.session().secondaryFileOpen() || impedanceForm_) {
        main_.mnuAnalyzeImpedance->setEnabled(false);
        main_.cmdPlotImpedance->setEnabled(false);
    }
    if (harmonicForm_) {
        main_.mnuAnalyzeImpedance->setEnabled(false);
        main_.cmdHarmonics->setEnabled(false);
    }
}

namespace {

// show alone does not bring an already visible window to the front, hence raise and
// activateWindow.
void showModeless(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void AnalysisWindowSet::showHarmonicForm()
{
    if (!harmonicForm_) {
        harmonicForm_ = new formHarmonic(main_, main_.session().harmonicAnalysis());
        connect(harmonicForm_, &formHarmonic::unloaded, this, [this] {
            harmonicForm_->deleteLater();
            harmonicForm_ = nullptr;
            // Must follow the clearing of the pointer: giveCommandsBack tests harmonicForm_ and
            // would otherwise take the window for open.
            giveCommandsBack();
        });
    }
    showModeless(*harmonicForm_);
}

void AnalysisWindowSet::showImpedanceForm()
{
    if (!impedanceForm_) {
        // The window also receives this set, through which it can reach the other analysis
        // windows.
        impedanceForm_ = new formImpedance(main_, *this, main_.session().faultState(),
                                           main_.session().impedanceValues());
        connect(impedanceForm_, &formImpedance::unloaded, this, [this] {
            impedanceForm_->deleteLater();
            impedanceForm_ = nullptr;
            // Needs impedanceForm_ already null, or the impedance commands would stay off.
            giveCommandsBack();
        });
    }
    showModeless(*impedanceForm_);
    // The activation plots, whether or not the window system grants it.
    impedanceForm_->Form_Activate();
}

void AnalysisWindowSet::showFrequencyTestPlot()
{
    // No unloaded signal is connected for the test plots, so a plot that was merely closed is
    // shown again as the same object; a new one is made only once the old one is destroyed.
    if (!frequencyPlot_)
        frequencyPlot_ = new FormFrequency(&main_);
    showModeless(*frequencyPlot_);
}

void AnalysisWindowSet::showImpedanceTestPlot()
{
    if (!impedancePlot_)
        impedancePlot_ = new FormImpedancePlot(&main_);
    showModeless(*impedancePlot_);
}

} // namespace quelvor::analysis::ui
