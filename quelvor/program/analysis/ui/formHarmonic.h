#pragma once
// The harmonic analysis window "Harmonic Analysis": the choices of the
// analysis (signal, file, window size, harmonics, an entered frequency) and
// its results as eleven text lines or a bar graph, printed or copied to the
// clipboard; a tip label gives the value of the bar under the pointer.
//
// One instance at a time, made by AnalysisWindowSet as a child window of the
// main window, which reaches it through the set while it is open. Closing it
// by any way unloads it (it saves its place) and emits unloaded(); its owner
// deletes it and gives the main window its commands back. The analysis
// members (WindowLength, SelectedPlotIndex, the results) live in a
// HarmonicAnalysis owned by the program's session, so they last for the run.

#include "common/ModUtilLib.h"
#include "common/ui/UnloadOnce.h"
#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/session/ActivationWatch.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::HarmonicAnalysis;
using quelvor::analysis::HarmonicChoices;

class formHarmonic : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 5790;
    static constexpr int kClientHeight = 7095;
    // The client height the frames take (hidden or shown), in twips.
    static constexpr int kControlsHeight = 3475;

    // Form_Initialize and Form_Load; the first computation runs.
    formHarmonic(const quelvor::session::ui::WindowContext& context, HarmonicAnalysis& analysis);
    ~formHarmonic() override;

    int WindowLength() const { return analysis_.WindowLength; }
    void setWindowLength(int n) { analysis_.WindowLength = n; }
    int SelectedPlotIndex() const { return analysis_.SelectedPlotIndex; }
    void setSelectedPlotIndex(int index) { analysis_.SelectedPlotIndex = index; }
    // The computation again for the current bars.
    void UpdateWindow() { cmdCompute_Click(); }
    // "One Cycle" or "Retain Current Size": the main window's right bar follows.
    bool followsBars() const;
    // The signal list shows "Click On Plot".
    bool clickOnPlot() const;

    HarmonicChoices choices() const;
    const HarmonicAnalysis& analysis() const { return analysis_; }

    // Handlers.
    void cmdCompute_Click();
    void cmdClose_Click();
    void cmdHideControls_Click();
    void cmdPrint_Click();
    void cmdCopyToClipboard_Click();
    void cbxHarmonic_Click(int index);
    void txtFrequency_Click();
    void picHarmonics_MouseMove(int button, int shift, double x, double y);

    QGroupBox *fraSelectAnalogSignal, *fraResultsOptions, *fraWindowSize, *Frame2,
        *fraSelectHarmonics, *Frame1, *fraSelectFile;
    QComboBox* cmbAnalogSignal;
    QPushButton *cmdCompute, *cmdClose, *cmdHideControls, *cmdPrint, *cmdCopyToClipboard;
    QRadioButton *optResultsText, *optResultsBarGraph;
    QRadioButton *optOneCycleWindow, *optSelectableWindow, *optRetainCurrentSize;
    QLabel* lblWindowLength;
    std::array<QCheckBox*, 8> cbxHarmonic{};
    QLineEdit* txtFrequency;
    QRadioButton *optPrimaryFile, *optSecondaryFile, *optBothFiles;
    common::ui::SurfaceWidget* picHarmonics;
    QLabel* lblAmplitudeNote;

signals:
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    int leastHeight() const;
    void Form_Resize();
    // The list from the analog set-up's ticked channels, built anew when
    // they or their names changed since.
    void fillSignalList();
    void setFrequencyBox(bool enabled);
    // The controls grown to their captions; the window's least width then
    // holds them.
    void fitControls();
    // The signal list's font: the window's, or where a channel name would
    // widen the window past the screen's room, narrowed and then smaller
    // until every name shows whole in the room left.
    void fitSignalListFont();
    // The text display: the window widened so the picture holds its widest
    // result line whole, as far as the screen allows.
    void fitResultLines();

    quelvor::session::ui::WindowContext context_;
    HarmonicAnalysis& analysis_;
    const common::WindowKeys WindowKeyNames;
    common::ui::UnloadOnce unloaded_;
    // Whether an activation has anything new to compute for.
    quelvor::session::ActivationWatch activation_;
    std::string activationKey() const;
    // A record opened while the window stays up: the results on show (and
    // those its print would put on paper) told the records before, and go
    // until the window computes anew.
    quelvor::session::ChangeNotice::Listening recordsHeard_;
    void dropResults();
    bool loaded_ = false;
    bool controlsShown_ = true;
    bool fitting_ = false; // a size change of our own: no computation again
    int minimumWidth_ = 0; // pixels
    int besideList_ = -1;  // the window's width less the list's, with the list empty
    // What the signal list was built from.
    std::vector<std::string> listNames_;
};

} // namespace quelvor::program::analysis::ui
