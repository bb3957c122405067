#pragma once
// The analysis windows as the main window reaches them: the fault
// calculation window, created on first use and shown modeless over the main
// window (the fault analysis state it shares with the impedance plane is the
// session's); the harmonic and impedance windows, which the
// plot's mouse and the main window's commands reach, and the two test plots.
//
// Made with new for a main window as the window is built (the program's
// builder makes it with the window's context), which owns it (a child
// object); it lives as long as the main window.

#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/display/AnalysisWindows.h"
#include "quelvor/display/ProgramWindows.h"
#include "quelvor/program/analysis/ui/formImpedance.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QObject>
#include <QPointer>

namespace quelvor::program::analysis::ui {

class FaultForm;
class VectorForm;
class formRelayTargetData;
class formHarmonic;
class FormFrequency;
class FormImpedancePlot;

class AnalysisWindowSet : public QObject,
                          public quelvor::display::AnalysisWindows,
                          public quelvor::display::ProgramWindows
{
    Q_OBJECT

public:
    explicit AnalysisWindowSet(const quelvor::session::ui::WindowContext& context);
    ~AnalysisWindowSet() override;

    // Shows the fault calculation window, loading it first when needed; its
    // activation recomputes for the fault point just chosen.
    void showFaultForm() override;
    // The fault calculation window loaded, hidden, with its activation run
    // (activateForOptions: no location from both ends), as the impedance
    // plane needs it before its first computation (a shown window is hidden
    // too). Valid until the window is closed.
    FaultForm& loadFaultFormHidden();
    // The loaded window, or null.
    FaultForm* faultForm() const;

    // The phasor vector window, loaded on first use, shown and activated; on
    // a record whose channels stand in another order than the relay's, the
    // refusal's message instead (a window on show closes).
    void showVectorForm() override;
    VectorForm* vectorForm() const;
    // The relay target data window, loaded on first use, shown and
    // activated; unloaded (when loaded) as no open record is a KRV720 one.
    void showRelayTargetData() override;
    void unloadRelayTargetData() override;
    formRelayTargetData* relayTargetData() const;
    // The harmonic window (formHarmonic) while it is loaded.
    bool HarmonicWindowOpen() const override;
    bool harmonicWindowFollowsBars() const override;
    bool harmonicSignalClickOnPlot() const override;
    int WindowLength() const override;
    void setSelectedPlotIndex(int position) override;
    void UpdateWindow() override;
    // The impedance plane's flag (FaultAnalysisState::ImpedanceMode).
    bool ImpedanceMode() const override;

    // Loaded on first use, shown modeless (brought to the front when open).
    void showHarmonicForm() override;
    void showImpedanceForm() override;
    void showFrequencyTestPlot() override;
    void showImpedanceTestPlot() override;
    // The loaded windows, or null.
    formHarmonic* harmonicForm() const;
    formImpedance* impedanceForm() const;
    FormFrequency* frequencyTestPlot() const;
    FormImpedancePlot* impedanceTestPlot() const;

protected:
    // The main window closing unloads the analysis windows, which save their
    // places then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FaultForm& loadFaultForm();

    quelvor::session::ui::WindowContext context_;
    QPointer<FaultForm> faultForm_;
    QPointer<VectorForm> vectorForm_;
    QPointer<formRelayTargetData> relayTargetData_;
    // Closed by any way, the harmonic and impedance windows give the main
    // window the commands back that opening them took.
    QPointer<formHarmonic> harmonicForm_;
    QPointer<formImpedance> impedanceForm_;
    QPointer<FormFrequency> frequencyPlot_;
    QPointer<FormImpedancePlot> impedancePlot_;
};

} // namespace quelvor::program::analysis::ui
