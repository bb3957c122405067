#include "quelvor/record/OpenDataFile.h"

#include "common/FileErrors.h"
#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/NumberFormat.h"
#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/Krv56xRecordReader.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/NotesFile.h"
#include "quelvor/record/QvtxRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace quelvor::record {

using common::Buttons;
using common::Icon;

namespace {
constexpr const char* kSource = "Quelvor32";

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

// Brings a record's channels of one unit, by its own channel table, to its
// own scale: divided by 1000 for kA (kV), as stored for A (V). `inKilo`
// tells how they are now.
void matchKiloScale(OscFileRecord& r, const RecordChannels& own, const char* unit, bool kilo,
                    int16_t& inKilo)
{
    if (r.isEmpty() || (inKilo != 0) == kilo)
        return;
    for (int c = 0; c < r.AnalogSamples.rows() && c < kAnalogChannels; ++c) {
        if (own.RelayChannelUnits[static_cast<size_t>(c)] != unit)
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

} // namespace

void chooseScaleUnits(RecordState& state)
{
    state.MaxCurrentValue =
        std::max(state.OscFile[0].PeakCurrent, state.OscFile[1].PeakCurrent) * 1.075;
    state.MaxVoltageValue =
        std::max(state.OscFile[0].PeakVoltage, state.OscFile[1].PeakVoltage) * 1.075;
    state.CurrentUnit = " A";
    state.VoltageUnit = " V";
    // Both records are shown on one scale, the larger's; each keeps its
    // samples in its own units, as it would alone, so that nothing another
    // record brings changes its values (the plot converts them).
    if (state.MaxCurrentValue >= 1000) {
        state.CurrentUnit = " kA";
        state.MaxCurrentValue /= 1000;
    }
    if (state.MaxVoltageValue >= 1000) {
        state.VoltageUnit = " kV";
        state.MaxVoltageValue /= 1000;
    }
    for (int slot = 0; slot < 2; ++slot) {
        OscFileRecord& r = state.OscFile[static_cast<size_t>(slot)];
        const RecordChannels& own = channelsOf(state, slot);
        matchKiloScale(r, own, "A", r.PeakCurrent * 1.075 >= 1000, r.CurrentsInKilo);
        matchKiloScale(r, own, "V", r.PeakVoltage * 1.075 >= 1000, r.VoltagesInKilo);
    }
}

namespace {

void showOpenError(common::DialogService& dialogs, const common::RuntimeError& error)
{
    common::File_Errors(error.number, dialogs);
    dialogs.message(common::errorReportText(common::FileAction::Open, error), Buttons::Ok,
                    Icon::Exclamation);
}
} // namespace

bool Check_Secondary_File_Type(const RecordState& state, common::DialogService& dialogs,
                               const std::string& ext, int index)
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

void showReadMessages(common::DialogService& dialogs, const std::vector<ReadMessage>& messages)
{
    for (const ReadMessage& m : messages) {
        switch (m.kind) {
        case ReadMessage::Kind::Error:
            dialogs.message(m.text, Buttons::Ok, Icon::Exclamation);
            break;
        case ReadMessage::Kind::Warning:
            dialogs.message(m.text, Buttons::Ok, Icon::Exclamation, "Warning");
            break;
        case ReadMessage::Kind::Note:
            dialogs.message(m.text, Buttons::Ok, Icon::None, "Warning");
            break;
        case ReadMessage::Kind::Refusal:
            dialogs.message(m.text, Buttons::OkCancel, Icon::Exclamation);
            break;
        }
    }
}

void applySettingsHandOff(RecordState& state, int slot, const RecordRead& read,
                          SettingsHandOff& handOff)
{
    if (!read.hasSettingsImages)
        return;
    OscFileRecord& record = state.OscFile.at(static_cast<size_t>(slot));
    // Even a hand-off that finds no Dandrix32 may set the phase sequence.
    handOff.Run(state, record, read.settingsImage, read.logicImage);
    fillBlankRecordNames(record);
    Set_Channel_Labels(state);
    renameTracesForSettings(state, slot);
    keepRecordChannels(state, slot);
}

namespace {
// What the window shows of a committed record.
OpenOutcome outcomeOf(const RecordState& state, const OpenRequest& request, const RecordRead& read,
                      bool interpolate, bool notesLoaded, RecordNotes notes)
{
    const int index = request.slot;
    OpenOutcome outcome;
    outcome.opened = true;
    outcome.slot = index;
    outcome.interpolate = interpolate;
    outcome.notesLoaded = notesLoaded;
    outcome.notes = std::move(notes);
    // Boxes 0 to 11 are shown again; the reference and auxiliary boxes
    // beyond them are not in the window's frame.
    for (int c = 0; c < 12; ++c)
        outcome.analogBoxes[static_cast<size_t>(c)].visible = true;
    if (!state.IsComtradeRecord) {
        // A COMTRADE record beside it keeps its channels shown (and
        // exported): the relay's defaults are not its choice.
        const int others = state.OscFile[static_cast<size_t>(1 - index)].FileType == "CFG"
                               ? analogChannelCount(state, 1 - index)
                               : 0;
        for (int c = 0; c < 12; ++c) {
            auto& box = outcome.analogBoxes[static_cast<size_t>(c)];
            if (c < others)
                box.value = 1;
            else if (c != 5 && c != 11) // the negative-sequence boxes keep the user's choice
                box.value = c == 3 || c == 9 ? 0 : 1;
            box.enabled = true;
        }
    } else {
        // The boxes of the channels ticked and enabled, the others to 11
        // unticked and hidden; the records plot in channel order. Beside
        // another record, the channels of both (rows by position).
        const int analogs = analogRowCount(state);
        for (int c = 0; c < analogs; ++c) {
            auto& box = outcome.analogBoxes[static_cast<size_t>(c)];
            box.value = 1;
            box.enabled = true;
        }
        for (int c = std::max(analogs, 0); c < 12; ++c) {
            auto& box = outcome.analogBoxes[static_cast<size_t>(c)];
            box.value = 0;
            box.visible = false;
        }
        outcome.plotInChannelOrder = true;
    }
    outcome.scrollMaximum = read.scrollMaximum;
    // A KRV560/562/566 record without digital section beside a record without
    // one either leaves the digital plots nothing to show.
    const int16_t code = state.FileTypeCode;
    const bool listsBits =
        code == filetype::Krv560 || code == filetype::Krv562 || code == filetype::Krv566;
    outcome.noDigitalPlots = listsBits && state.NoDigitalData[static_cast<size_t>(index)] != 0 &&
                             state.NoDigitalData[static_cast<size_t>(1 - index)] != 0;
    outcome.visibleStart = 1;
    outcome.visibleEnd = state.SampleCount;
    outcome.visibleLength = state.SampleCount - 1;
    outcome.comtradeExport = state.NoDigitalDataFound == 0;
    outcome.recentPath = state.SelectedFilePath;
    outcome.recentTypeCode = state.FileTypeCode;
    return outcome;
}

// The rate a record was read at, after any resampling.
struct ReadRate
{
    float rate = 0;
    int16_t perCycle = 0;
    float frequency = 0;
    bool operator==(const ReadRate&) const = default;
};

ReadRate rateOf(const OscFileRecord& r)
{
    return {r.SampleRate, r.SamplesPerCycle, r.SystemFrequency};
}

// "1200 samples per second (20 samples per cycle at 60 Hz)".
std::string rateText(const ReadRate& r)
{
    return common::shortestText(r.rate) + " samples per second (" + std::to_string(r.perCycle) +
           " samples per cycle at " + common::shortestText(r.frequency) + " Hz)";
}

// A QVTX or KRV401/2 record read at its own 8 samples per cycle, which
// resampling would bring to the other's 1200 samples per second.
bool interpolationWouldMatch(const OscFileRecord& record, const ReadRate& other)
{
    return (record.FileType == "OSC" || record.FileType == "OSK") && record.Interpolated == 0 &&
           other == ReadRate{1200.0f, 20, 60.0f};
}

// One sample axis and one cycle length serve both records: a record read at
// another rate than the one in the other slot would be drawn and computed at
// the wrong one. The refusal's text, or nothing when the two agree, the other
// slot is empty or its record was not read by this command.
std::optional<std::string> sampleRateRefusal(const RecordState& onShow, const RecordState& read,
                                             int index)
{
    const OscFileRecord& other = onShow.OscFile[static_cast<size_t>(1 - index)];
    const OscFileRecord& opened = read.OscFile[static_cast<size_t>(index)];
    const ReadRate otherRate = rateOf(other);
    const ReadRate openedRate{read.SampleRate, read.SamplesPerCycle, read.SystemFrequency};
    if (other.isEmpty() || otherRate.rate == 0 || openedRate == otherRate)
        return std::nullopt;
    const bool reference = index == 0;
    std::string text = "The " + std::string(reference ? "primary" : "secondary") +
                       " data file has " + rateText(openedRate) + " and the " +
                       (reference ? "secondary" : "primary") + " data file currently open has " +
                       rateText(otherRate) +
                       ".  Only data files with the same sampling rate can be viewed together.  ";
    // (A QVTX record already open has only QVTX and KRV720 records beside
    // it, which the open brings to its own rate.)
    if (interpolationWouldMatch(opened, otherRate))
        text += "To view these files together you must first turn on the interpolation from the "
                "menu Options | Graph Options | Interpolate Data Samples When Opening Files.  "
                "Then open the " +
                opened.FileType + " file again.  ";
    if (reference)
        text += "You may need to close the secondary data file before opening a new primary "
                "file.  ";
    return text + "The File Open operation will be aborted.";
}

// Why the open refuses a file none of the readers takes; ext as upper case.
common::RuntimeError unknownTypeError(const std::string& ext)
{
    const std::string description = ext.empty()
                                        ? "Quelvor32 does not open files without an extension."
                                        : "Quelvor32 does not open files of the type ." + ext + ".";
    return common::RuntimeError{0, description, kSource};
}

RecordRead readRecordFile(int16_t code, const std::string& ext, const std::string& path,
                          RecordRead prepared, const ReadContext& ctx)
{
    switch (code) {
    case filetype::Krv:
        // The temporary files of the hand-off belong to the record read last.
        SettingsHandOff::deleteTemporaryFiles();
        return Read_KRV_Binary_File(path, std::move(prepared), ctx);
    case filetype::Qvtx:
        return Read_QVTX_File(path, std::move(prepared), ctx);
    case filetype::Krv560:
        return Read_KRV560_File(path, std::move(prepared), ctx);
    case filetype::Krv562:
        return Read_KRV562_File(path, std::move(prepared), ctx);
    case filetype::Krv566:
        return Read_KRV566_File(path, std::move(prepared), ctx);
    case filetype::Comtrade:
        return Open_COMTRADE_File(path, std::move(prepared));
    default:
        throw common::RuntimeException(unknownTypeError(ext));
    }
}
} // namespace

OpenOutcome Open_Data_File(RecordState& state, OpenHost& host, OpenServices& services,
                           const OpenRequest& request)
{
    common::DialogService& dialogs = services.dialogs;
    const int index = request.slot;
    OpenOutcome declined;

    // 1. The file, and whether it may join the other record.
    std::string path = state.SelectedFilePath;
    if (request.showDialog) {
        common::FileDialogRequest ask;
        ask.title =
            index == 0 ? "Open Reference Oscillograph File" : "Open Secondary Oscillograph File";
        ask.fileMustExist = true;
        ask.pathMustExist = true;
        const std::string& slotType = state.OscFile[static_cast<size_t>(index)].FileType;
        ask.fileName = slotType.empty() ? "*.krv" : "*." + common::toLowerAscii(slotType);
        ask.filter = openDialogFilter();
        ask.filterIndex = filterIndexFor(state.OscFile[0].FileType);
        const auto chosen = dialogs.openFile(ask);
        if (!chosen) {
            // A secondary record already on show stays.
            declined.closeSecondary = index == 1 && state.OscFile[1].isEmpty();
            return declined;
        }
        path = chosen->path;
    }

    std::string folder, baseName, ext;
    common::ModUtilLib::Split_File_Path(path, folder, baseName, ext);
    ext = common::toUpperAscii(ext);
    if (!Check_Secondary_File_Type(state, dialogs, ext, index)) {
        declined.closeSecondary = index == 1 && state.OscFile[1].isEmpty();
        return declined;
    }

    // 2. The read, into a table that replaces the one on show only when the
    // record has been read.
    const int16_t code = fileTypeCodeOf(ext);
    RecordState table = prepareSlotForRead(state, index, path);
    bool option = request.interpolate;
    Check_Interpolation_Setting(table, dialogs, ext, index, option);

    host.setBusy(true);
    struct BusyEnd
    {
        OpenHost& host;
        ~BusyEnd() { host.setBusy(false); }
    } busyEnd{host};

    RecordNotes notes;
    bool hasNotes = false;
    RecordRead read;
    try {
        if (code != 0 && index == 0) {
            table.NotesFileName = baseName + ".RNT";
            const std::string notesPath =
                common::findFileIgnoringExtensionCase(folder + table.NotesFileName);
            if (!notesPath.empty()) {
                notes = Read_Notes_File(notesPath);
                hasNotes = true;
            }
        }
        ReadContext ctx;
        ctx.interpolate = option;
        ctx.detectActiveDigitalChannels = request.detectActiveDigitalChannels;
        read = readRecordFile(code, ext, path, RecordRead(std::move(table), index), ctx);
        // 3. What the read has to say; a refusal ends the open.
        showReadMessages(dialogs, read.messages);
        if (read.refused)
            return declined;
        Init_Digital_Traces(read.record);
        Set_Channel_Labels(read.record);
    } catch (const common::RuntimeException& e) {
        showOpenError(dialogs, e.error());
        return declined;
    }
    if (const auto refusal = sampleRateRefusal(state, read.record, index)) {
        warn(dialogs, *refusal);
        return declined;
    }

    // The record is read: the rest cannot fail.
    // 4. The notes on show belong to the record on show: offered for saving
    // while its names still are the table's. Notes that could not be saved
    // stop the open before anything has changed. Then the commit.
    if (index == 0 && request.notesOnShow && !host.Prompt_Save_Notes())
        return declined;
    commitRecord(state, std::move(read.record));
    spanOpenRecords(state, index);
    OscFileRecord& opened = state.OscFile[static_cast<size_t>(index)];
    opened.SampleRate = state.SampleRate;
    opened.SamplesPerCycle = state.SamplesPerCycle;
    opened.SystemFrequency = state.SystemFrequency;
    // The reference record's time zero as its reader found it, which the
    // default fault location brings back and a moved trigger is measured
    // from. A record's kind alone cannot tell it: a COMTRADE record's
    // depends on its rate and trigger. A secondary record leaves it.
    if (index == 0)
        state.DefaultTimeZeroSample = state.OscFile[0].TimeZeroSample;
    // After the commit: a change of scale unit rescales the other record's
    // samples too, which the read table does not hold.
    chooseScaleUnits(state);
    state.OscFile[0].PrefaultLoadEffectAllowed = -1;
    state.FileIsOpen = -1;

    // 5. The relay's settings, through Dandrix32, for the committed record.
    // The record stays open whatever becomes of them.
    if (code == filetype::Krv) {
        try {
            applySettingsHandOff(state, index, read, services.handOff);
        } catch (const common::RuntimeException& e) {
            showOpenError(dialogs, e.error());
        }
    }

    return outcomeOf(state, request, read, option, hasNotes, std::move(notes));
}

} // namespace quelvor::record
