#include "quelvor/record/OpenDataFile.h"

#include "common/FileErrors.h"
#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/Krv56xRecordReader.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/QvtxRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include <algorithm>
#include <set>
#include <span>
#include <utility>

namespace quelvor::record {

using common::Buttons;
using common::Icon;

namespace {
constexpr const char* kSource = "Quelvor32";

// The analog set-up window's boxes as its reset leaves them: what the readers
// see while they read, before the window itself is reset.
class StagingHost : public RecordHost
{
public:
    explicit StagingHost(const RecordHost& host) : host_(host) {}
    int analogCheckBoxValue(int index) const override
    {
        static const std::set<int> ticked{0, 1, 2, 4, 6, 7, 8, 10};
        return ticked.count(index) ? 1 : 0;
    }
    int plotStartSample() const override { return host_.plotStartSample(); }
    int plotEndSample() const override { return host_.plotEndSample(); }
    TimeUnitOption timeUnitOption() const override { return TimeUnitOption::None; }
    void setTimeRangeTexts(const std::string&, const std::string&) override {}
    void setScrollMaximum(int maximum) override { scrollMaximum = maximum; }
    bool detectActiveDigitalChannels() const override
    {
        return host_.detectActiveDigitalChannels();
    }
    int scrollMaximum = -1;

private:
    const RecordHost& host_;
};

void warn(common::DialogService& dialogs, const std::string& text)
{
    dialogs.message(text, Buttons::Ok, Icon::Exclamation, "Warning");
}

bool isKrvFamily(const std::string& type)
{
    return type == "KRV" || type == "OSC" || type == "OSK";
}

std::string openDialogFilter()
{
    return "Binary data Files (*.krv)|*.krv|QVTX data files (*.osc)|*.osc|"
           "KRV401/2 data (*.osk)|*.osk|KRV560 data (*.osm)|*.osm|KRV562 data (*.oph)|*.oph|"
           "KRV566 data (*.osn)|*.osn|";
}

int filterIndexFor(const std::string& referenceType)
{
    static const char* const kTypes[] = {"KRV", "OSC", "OSK", "OSM", "OPH", "OSN"};
    for (int i = 0; i < 6; ++i)
        if (referenceType == kTypes[i])
            return i + 1;
    return 1; // no reference, or a COMTRADE one (the filter has no entry for it)
}

// Brings a record's channels of one unit to the plot's scale: divided by
// 1000 for kA (kV), as stored for A (V). `inKilo` tells how they are now.
void matchKiloScale(OscFileRecord& r, const RecordState& state, const char* unit, bool kilo,
                    int16_t& inKilo)
{
    if (r.isEmpty() || (inKilo != 0) == kilo)
        return;
    for (int c = 0; c < r.AnalogSamples.rows() && c < kAnalogChannels; ++c) {
        if (state.RelayChannelUnits[static_cast<size_t>(c)] != unit)
            continue;
        const std::span<float> samples = r.AnalogSamples.row(c);
        if (kilo)
            for (size_t n = 1; n < samples.size(); ++n)
                samples[n] /= 1000.0f;
        else
            for (size_t n = 1; n < samples.size(); ++n)
                samples[n] *= 1000.0f;
    }
    inKilo = kilo ? -1 : 0;
}

// A copy of state to read slot index into, without the arrays the read makes
// anew (Dimension_Record_Arrays): the record being replaced can be hundreds
// of megabytes. state is as it was afterwards, even when the copy fails.
RecordState copyForRead(RecordState& state, int index)
{
    struct SetAside
    {
        RecordState& state;
        OscFileRecord& slot;
        Matrix<float> analog = std::exchange(slot.AnalogSamples, {});
        Matrix<float> phasors = std::exchange(slot.RelayPhasorSamples, {});
        Matrix<int16_t> words = std::exchange(slot.DigitalWords, {});
        std::vector<float> axis = std::exchange(state.SampleTimeAxis, {});
        Matrix<float> savedAnalog = std::exchange(state.SavedSecondaryAnalog, {});
        Matrix<float> savedPhasors = std::exchange(state.SavedSecondaryPhasors, {});
        Matrix<int16_t> savedDigital = std::exchange(state.SavedSecondaryDigital, {});
        ~SetAside()
        {
            slot.AnalogSamples = std::move(analog);
            slot.RelayPhasorSamples = std::move(phasors);
            slot.DigitalWords = std::move(words);
            state.SampleTimeAxis = std::move(axis);
            state.SavedSecondaryAnalog = std::move(savedAnalog);
            state.SavedSecondaryPhasors = std::move(savedPhasors);
            state.SavedSecondaryDigital = std::move(savedDigital);
        }
    } aside{state, state.OscFile.at(static_cast<size_t>(index))};
    return state;
}

void showOpenError(common::DialogService& dialogs, const common::RuntimeError& error)
{
    common::File_Errors(error.number, dialogs);
    dialogs.message(common::Error_Report_Text(common::FileAction::Open, error), Buttons::Ok,
                    Icon::Exclamation);
}
} // namespace

int16_t fileTypeCodeOf(const std::string& ext)
{
    if (ext == "KRV")
        return filetype::Krv;
    if (ext == "OSC" || ext == "OSK")
        return filetype::Qvtx;
    if (ext == "OSM")
        return filetype::Krv560;
    if (ext == "OPH")
        return filetype::Krv562;
    if (ext == "OSN")
        return filetype::Krv566;
    if (ext == "CFG")
        return filetype::Comtrade;
    return 0;
}

bool Check_Secondary_File_Type(const RecordState& state, OpenHost& host,
                               common::DialogService& dialogs, const std::string& ext, int index)
{
    const OscFileRecord& other = state.OscFile[static_cast<size_t>(1 - index)];
    if (other.isEmpty())
        return true;
    std::string text;
    if (ext == "KRV" && (other.FileType == "OSC" || other.FileType == "OSK") &&
        other.Interpolated == 0) {
        text = "The KRV file can not be opened because the " + other.FileType +
               " file was not interpolated when it was opened.  "
               "To view these files together you must first turn on the interpolation from the "
               "menu Options | Graph Options | Interpolate Data Points When Opening Files.  "
               "Then open the " +
               other.FileType +
               ".  The KRV file can then be opened as the secondary file.  "
               "The File Open operation will be aborted.";
    } else {
        bool allowed = other.FileType == "CFG";
        std::string permitted;
        if (isKrvFamily(other.FileType)) {
            allowed = isKrvFamily(ext);
            permitted = "KRV, OSC, and OSK";
        } else if (!allowed) {
            allowed = ext == other.FileType;
            permitted = other.FileType;
        }
        if (allowed)
            return true;
        text = "The " + std::string(index == 1 ? "primary" : "secondary") +
               " data file currently open has the extension " + other.FileType +
               ".  Only data files with the extension(s) " + permitted +
               " can be viewed while this file is opened.  You may need to close the secondary "
               "data file before opening a new primary file.  "
               "The File Open operation will be aborted.";
    }
    warn(dialogs, text);
    if (index == 1 && state.OscFile[1].isEmpty())
        host.mnuCloseOsc2_Click();
    return false;
}

void Check_Interpolation_Setting(RecordState& state, common::DialogService& dialogs,
                                 const std::string& ext, int index, bool& option)
{
    OscFileRecord& r = state.OscFile[static_cast<size_t>(index)];
    const OscFileRecord& other = state.OscFile[static_cast<size_t>(1 - index)];
    const std::string setting = "\"Interpolate Data Samples When Opening Files\"";
    const std::string withText =
        "The file will be opened with interpolation to 20 samples per cycle to match the format of "
        "the file that is already open.  This will force the setting " +
        setting + " to be checked on the Options | Graph Options menu.  ";
    const std::string withoutText =
        "The file will be opened without interpolation to 20 samples per cycle to match the format "
        "of the file that is already open.  This will force the setting " +
        setting + " to be cleared (unchecked) on the Options | Graph Options menu.  ";
    if (ext == "OSM" || ext == "OPH" || ext == "OSN") {
        r.Interpolated = 0;
        if (option)
            warn(dialogs, "Interpolation of the data points to 20 cycles per second has been "
                          "disabled.  The file types OSM, OPH, and OSN are not allowed to be "
                          "interpolated.");
        option = false;
    } else if (ext == "KRV") {
        r.Interpolated = 0;
        option = false;
    } else if (ext == "OSC" || ext == "OSK") {
        if (other.isEmpty()) {
            r.Interpolated = option ? -1 : 0;
        } else if (other.FileType == "OSC" || other.FileType == "OSK") {
            if ((other.Interpolated != 0) != option)
                warn(dialogs, other.Interpolated != 0 ? withText : withoutText);
            r.Interpolated = other.Interpolated;
            option = other.Interpolated != 0;
        } else if (other.FileType == "KRV") {
            warn(dialogs, withText);
            r.Interpolated = -1;
            option = true;
        }
    }
}

RecordNotes Read_Notes_File(const std::string& path)
{
    RecordNotes notes;
    bool inNote = false;
    for (const std::string& line : common::readTextLines(path, kSource)) {
        if (line.rfind("**", 0) == 0) {
            inNote = true;
            continue;
        }
        (inNote ? notes.note : notes.title) += line + "\r\n";
    }
    return notes;
}

void Set_Channel_Labels(RecordState& state)
{
    if (state.IsComtradeRecord)
        return;
    const bool abc = state.PhaseRotation == "ABC";
    const char* names[12] = {
        "Ia ", abc ? "Ib " : "Ic ", abc ? "Ic " : "Ib ", "Ip ", "3Io ", "3I2a ",
        "Va ", abc ? "Vb " : "Vc ", abc ? "Vc " : "Vb ", "Vs ", "3Vo ", "3V2a "};
    for (size_t c = 0; c < 12; ++c) {
        state.AnalogChannelNames[c] = names[c];
        state.AnalogChannelUnits[c] = c < 6 ? "A" : "V";
    }
}

bool Open_Data_File(RecordState& state, OpenHost& host, OpenServices& services, int index,
                    bool showDialog)
{
    common::DialogService& dialogs = services.dialogs;
    host.Hide_Popup_Tip();
    host.Turn_Vertical_Lines_Off();

    std::string path = state.SelectedFilePath;
    if (showDialog) {
        common::FileDialogRequest request;
        request.title =
            index == 0 ? "Open Reference Oscillograph File" : "Open Secondary Oscillograph File";
        request.fileMustExist = true;
        request.pathMustExist = true;
        const std::string& slotType = state.OscFile[static_cast<size_t>(index)].FileType;
        request.fileName = slotType.empty() ? "*.krv" : "*." + common::toLowerAscii(slotType);
        request.filter = openDialogFilter();
        request.filterIndex = filterIndexFor(state.OscFile[0].FileType);
        const auto chosen = dialogs.openFile(request);
        if (!chosen) {
            if (index == 1)
                host.mnuCloseOsc2_Click();
            return false;
        }
        path = chosen->path;
    }

    std::string folder, baseName, ext;
    common::ModUtilLib::Split_File_Path(path, folder, baseName, ext);
    ext = common::toUpperAscii(ext);
    if (!Check_Secondary_File_Type(state, host, dialogs, ext, index))
        return false;

    const int16_t code = fileTypeCodeOf(ext);
    // From here on everything goes into a copy that replaces the table only
    // when the record has been read.
    RecordState staged = copyForRead(state, index);
    staged.SelectedFilePath = path;
    staged.DataFileFolder = folder;
    staged.DataFileBaseName = baseName;
    bool option = host.interpolationChecked();
    Check_Interpolation_Setting(staged, dialogs, ext, index, option);

    host.setBusy(true);
    struct BusyEnd
    {
        OpenHost& host;
        ~BusyEnd() { host.setBusy(false); }
    } busyEnd{host};

    OscFileRecord& slot = staged.OscFile[static_cast<size_t>(index)];
    StagingHost stagingHost(host);
    RecordNotes notes;
    bool hasNotes = false;
    try {
        Reset_Digital_Traces_For_COMTRADE(staged);
        Dimension_Record_Arrays(staged, index, stagingHost);
        slot.TimeZeroSample = 40;
        slot.CurrentsInKilo = 0; // the new record's samples come as stored
        slot.VoltagesInKilo = 0;
        staged.NegSeqCurrent.reset();
        staged.NegSeqVoltage.reset();
        slot.FilePath = path;
        slot.FileName = baseName + "." + ext;
        if (code == 0)
            throw common::RuntimeException(common::RuntimeError{0, "", ""});
        if (index == 0) {
            staged.NotesFileName = baseName + ".RNT";
            const std::string notesPath =
                common::findFileIgnoringExtensionCase(folder + staged.NotesFileName);
            if (!notesPath.empty()) {
                notes = Read_Notes_File(notesPath);
                hasNotes = true;
            }
        }
        staged.ActiveFileIndex = static_cast<int16_t>(index);
        slot.FileType = ext;
        staged.OpenAborted = 0;
        staged.NoDigitalDataFound = 0;
        staged.IsComtradeRecord = code == filetype::Comtrade ? -1 : 0;
        staged.FileTypeCode = code;
        if (code == filetype::Krv) {
            Read_KRV_Binary_File(staged, stagingHost, dialogs, services.handOff, path,
                                 slot.FileName);
        } else if (code == filetype::Qvtx) {
            // The flag says how the record was read, whatever the other slot holds.
            slot.Interpolated = option ? -1 : 0;
            Read_QVTX_File(staged, stagingHost, path, slot.FileName, option);
        } else if (code == filetype::Krv560) {
            Read_KRV560_File(staged, stagingHost, dialogs, path, slot.FileName);
        } else if (code == filetype::Krv562) {
            Read_KRV562_File(staged, stagingHost, dialogs, path, slot.FileName);
        } else if (code == filetype::Krv566) {
            Read_KRV566_File(staged, stagingHost, dialogs, path, slot.FileName);
        } else if (code == filetype::Comtrade) {
            Open_COMTRADE_File(staged, dialogs, path);
        }
        staged.ActiveFileIndex = 0;
        Init_Digital_Traces(staged);
        Set_Channel_Labels(staged);
    } catch (const common::RuntimeException& e) {
        showOpenError(dialogs, e.error());
        return false;
    }
    if (staged.OpenAborted)
        return false;

    // The record is read: the rest cannot fail.
    if (option)
        staged.DefaultTimeZeroSample = 40;
    else {
        const std::string& ref = staged.OscFile[0].FileType;
        staged.DefaultTimeZeroSample = ref == "OSC" || ref == "OSK"                   ? 8
                                       : ref == "OSM" || ref == "OPH" || ref == "OSN" ? 12
                                       : ref == "CFG"                                 ? 45
                                                                                      : 40;
    }
    staged.MaxCurrentValue =
        std::max(staged.OscFile[0].PeakCurrent, staged.OscFile[1].PeakCurrent) * 1.075;
    staged.MaxVoltageValue =
        std::max(staged.OscFile[0].PeakVoltage, staged.OscFile[1].PeakVoltage) * 1.075;
    staged.CurrentUnit = " A";
    staged.VoltageUnit = " V";
    // Both records are shown on one scale: when it turns to kA (kV), every
    // record still in A (V) is divided, not only the one just opened.
    const bool kiloAmperes = staged.MaxCurrentValue >= 1000;
    if (kiloAmperes) {
        staged.CurrentUnit = " kA";
        staged.MaxCurrentValue /= 1000;
    }
    const bool kiloVolts = staged.MaxVoltageValue >= 1000;
    if (kiloVolts) {
        staged.VoltageUnit = " kV";
        staged.MaxVoltageValue /= 1000;
    }
    for (auto& r : staged.OscFile) {
        matchKiloScale(r, staged, "A", kiloAmperes, r.CurrentsInKilo);
        matchKiloScale(r, staged, "V", kiloVolts, r.VoltagesInKilo);
    }
    staged.OscFile[0].PrefaultLoadEffectAllowed = -1;
    staged.FileIsOpen = -1;
    // The notes on show belong to the record on show: offered for saving
    // while its names still are the table's.
    if (index == 0 && (!host.notesTitle().empty() || !host.notesText().empty()))
        host.Prompt_Save_Notes();
    state = std::move(staged);

    // The windows follow the committed record.
    host.setInterpolationChecked(option);
    host.Init_Routine();
    if (index == 0) {
        host.setNotes(notes.title, notes.note);
        if (hasNotes)
            host.setNotesFlags(true, false);
    }
    for (int c = 0; c < 12; ++c)
        host.setAnalogCheckBoxVisible(c, true);
    if (!state.IsComtradeRecord) {
        for (int c : {0, 1, 2, 4, 6, 7, 8, 10})
            host.setAnalogCheckBox(c, 1);
        for (int c : {3, 9})
            host.setAnalogCheckBox(c, 0);
        for (int c = 0; c < 12; ++c)
            host.setAnalogCheckBoxEnabled(c, true);
    } else {
        Show_COMTRADE_Channels(state, host);
    }
    if (stagingHost.scrollMaximum >= 0)
        host.setScrollMaximum(stagingHost.scrollMaximum);
    // A KRV560/562/566 record without digital section beside a record without
    // one either leaves the digital plots nothing to show.
    const bool listsBits =
        code == filetype::Krv560 || code == filetype::Krv562 || code == filetype::Krv566;
    if (listsBits && state.NoDigitalData[static_cast<size_t>(index)] != 0 &&
        state.NoDigitalData[static_cast<size_t>(1 - index)] != 0 && host.showDigitalPlotsChecked())
        host.turnDigitalPlotsOff();
    host.setVisibleWindow(1, state.SampleCount, state.SampleCount - 1);
    host.hideSetupWindows();
    host.chooseDeltaTask();
    host.setShiftAndComtradeMenus(state.NoDigitalDataFound == 0);
    host.Set_Menu_Options_After_A_File_Is_Open();
    if (index == 1)
        host.showSecondaryDisplayMenus();
    host.addToRecentFiles(path, state.FileTypeCode);
    host.plotAll();
    host.setZoomButtons(true, false);
    return true;
}

} // namespace quelvor::record
