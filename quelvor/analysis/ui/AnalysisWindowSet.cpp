#include "quelvor/analysis/ui/AnalysisWindowSet.h"

#include "quelvor/analysis/ui/FaultForm.h"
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
    // The window reads state_: it goes first.
    delete faultForm_.data();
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

bool AnalysisWindowSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &main_ && event->type() == QEvent::Close && faultForm_)
        faultForm_->close();
    return QObject::eventFilter(watched, event);
}

} // namespace quelvor::analysis::ui
