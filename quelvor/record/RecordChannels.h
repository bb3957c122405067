#pragma once
// What describes one record beside its samples: its analog channels' names
// and units, its digital channel table, its relay's values and the layout of
// its file. The readers fill these as the program-wide values of the record
// being read (RecordState derives from this); the commit keeps a copy in the
// record's slot (OscFileRecord::Channels), so that a record opened beside
// another of other channels, units or digital channels keeps its own: what
// shows, exports or prints one record reads that copy.

#include "quelvor/record/ComtradeConfig.h"
#include "quelvor/record/DigitalTraceGroup.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvor::record {

struct RecordChannels
{
    float RelayFirmwareVersion = 0;
    std::string PhaseRotation = "ABC";
    int16_t RatedCurrent = 0;
    std::string RecordDateText;
    std::string RecordTimeText;
    std::array<std::string, 21> AnalogChannelNames; // "Ia " ...
    std::array<std::string, 21> AnalogChannelUnits; // "A" or "V"
    std::array<std::string, 21> RelayChannelUnits;
    std::vector<DigitalTraceGroup> DigitalTraces; // one group per digital word
    int16_t DigitalWordCount = 0;
    // Status columns of the KRV560/562/566 record (its channels).
    int16_t DigitalNameOffset = 0;
    int16_t NoDigitalDataFound = 0;
    int16_t IsComtradeRecord = 0;
    double VoltageScaleFactor = 0;
    double CurrentScaleFactor = 0;
    double SmallCurrentScaleFactor = 0;
    double CountScaleFactor = 0;

    // The KRV header as read, in file byte order (written back by the export).
    std::array<uint8_t, 128> KrvHeaderRecord{};
    std::string RecordTitleLine;
    std::vector<double> RowCycleNumbers;   // per sample: its power cycle, from 1
    std::vector<int16_t> RowSampleNumbers; // per sample: its place in the cycle, 1..20

    // The COMTRADE configuration: its channel lines (entry 0 not used) and
    // the normal state of each digital channel (-1 for state 1).
    ComtradeConfig Comtrade;
    std::vector<ComtradeAnalogChannel> ComtradeAnalogChannels;
    std::vector<int16_t> ComtradeNormalState;
};

} // namespace quelvor::record
