#pragma once
// What Quelvor32's windows share for the whole run: the open records, the
// display state and the analog set-up choices, the menus' plot options, the
// notes of the record on show, the analysis windows' lasting values, the
// configuration and the dialog service. One instance for the run; every
// window is handed it (or what it needs of it) and never reaches into
// another window for these.
//
// The change notices tell the windows that keep a copy on screen.

#include "common/DialogService.h"
#include "common/ModUtilLib.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/HarmonicAnalysis.h"
#include "quelvor/analysis/ImpedanceWindowValues.h"
#include "quelvor/analysis/VectorPhasors.h"
#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/record/NotesFile.h"
#include "quelvor/record/RecordState.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quelvor::session {

// Listeners told, in the order they came, that something changed. A window
// keeps the Listening it was given: when the window goes, so does its listener.
class ChangeNotice
{
public:
    class Listening
    {
    public:
        Listening() = default;
        Listening(ChangeNotice& notice, int id) : notice_(&notice), id_(id) {}
        Listening(Listening&& other) noexcept : notice_(other.notice_), id_(other.id_)
        {
            other.notice_ = nullptr;
        }
        Listening& operator=(Listening&& other) noexcept
        {
            if (this != &other) {
                stop();
                notice_ = std::exchange(other.notice_, nullptr);
                id_ = other.id_;
            }
            return *this;
        }
        ~Listening() { stop(); }
        void stop()
        {
            if (notice_ != nullptr)
                notice_->forget(id_);
            notice_ = nullptr;
        }

    private:
        ChangeNotice* notice_ = nullptr;
        int id_ = 0;
    };

    [[nodiscard]] Listening listen(std::function<void()> listener)
    {
        listeners_.push_back({++lastId_, std::move(listener)});
        return {*this, lastId_};
    }
    void tell() const
    {
        // By id: a listener told may make another, or itself, stop listening.
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_)
            ids.push_back(entry.first);
        for (const int id : ids) {
            const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                         [id](const auto& entry) { return entry.first == id; });
            if (it == listeners_.end())
                continue;
            const auto listener = it->second; // outlives its own removal
            listener();
        }
    }

private:
    void forget(int id)
    {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }

    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastId_ = 0;
};

// The notes of the record on show, as the notes window's boxes hold them
// (lines joined by CR LF), and what has happened to them.
struct NotesState
{
    quelvor::record::RecordNotes text;
    bool NotesChanged = false; // edited since the last save or load
    bool NotesLoaded = false;  // read from the record's notes file
    bool NotesPageShown = false;
    // The fault summary was put on the notes page (printing then includes it).
    bool FaultInfoInNotes = false;
};

class QuelvorSession
{
public:
    explicit QuelvorSession(common::DialogService& dialogs);
    QuelvorSession(const QuelvorSession&) = delete;
    QuelvorSession& operator=(const QuelvorSession&) = delete;

    quelvor::record::RecordState& records() { return records_; }
    const quelvor::record::RecordState& records() const { return records_; }
    quelvor::display::DisplayState& display() { return display_; }
    const quelvor::display::DisplayState& display() const { return display_; }
    quelvor::display::AnalogSetupChoices& setupChoices() { return setup_; }
    const quelvor::display::AnalogSetupChoices& setupChoices() const { return setup_; }
    quelvor::display::PlotOptions& plotOptions() { return plotOptions_; }
    const quelvor::display::PlotOptions& plotOptions() const { return plotOptions_; }

    // What every analysis reads besides its own controls, as text that
    // changes whenever any of it does: the samples (raised by a read and by a
    // shift of the secondary record), both time zeros and the analog set-up.
    std::string analysisInputsKey() const;

    NotesState& notes() { return notes_; }
    const NotesState& notes() const { return notes_; }
    // New notes text (an open, the fault calculation's summary); the notes
    // window hears of it through notesChanged.
    void setNotes(const quelvor::record::RecordNotes& text);

    bool secondaryFileOpen() const { return secondaryFileOpen_; }
    void setSecondaryFileOpen(bool open) { secondaryFileOpen_ = open; }

    // ActiveFileIndex: the record (0 the reference, 1 the secondary) whose
    // time zero times the bars and whose trigger time and names head the
    // printouts, and which the .osc and .krv exports save. File 1 after an
    // open; the fault calculation makes its own record the active one.
    int activeFileIndex() const { return activeFileIndex_; }
    void setActiveFileIndex(int slot) { activeFileIndex_ = slot == 1 ? 1 : 0; }

    // The analysis windows' values, kept while their windows come and go.
    quelvor::analysis::FaultAnalysisState& faultState() { return faultState_; }
    quelvor::analysis::HarmonicAnalysis& harmonicAnalysis() { return harmonic_; }
    quelvor::analysis::ImpedanceWindowValues& impedanceValues() { return impedanceValues_; }
    quelvor::analysis::VectorTables& vectorTables() { return vectorTables_; }

    common::DialogService& dialogs() { return dialogs_; }
    // The configuration routines of the whole run; a failed write is told
    // once per run.
    common::ModUtilLib& config() { return *config_; }

    // An open, or Close Secondary, has been applied to the windows.
    ChangeNotice recordCommitted;
    // A selection bar moved, or both went off.
    ChangeNotice barsMoved;
    // setNotes gave the notes new text.
    ChangeNotice notesChanged;
    // Analyze Impedance, Analyze Harmonic Content, H or Ohm was enabled or
    // disabled.
    ChangeNotice analysisCommandsChanged;

private:
    common::DialogService& dialogs_;
    std::unique_ptr<common::ModUtilLib> config_;
    quelvor::record::RecordState records_;
    quelvor::display::DisplayState display_;
    quelvor::display::AnalogSetupChoices setup_;
    quelvor::display::PlotOptions plotOptions_;
    NotesState notes_;
    bool secondaryFileOpen_ = false;
    int activeFileIndex_ = 0;
    quelvor::analysis::FaultAnalysisState faultState_;
    quelvor::analysis::HarmonicAnalysis harmonic_;
    quelvor::analysis::ImpedanceWindowValues impedanceValues_;
    quelvor::analysis::VectorTables vectorTables_;
};

} // namespace quelvor::session
