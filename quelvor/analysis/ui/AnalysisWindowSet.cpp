#include "quelvor/analysis/ui/AnalysisWindowSet.h"

#include "quelvor/analysis/ui/FaultForm.h"
#include "quelvor/analysis/ui/VectorForm.h"
#include "quelvor/analysis/ui/formRelayTargetData.h"
#include "quelvor/display/ui/ControlForm.h"

#include <QEvent>

namespace quelvor::analysis::ui {

AnalysisWindowSet::AnalysisWindowSet(quelvor::display::ui::ControlForm& main)
    : QObject(&main), NoAnalysisWindows(main.dialogs()), main_(main)
{
    main_.setAnalysisWindows(*this);
    main_.setProgramWindows(*this);
    main_.installEventFilter(this);
}

AnalysisWindowSet::~AnalysisWindowSet()
{
    // The windows read state_ and vectorTables_: they go first.
    delete faultForm_.data();
    delete vectorForm_.data();
    delete relayTargetData_.data();
}

FaultForm& AnalysisWindowSet::loadFaultForm()
{
    if (!faultForm_) {
        faultForm_ = new FaultForm(main_, state_);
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
    // the window system grants the activation.
    form.activateNow();
}

FaultForm& AnalysisWindowSet::loadFaultFormHidden()
{
    FaultForm& form = loadFaultForm();
    form.hide();
    form.Form_Activate();
    return form;
}

bool AnalysisWindowSet::showVectorForm()
{
    if (!vectorForm_) {
        vectorForm_ = new VectorForm(main_, vectorTables_);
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
    return true;
}

VectorForm* AnalysisWindowSet::vectorForm() const
{
    return vectorForm_.data();
}

bool AnalysisWindowSet::showRelayTargetData()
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
    return true;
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
    if (watched == &main_ && event->type() == QEvent::Close) {
        if (faultForm_)
            faultForm_->close();
        if (vectorForm_)
            vectorForm_->close();
        if (relayTargetData_)
            relayTargetData_->close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelvor::analysis::ui
