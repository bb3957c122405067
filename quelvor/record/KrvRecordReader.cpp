/*
 * Turns a parsed binary fault record into the scaled channels, phasors, digital words, peaks and
 * time texts of one slot. The bytes are parsed first, then the timing values are checked and a
 * second record is compared with the first; only after that are header values and scale factors
 * copied into the shared record state. The sample loop depends on this order, because it scales,
 * times and numbers each sample from that state. Images found in the file are passed back in the
 * result and are not interpreted here.
 */
#include "quelvor/record/KrvRecordReader.h"

#include "common/FileIo.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/KrvFormat.h"
#include "quelvor/record/KrvRecordFile.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/RelaySettingsReport.h"
#include "quelvor/record/SettingsHandOff.h"

#include <cmath>
#include <limits>

namespace quelvor::record {

namespace {
constexpr const char* kSource = "Quelvor32";

// Fixed factors of records before firmware 1.23 (volts or amperes per count).
constexpr double kFixedCurrentFactor = 933.0 * 2.5 / 2048.0 / 10.0;
// One eighth of the current factor: 1000 counts give about 14.24 here and about 113.89 with
// kFixedCurrentFactor.
constexpr double kFixedSmallCurrentFactor = 933.0 * 2.5 / 2048.0 / 10.0 / 8.0;
constexpr double kFixedVoltageFactor = 100.64 * 2.5 / 2048.0;
constexpr double kFixedCountFactor = 2.5 / 2048.0;

bool isBlank(const std::string& s)
{
    // An empty name counts as blank too, since the search then finds nothing.
    return s.find_first_not_of(' ') == std::string::npos;
}

// A product too large for single precision is infinite, never undefined.
float single(double v)
{
    if (v > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (v < -static_cast<double>(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

float value(int16_t count, double factor)
{
    // A count of 32767 times the largest accepted factor, 1e30, is about 3.3e34 and still fits
    // single precision.
    return single(static_cast<double>(count) * factor);
}

// A COMTRADE record carries no rated current: a record beside it is not
// refused for its own.
bool referenceHasRatedCurrent(const RecordState& state)
{
    return state.OscFile[0].FileType != "CFG";
}
} // namespace

RecordRead Read_KRV_Binary_File(const std::string& path, RecordRead read, const ReadContext& ctx)
{
    return readKrvRecord(common::readFileBytes(path, kSource), std::move(read), ctx);
}

void fillBlankRecordNames(OscFileRecord& r)
{
    if (isBlank(r.StationName))
        r.StationName = fixedName16("No Station Name");
    if (isBlank(r.BayName))
        r.BayName = fixedName16("No Bay Name");
    if (isBlank(r.LineName))
        r.LineName = fixedName16("No Line Name");
}

// Works on the RecordRead passed by value and hands it back. The header checks come before the
// first write to its state, so a refused second record returns with only the refusal and
// OpenAborted set, while an unusable file leaves by exception.
RecordRead readKrvRecord(std::span<const uint8_t> bytes, RecordRead read, const ReadContext& ctx)
{
    RecordState& state = read.record;
    KrvRecordFile file;
    try {
        file = parseKrvRecordFile(bytes);
    } catch (const common::RuntimeException& ex) {
        common::rethrowFrom(ex, kSource);
    }
    const KrvHeader& h = file.header;
    const KrvExtraHeader& e = file.extra;

    // Values for a record without the second header; they agree with each other, as 1200 samples
    // per second at 60 Hz make 20 per cycle. Firmware then stays 0, which selects the fixed
    // factors below.
    float freq = 60.0f, rate = 1200.0f;
    int16_t spc = 20, rated = 5;
    float firmware = 0;
    if (file.hasExtraHeader) {
        // Code 123 becomes exactly the 1.23f that the tests below compare with, so that version
        // already counts as having its own factors.
        firmware = static_cast<float>(static_cast<double>(h.FirmwareCode) / 100.0);
        rated = e.RatedCurrent;
        rate = e.SampleRate;
        freq = e.PowerFrequency;
        spc = e.SamplesPerCycle;
    }
    // A record that cannot be timed or cut into cycles is no record.
    if (!(rate > 0) || !std::isfinite(1.0f / rate) || !(freq > 0) || spc <= 0)
        throw common::RuntimeException(common::runtimeError(common::err::DivisionByZero, kSource));
    if (firmware >= 1.23f && !e.scaleFactorsUsable)
        throw common::RuntimeException(common::runtimeError(common::err::Overflow, kSource));

    // At this point state still holds the first record's values. The comparison must stay ahead of
    // the assignments below, or the record would be compared with itself. Only the first
    // difference found is reported, and frequencies must match exactly.
    if (read.slot == 1) {
        const char* text = nullptr;
        if (freq != state.SystemFrequency)
            text = "Aborting opening of secondary data file.  The line frequency is different "
                   "from the primary data file.  They must be the same.";
        else if (spc != state.SamplesPerCycle)
            text = "Aborting opening of secondary data file.  The number of samples per cycle is "
                   "different from the primary data file.  They must be the same.";
        else if (rated != state.RatedCurrent && referenceHasRatedCurrent(state))
            text = "Aborting opening of secondary data file.  The oscillographic data files must "
                   "both be from a 1Amp or 5Amp relay.";
        if (text) {
            read.refuse(ReadMessage::Kind::Refusal, text);
            state.OpenAborted = -1;
            return read;
        }
    }

    OscFileRecord& r = state.OscFile.at(static_cast<size_t>(read.slot));
    state.RecordTitleLine = "File: " + r.FileName;
    state.KrvHeaderRecord = h.bytes;
    r.StationName = fixedName16(Cut_At_Control_Char(h.stationField));
    r.BayName = fixedName16(Cut_At_Control_Char(h.bayField));
    r.LineName = fixedName16(Cut_At_Control_Char(h.lineField));
    r.K0Magnitude = h.K0Magnitude;
    r.K0Angle = h.K0Angle;
    r.LineLengthInKm = h.LineLengthInKm;
    r.LineR1PerUnit = h.LineR1PerUnit;
    r.LineX1PerUnit = h.LineX1PerUnit;
    r.FaultTypeCode = h.FaultTypeCode;
    r.FaultDistance = h.FaultDistance;
    r.TargetBits = h.TargetBits;
    r.KrvHeaderLong = h.Longs;
    // Time texts of an earlier record must not stay with this one.
    r.TriggerTimeText.clear();
    r.FirstSampleTimeText.clear();
    state.RelayFirmwareVersion = firmware;
    if (!file.hasExtraHeader)
        Set_Default_IO_Names(state.Settings);

    if (file.hasImages) {
        // Moving the images out leaves the header and the view of the file intact, so file.sample
        // still works in the loop below.
        read.hasSettingsImages = true;
        read.settingsImage = std::move(file.settingsImage);
        read.logicImage = std::move(file.logicImage);
    }

    state.SystemFrequency = freq;
    state.SamplesPerCycle = spc;
    state.SampleRate = rate;
    state.SamplePeriod = 1.0f / rate;
    state.RatedCurrent = rated;

    if (state.RelayFirmwareVersion < 1.23f) {
        state.CurrentScaleFactor = kFixedCurrentFactor;
        state.SmallCurrentScaleFactor = kFixedSmallCurrentFactor;
        state.VoltageScaleFactor = kFixedVoltageFactor;
        state.CountScaleFactor = kFixedCountFactor;
    } else {
        state.VoltageScaleFactor = e.VoltageScaleFactor;
        state.CurrentScaleFactor = e.CurrentScaleFactor;
        state.SmallCurrentScaleFactor = e.SmallCurrentScaleFactor;
        state.CountScaleFactor = e.CountScaleFactor;
        // The ratios and HeaderCodeChar are taken only in this branch; with older firmware the
        // slot keeps the values it came with.
        r.CurrentRatioPrimary = e.CurrentRatioPrimary;
        r.CurrentRatioSecondary = e.CurrentRatioSecondary;
        r.VoltageRatioPrimary = e.VoltageRatioPrimary;
        r.VoltageRatioSecondary = e.VoltageRatioSecondary;
        r.HeaderCodeChar = static_cast<char>(e.HeaderCodeChar);
    }

    fillBlankRecordNames(r);

    float peakI = 0, peakV = 0, peakRef = 0, peakAux = 0;
    if (!Digital_Traces_Initialized(state))
        Init_Digital_Traces(state);
    // The table set-up assumes 20 samples per cycle; a KRV720 record says
    // its own rate in its header, and that is what its cycles are.
    state.SamplesPerCycle = spc;

    const double cf = state.CurrentScaleFactor, vf = state.VoltageScaleFactor;
    const double sf = state.SmallCurrentScaleFactor, nf = state.CountScaleFactor;
    // Samples are numbered from 1, so element 0 of both lists stays 0.
    state.RowCycleNumbers.assign(kRelaySamples, 0.0);
    state.RowSampleNumbers.assign(kRelaySamples, 0);
    // Sample records past the 340th are ignored: a file with 400 gives 340 columns.
    const size_t count = std::min<size_t>(file.sampleRecordCount, krv::kMaxSamples);
    const bool channel3Counts = ctx.ticked[3];
    for (size_t k = 0; k < count; ++k) {
        const KrvSampleRecord s = file.sample(k);
        const int n = static_cast<int>(k) + 1;
        // The stamp comes from the sample just before time zero: TimeZeroSample 61 uses n = 60,
        // the record at index 59. The call needs SampleRate, set above. If no sample read has that
        // number, both time texts stay empty as cleared earlier.
        if (n == r.TimeZeroSample - 1)
            Format_Record_Date_Time(
                state, read.slot,
                KrvTimeStamp{s.Seconds, s.Minutes, s.Hours, s.Day, s.Month, s.Year, s.TickCount});
        state.SampleCount = n;
        sampleAt(state.SampleTimeAxis, n) = Sample_Index_To_Time(state, read.slot, n);
        // With 20 samples per cycle, n = 20 gives floor(19 / 20) + 1 = 1 and n = 21 gives 2.
        state.RowCycleNumbers[static_cast<size_t>(n)] =
            std::floor(static_cast<double>(n - 1) / state.SamplesPerCycle) + 1;
        state.RowSampleNumbers[static_cast<size_t>(n)] = static_cast<int16_t>((n - 1) % 20 + 1);

        Matrix<float>& a = r.AnalogSamples;
        const auto& w = s.SampleWords;
        a.at(0, n) = value(w[7], cf);
        a.at(1, n) = value(w[8], cf);
        a.at(2, n) = value(w[9], cf);
        // The sum and the negative-sequence value are built from rows 0 to 2 of this column, so
        // those must be filled first. Rows 10 and 11 depend on rows 6 to 8 in the same way.
        a.at(4, n) = a.at(0, n) + a.at(1, n) + a.at(2, n);
        a.at(5, n) = single(state.NegSeqCurrent.Compute_Negative_Sequence_Sample(
            a.at(0, n), a.at(1, n), a.at(2, n)));
        a.at(3, n) = value(w[10], cf);
        a.at(6, n) = value(w[4], vf);
        a.at(7, n) = value(w[5], vf);
        a.at(8, n) = value(w[6], vf);
        a.at(10, n) = a.at(6, n) + a.at(7, n) + a.at(8, n);
        a.at(11, n) = single(state.NegSeqVoltage.Compute_Negative_Sequence_Sample(
            a.at(6, n), a.at(7, n), a.at(8, n)));
        for (int c = 0; c < 4; ++c)
            a.at(12 + c, n) = value(w[static_cast<size_t>(c)], sf);
        for (int c = 0; c < 4; ++c)
            a.at(16 + c, n) = value(w[static_cast<size_t>(11 + c)], nf);

        // Words 29 to 36 fill phasor rows 0 to 7 with the current factor, and words 23 to 28 fill
        // rows 8 to 13 with the voltage factor. At the fixed current factor, 1000 counts give
        // 113.89 / 1.41421, about 80.53.
        for (int v = 0; v < 8; ++v)
            r.RelayPhasorSamples.at(v, n) = single(
                static_cast<double>(w[static_cast<size_t>(29 + v)]) * cf / krv::kPhasorDivisor);
        for (int v = 0; v < 6; ++v)
            r.RelayPhasorSamples.at(8 + v, n) = single(
                static_cast<double>(w[static_cast<size_t>(23 + v)]) * vf / krv::kPhasorDivisor);

        // The peaks are declared outside the loop, so they run over the whole record; the slot's
        // copies are refreshed at each sample.
        keepRelayPeaks([&](int c) { return a.at(c, n); }, channel3Counts, peakI, peakV);
        for (int c = 12; c <= 15; ++c)
            keepLarger(peakRef, a.at(c, n));
        for (int c = 16; c <= 19; ++c)
            keepLarger(peakAux, a.at(c, n));
        r.PeakCurrent = peakI;
        r.PeakVoltage = peakV;
        r.PeakRefValue = peakRef;
        r.PeakAuxValue = peakAux;

        // The word number is both the row in DigitalWords and the index of its entry in
        // DigitalTraces, so the two must keep the same order.
        for (int word = 0; word <= 16; ++word) {
            const int16_t bits = s.DigitalWords[static_cast<size_t>(word)];
            r.DigitalWords.at(word, n) = bits;
            Mark_Active_Digital_Bits(state, bits,
                                     state.DigitalTraces.at(static_cast<size_t>(word)));
        }
    }
    read.scrollMaximum = state.SampleCount;
    return read;
}

} // namespace quelvor::record
