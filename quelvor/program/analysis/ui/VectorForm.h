#pragma once
// The phasor vector window "Fault Vectors": the one-cycle phasors of up to
// twelve channels as arrows on a dial, their legend, the window's cycles,
// the scales, the relay targets set at the window's first sample, and the
// automatic sequence that moves the window one sample every 250 ms. Its
// print button prints the picture and the reference record's relay target
// page in one job.
//
// One instance at a time, owned by the main window (a child window of it)
// and made by AnalysisWindowSet. Closing it unloads it: the sequence stops,
// the window saves its place and asks its owner to delete it. The vector
// tables belong to the owner and outlive the window.

#include "common/WindowKeys.h"
#include "common/ui/UnloadOnce.h"
#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QToolButton;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::analysis::ui {

using quelvor::analysis::kVectorChannels;
using quelvor::analysis::VectorPrintPage;
using quelvor::analysis::VectorTables;

class VectorForm : public QWidget
{
    Q_OBJECT

public:
    // Design sizes in twips, before ScreenScaleFactor: the window's outer
    // size, and its client area (the outer size less the border).
    static constexpr double kWindowWidth = 11805;
    static constexpr double kWindowHeight = 8335;
    static constexpr double kClientWidth = 11685;
    static constexpr double kClientHeight = 7930;
    static constexpr int kSequenceIntervalMs = 250;

    // Form_Initialize and Form_Load: built hidden, centred, its place
    // restored. main and tables must outlive the window.
    VectorForm(const quelvor::session::ui::WindowContext& context, VectorTables& tables);
    ~VectorForm() override;

    // Each time the window becomes active: the window length from the
    // samples per cycle, a full redraw, the scale read-out, the timer tip.
    // A record whose channels stand in another order than the relay's
    // (vectorChannelOrderProblem) is refused with its message instead, and
    // the window closes.
    void Form_Activate();

    // Handlers, as the controls run them.
    void HScroll1_Change(); // the full redraw
    void HScroll1_Scroll(int position);
    void Spin1_SpinUp();
    void Spin1_SpinDown();
    void CommandTimer_Click();
    // One step of the automatic sequence; Timer1 runs it every 250 ms.
    void Timer1_Timer();
    void CommandNote_Click();
    void CommandPrint_Click();
    void CommandPrintSet_Click();
    void VScaleRB_Click();
    void CScaleRB_Click();

    // What the print reads of the window: its scales, captions, choices and
    // the tables of the last redraw.
    VectorPrintPage printPage() const;

    float CurrentScale = 10;
    float VoltageScale = 1;
    float ScaleStep = 1.0f;
    int WindowLength = 0;
    int WindowStart = 1;
    bool sequenceRunning() const;

    common::ui::SurfaceWidget *Vplot, *Phasor;
    QGroupBox *Frame1, *Frame2, *Frame4;
    std::array<QCheckBox*, kVectorChannels> VectorCB{};
    QCheckBox* Labels;
    QScrollBar* HScroll1;
    QLabel *Label1, *Label2, *ButtonNote;
    QWidget* Spin1;
    QToolButton *Spin1Up, *Spin1Down;
    QRadioButton *VScaleRB, *CScaleRB, *TensRB, *OnesRB, *TenthsRB;
    QListWidget* lstTargets;
    QPushButton *CommandPrint, *CommandNote, *CommandTimer, *CommandPrintSet, *Close;
    QTimer* Timer1;

signals:
    // The window has saved its place and is done with: its owner deletes it.
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void Form_Unload();
    void showButtonNote();
    void showScaleReadout();
    void stopSequence();
    // The dial of the box's size, drawn once and copied under every redraw.
    const QImage& dialImage();
    common::PointF nameSize(int channel);
    // The channel names of the record the window analyses (ActiveFileIndex).
    const std::array<std::string, 21>& channelNames() const;
    // The boxes' captions from the analysed record, and the scroll bar over
    // its samples; again on an activation once another record is analysed.
    void showAnalysedRecord();
    // The scales the window opens at for the analysed record.
    void openingScales();
    // The largest phasor of the currents or the voltages of the record on
    // show (largestVectorMagnitude), for windows of windowLength samples.
    double largestPhasor(bool voltages, int windowLength);
    // The smallest scale the spin button reaches for them (vectorScaleBottom).
    float scaleBottom(bool voltages, int windowLength);

    quelvor::session::ui::WindowContext context_;
    VectorTables& tables_;
    const common::WindowKeys WindowKeyNames;
    float ScreenScaleFactor = 1.0f;
    common::ui::UnloadOnce unloaded_;
    // The record generation the sequence was started on: a record opened
    // since stops it.
    unsigned sequenceGeneration_ = 0;
    QImage dial_;
    // The largest phasors of the record generation, slot and window length
    // they were worked out for: currents, voltages.
    struct LargestPhasors
    {
        unsigned generation = 0;
        int slot = 0;
        int windowLength = 0;
        std::array<double, 2> largest{};
    };
    std::optional<LargestPhasors> largestPhasors_;
    // The slot and open of the record the captions were set from.
    std::pair<int, unsigned> captionsOf_{-1, 0};
};

} // namespace quelvor::program::analysis::ui
