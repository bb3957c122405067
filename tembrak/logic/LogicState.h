#pragma once
// Tembrak32's program-wide logic values: the one logic record, the relay model
// and version it belongs to, its dimensions, the selection, the changed flag,
// the signal and category tables and the KRV710 header and database list.
// One instance lives for the whole run, owned by the program's session
// (tembrak::session::TembrakSession). A file read fills a copy and replaces
// the whole state only when the read succeeded.
// Flags hold -1 for True and 0 for False.

#include "tembrak/logic/Krv710DatabaseEntry.h"
#include "tembrak/logic/Krv710LogicHeader.h"
#include "tembrak/logic/LogicCategory.h"
#include "tembrak/logic/LogicSignalInfo.h"
#include "tembrak/logic/PlcLogicData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tembrak::logic {

namespace plcmodel {
inline constexpr int16_t Krv720 = 1; // .pl file
inline constexpr int16_t Krv710 = 2; // .ckv file
} // namespace plcmodel

// The values the flags hold.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

// Versions below this one (compared in single precision) are the 1.00 forms.
inline constexpr float kVersion230 = 2.3f;

struct LogicState
{
    PlcLogicData LogicData;

    int16_t PlcModel = plcmodel::Krv720;
    float PlcVersion = kVersion230;
    int16_t NumberOfGroups = kMaxGroups;
    int32_t SignalCount = 256;
    int16_t FalseSignalCode = 255;
    int16_t FirstRelayOutput = 2;
    int16_t LastRelayOutput = 13;
    int16_t RelayOutputWords = 0; // KRV710 only

    int16_t CurrentGroup = 1;
    int16_t CurrentUnit = 1;
    int16_t CurrentInput = 1;
    int16_t LogicChanged = 0;

    std::string HomeDir;
    std::string LogicFilePath;
    std::string LogicFileName;

    // Signal table: positions 0 to SignalInfoCount (SignalInfo.size() is
    // SignalInfoCount + 1).
    std::vector<LogicSignalInfo> SignalInfo;
    int32_t SignalInfoCount = -1;
    std::array<std::string, 257> SignalLabels; // KRV720 labels by position

    // Category table: entries 0 to CategoryCount (the last one the end entry
    // or blank).
    std::vector<LogicCategory> Categories;
    int32_t CategoryCount = 0;
    int16_t ActiveCategory = 0;

    Krv710LogicHeader Krv710Header;
    std::vector<Krv710DatabaseEntry> Krv710Databases;
    double Krv710SelectedVersion = 0;
    int16_t Krv710SelectedVersionId = 0;
    int16_t Krv710SelectedOptionIndex = 0;
};

} // namespace tembrak::logic
