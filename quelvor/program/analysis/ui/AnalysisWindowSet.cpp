#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"

#include "common/ui/QtDialogService.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/analysis/ChannelOrder.h"
#include "quelvor/analysis/SampleReads.h"
#include "quelvor/program/analysis/ui/FaultForm.h"
#include "quelvor/program/analysis/ui/FormFrequency.h"
#include "quelvor/program/analysis/ui/FormImpedancePlot.h"
#include "quelvor/program/analysis/ui/VectorForm.h"
#include "quelvor/program/analysis/ui/formHarmonic.h"
#include "quelvor/program/analysis/ui/formRelayTargetData.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>

namespace quelvor::program::analysis::ui {

AnalysisWindowSet::AnalysisWindowSet(const quelvor::session::ui::WindowContext& context)
    : QObject(&context.owner), context_(context)
{
    context_.owner.installEventFilter(this);
}

AnalysisWindowSet::~AnalysisWindowSet()
{
    // The windows go before the set they report to. The main window's own
    // parts are gone by now (the set is its child): nothing here uses them.
    delete impedanceForm_.data();
    delete harmonicForm_.data();
    delete faultForm_.data();
    delete vectorForm_.data();
    delete relayTargetData_.data();
}

FaultForm& AnalysisWindowSet::loadFaultForm()
{
    if (!faultForm_) {
        faultForm_ = new FaultForm(context_, context_.session.faultState());
        connect(faultForm_, &FaultForm::unloaded, this, [this] {
            // Unloaded: the next use loads a new window from its design.
            faultForm_->deleteLater();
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
    // the window system grants the activation; what it tells stands over it,
    // not over the plot that was clicked.
    const common::ui::DialogsOver over(form);
    form.activateNow();
}

FaultForm& AnalysisWindowSet::loadFaultFormHidden()
{
    FaultForm& form = loadFaultForm();
    form.hide();
    form.activateForOptions();
    return form;
}

void AnalysisWindowSet::showVectorForm()
{
    // A record whose channels stand in another order is refused, as the
    // fault computation refuses it.
    if (const auto problem = quelvor::analysis::vectorChannelOrderProblem(
            context_.session.records(), context_.session.activeFileIndex())) {
        quelvor::analysis::showVectorStop(context_.session.dialogs(), *problem);
        if (vectorForm_)
            vectorForm_->close();
        return;
    }
    if (!vectorForm_) {
        vectorForm_ = new VectorForm(context_, context_.session.vectorTables());
        connect(vectorForm_, &VectorForm::unloaded, this, [this] {
            vectorForm_->deleteLater();
            vectorForm_ = nullptr;
        });
    }
    vectorForm_->show();
    vectorForm_->raise();
    vectorForm_->activateWindow();
    // Drawn now, whether or not the window system grants the activation;
    // what it tells stands over it.
    const common::ui::DialogsOver over(*vectorForm_);
    vectorForm_->Form_Activate();
}

VectorForm* AnalysisWindowSet::vectorForm() const
{
    return vectorForm_.data();
}

void AnalysisWindowSet::showRelayTargetData()
{
    if (!relayTargetData_) {
        relayTargetData_ = new formRelayTargetData(context_);
        connect(relayTargetData_, &formRelayTargetData::unloaded, this, [this] {
            relayTargetData_->deleteLater();
            relayTargetData_ = nullptr;
        });
    }
    relayTargetData_->show();
    relayTargetData_->raise();
    relayTargetData_->activateWindow();
    const common::ui::DialogsOver over(*relayTargetData_);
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

bool AnalysisWindowSet::eventFilter(QObject* watched, QEvent* event)
{
    // The main window activated brings the harmonic and impedance windows
    // to the front, without activating them.
    if (watched == &context_.owner && common::ui::isActivation(context_.owner, *event)) {
        if (harmonicForm_)
            harmonicForm_->raise();
        if (impedanceForm_)
            impedanceForm_->raise();
    }
    if (watched == &context_.owner && event->type() == QEvent::Close) {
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

int AnalysisWindowSet::WindowLength() const
{
    return context_.session.harmonicAnalysis().WindowLength;
}

void AnalysisWindowSet::setSelectedPlotIndex(int position)
{
    context_.session.harmonicAnalysis().SelectedPlotIndex = position;
}

void AnalysisWindowSet::UpdateWindow()
{
    if (harmonicForm_)
        harmonicForm_->UpdateWindow();
}

bool AnalysisWindowSet::ImpedanceMode() const
{
    return context_.session.faultState().ImpedanceMode != 0;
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

void AnalysisWindowSet::showHarmonicForm()
{
    if (!harmonicForm_) {
        harmonicForm_ = new formHarmonic(context_, context_.session.harmonicAnalysis());
        connect(harmonicForm_, &formHarmonic::unloaded, this, [this] {
            harmonicForm_->deleteLater();
            harmonicForm_ = nullptr;
            context_.main.EnableAnalyzeHarmonicsMenu();
        });
    }
    quelvor::session::ui::showModeless(*harmonicForm_);
}

void AnalysisWindowSet::showImpedanceForm()
{
    const bool loading = !impedanceForm_;
    if (loading) {
        impedanceForm_ = new formImpedance(context_, *this, context_.session.faultState(),
                                           context_.session.impedanceValues());
        connect(impedanceForm_, &formImpedance::unloaded, this, [this] {
            impedanceForm_->deleteLater();
            impedanceForm_ = nullptr;
            context_.main.EnableAnalyzeImpedanceMenu();
        });
    }
    quelvor::session::ui::showModeless(*impedanceForm_);
    // The load computes for the fault window's options and the activation
    // plots, whether or not the window system grants it; what they tell
    // stands over this window, not over the main window.
    const common::ui::DialogsOver over(*impedanceForm_);
    if (loading)
        impedanceForm_->Form_Load();
    if (impedanceForm_)
        impedanceForm_->Form_Activate();
}

void AnalysisWindowSet::showFrequencyTestPlot()
{
    if (!frequencyPlot_)
        frequencyPlot_ = new FormFrequency(&context_.owner);
    quelvor::session::ui::showModeless(*frequencyPlot_);
}

void AnalysisWindowSet::showImpedanceTestPlot()
{
    if (!impedancePlot_)
        impedancePlot_ = new FormImpedancePlot(&context_.owner);
    quelvor::session::ui::showModeless(*impedancePlot_);
}

} // namespace quelvor::program::analysis::ui
