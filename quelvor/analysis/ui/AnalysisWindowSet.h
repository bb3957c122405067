#pragma once
// The analysis windows as the main window reaches them: the fault
// calculation window, created on first use and shown modeless over the main
// window, and the program-wide state of the fault analysis that it shares
// with the impedance plane. The harmonic and impedance windows are not built
// yet: their answers are those of a version without them.
//
// Made with new for a main window, which owns it (a child object) and which
// it registers itself with; it lives as long as the main window.

#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/display/AnalysisWindows.h"
#include "quelvor/display/ProgramWindows.h"

#include <QObject>
#include <QPointer>

namespace quelvor::display::ui {
class ControlForm;
}

namespace quelvor::analysis::ui {

class FaultForm;
class VectorForm;
class formRelayTargetData;

class AnalysisWindowSet : public QObject,
                          public quelvor::display::NoAnalysisWindows,
                          public quelvor::display::PendingProgramWindows
{
    Q_OBJECT

public:
    explicit AnalysisWindowSet(quelvor::display::ui::ControlForm& main);
    ~AnalysisWindowSet() override;

    // Shows the fault calculation window, loading it first when needed; its
    // activation recomputes for the fault point just chosen.
    void showFaultForm() override;
    // The fault calculation window loaded, hidden, with its activation run,
    // as the impedance plane needs it before its first computation (a shown
    // window is hidden too). Valid until the window is closed.
    FaultForm& loadFaultFormHidden();
    // The loaded window, or null.
    FaultForm* faultForm() const;
    FaultAnalysisState& faultState() { return state_; }

    // The phasor vector window, loaded on first use, shown and activated.
    bool showVectorForm() override;
    VectorForm* vectorForm() const;
    // The relay target data window, loaded on first use, shown and
    // activated; unloaded (when loaded) as no open record is a KRV720 one.
    bool showRelayTargetData() override;
    void unloadRelayTargetData() override;
    formRelayTargetData* relayTargetData() const;

    // The harmonic and impedance windows are not there yet: the answers of
    // a version without them stand.

protected:
    // The main window closing unloads the analysis windows, which save their
    // places then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FaultForm& loadFaultForm();

    quelvor::display::ui::ControlForm& main_;
    FaultAnalysisState state_;
    QPointer<FaultForm> faultForm_;
    // The phasor vector window's tables outlive the window.
    VectorTables vectorTables_;
    QPointer<VectorForm> vectorForm_;
    QPointer<formRelayTargetData> relayTargetData_;
};

} // namespace quelvor::analysis::ui
