/*
 * Builds a RecordState in memory, so that tests need no record file on disk. Only the first
 * OscFile slot is filled; a test that wants a second record sets up the other itself. The state is
 * returned by value, and changes in one test do not reach another.
 */
#pragma once
// A small open-record table for the export tests, made by hand: a KRV720
// relay record of a few samples with the fixed converter factors, its 21
// channel names and units, in-use digital bits and time stamps. Tests change
// what they need before exporting.

#include "quelvor/record/RecordState.h"

#include <string>

namespace testsupport {

inline quelvor::record::RecordState exportTestRecord(int samples = 4)
{
    using namespace quelvor::record;
    RecordState s;
    // Keep the trailing blank: PrintedPagesTest picks the channel names out of a page's texts by
    // it.
    static const char* const kNames[21] = {"Ia ",   "Ib ",   "Ic ",   "Ip ",   "3Io ",  "3I2a ",
                                           "Va ",   "Vb ",   "Vc ",   "Vs ",   "3Vo ",  "3V2a ",
                                           "Ref0 ", "Ref1 ", "Ref2 ", "Ref3 ", "Aux0 ", "Aux1 ",
                                           "Aux2 ", "Aux3 ", "Ch20 "};
    for (size_t c = 0; c < 21; ++c) {
        s.AnalogChannelNames[c] = kNames[c];
        s.AnalogChannelUnits[c] = c < 6 ? "A" : "V";
        s.RelayChannelUnits[c] = c < 6 ? "A" : "V";
    }
    s.FileIsOpen = -1;
    s.SampleCount = samples;
    s.SampleRate = 1200;
    s.SamplePeriod = 1.0f / 1200;
    s.SystemFrequency = 60;
    s.SamplesPerCycle = 20;
    s.RatedCurrent = 5;
    s.DigitalWordCount = 16;
    s.CurrentScaleFactor = 933.0 * 2.5 / 2048.0 / 10.0; // 0.1138916015625
    // One eighth of the current factor, about 0.01424 per count.
    s.SmallCurrentScaleFactor = s.CurrentScaleFactor / 8;
    s.VoltageScaleFactor = 100.64 * 2.5 / 2048.0;
    s.CountScaleFactor = 2.5 / 2048.0;
    s.CurrentUnit = " A";
    s.VoltageUnit = " V";
    s.DigitalTraces.assign(kDigitalWords, DigitalTraceGroup{});
    for (size_t g = 0; g < kDigitalWords; ++g)
        for (size_t b = 0; b < 16; ++b)
            s.DigitalTraces[g].Bits[b].BitName = "G" + std::to_string(g) + "B" + std::to_string(b);
    s.DefaultTimeZeroSample = 40;
    OscFileRecord& r = s.OscFile[0];
    r.FileType = "KRV";
    r.FileName = "FAULT.KRV";
    r.StationName = "North Station   ";
    r.CurrentRatioPrimary = 600;
    r.CurrentRatioSecondary = 5;
    r.VoltageRatioPrimary = 1000;
    r.VoltageRatioSecondary = 1;
    r.HeaderCodeChar = 'A';
    // Stays 40 whatever the sample count, so with the default 4 samples it lies beyond the
    // record's end.
    r.TimeZeroSample = 40;
    r.TriggerTimeText = "05/06/2003 10:20:30.25000";
    // 32.5 ms before the trigger: sample 40 is 39 periods after sample 1, and 39 / 1200 s = 0.0325
    // s.
    r.FirstSampleTimeText = "05/06/2003 10:20:30.21750";
    // Samples are numbered from 1, hence the extra column; without it the last sample would have
    // no place.
    r.AnalogSamples.resize(kAnalogChannels, samples + 1);
    r.RelayPhasorSamples.resize(kRelayPhasorValues, samples + 1);
    r.DigitalWords.resize(kDigitalWords, samples + 1);
    s.RowCycleNumbers.assign(kRelaySamples, 0.0);
    s.RowSampleNumbers.assign(kRelaySamples, 0);
    return s;
}

} // namespace testsupport
