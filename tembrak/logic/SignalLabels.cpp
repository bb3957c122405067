#include "tembrak/logic/SignalLabels.h"

#include <algorithm>
#include <iterator>

namespace tembrak::logic {

namespace {

// Code, label, category below 2.30 and from 2.30 on.
struct SignalRow
{
    int32_t code;
    const char* label;
    int16_t categoryBefore;
    int16_t categoryFrom;
};

constexpr SignalRow kSignals[] = {
    {0, "NO CONNECT", -1, -1},
    {1, "TRUE", 0, 0},
    {2, "Z1GT", 1, 1},
    {3, "Z1PT", 1, 1},
    {4, "Z1TRIP", 1, 1},
    {5, "ZONE 2 TRIP", 2, 2},
    {6, "ZONE 3 TRIP", 3, 3},
    {7, "PFGT", 4, 4},
    {8, "PFPT", 4, 4},
    {9, "PFT", 4, 4},
    {10, "FWP PILOT TRIP", 4, -1},
    {11, "PRGT", 5, 5},
    {12, "PRPT", 5, 5},
    {13, "PRT", 5, 5},
    {14, "RVP PILOT TRIP", 5, -1},
    {15, "BLINDERS INNER SUPERVISED", 6, 6},
    {16, "BLINDERS OUTER SUPERVISED", 6, 25}, // "OUTER BLINDER" from 2.30
    {17, "OSB", 6, -1},
    {18, "HS TRIP", 7, 7},
    {19, "HS 50N", 7, 7},
    {20, "HS 50P", 7, 7},
    {21, "HS 50Q", 7, 7},
    {22, "50M SUPV PHASE", 8, 8},
    {23, "50M SUPV 3PH", 8, 8},
    {24, "50NM SUPV", 8, 8},
    {25, "50QM SUPV", 8, 8},
    {26, "MEDIUM SET GROUND TRIP", 8, -1},
    {27, "MEDIUM SET NEGATIVE SEQUENCE TRIP", 8, -1},
    {28, "50NL SUPV", 9, -1},
    {29, "50QL SUPV", 9, -1},
    {30, "50 POL", 9, -1},
    {31, "CURRENT LOW SET", 9, -1},
    {32, "LOSS OF CURRENT ALARM", 9, -1},
    {33, "51P TRIP", 10, 10},
    {34, "51Q TRIP", 10, 10},
    {35, "51N TRIP", 10, 10},
    {36, "STUB BUS", 11, -1},
    {37, "CLOSE INTO FAULT TRIP", 11, -1},
    {38, "UNDERVOLTAGE", 12, 12},
    {39, "3 PHASE UNDERVOLTAGE", 12, 12},
    {40, "59N OVERVOLTAGE", 12, 12},
    {41, "HS LOP BLOCK SET", 12, -1},
    {42, "FORWARD 3 PHASE", 13, 13},
    {43, "FORWARD GF", 13, 13},
    {44, "REVERSE 3 PH", 13, 13},
    {45, "REVERSE GF", 13, 13},
    {46, "PILOT TRIP COMBINED", 14, 14},
    {47, "PILOT CHANNEL START", 14, 14},
    {48, "PILOT CHANNEL STOP", 14, -1},
    {49, "CHANNEL RECEIVE", 14, -1},
    {50, "ECHO KEY", 14, -1},
    {51, "WEAKFEED KEY", 14, -1},
    {52, "FAULT INCEPTION DETECTOR", 15, -1},
    {53, "FAULT INCEPTION DETECTOR I", 15, -1},
    {54, "FAULT INCEPTION DETECTOR V", 15, -1},
    {55, "AG", 16, -1},
    {56, "BG", 16, -1},
    {57, "CG", 16, -1},
    {58, "SLG FAULT", 16, 24},
    {59, "AG FAULT", 17, 17},
    {60, "BG FAULT", 17, 17},
    {61, "CG FAULT", 17, 17},
    {62, "AB FAULT", 17, 17},
    {63, "BC FAULT", 17, 17},
    {64, "CA FAULT", 17, 17},
    {65, "ABG FAULT", 17, 17},
    {66, "BCG FAULT", 17, 17},
    {67, "CAG FAULT", 17, 17},
    {68, "3-PHASE FAULT", 17, 17},
    {69, "DSP TRIP", 18, -1},
    {70, "SINGLE POLE TRIP PH A", 18, -1},
    {71, "SINGLE POLE TRIP PH B", 18, -1},
    {72, "SINGLE POLE TRIP PH C", 18, -1},
    {73, "TRIP 3 POLE", 18, -1},
    {74, "BREAKER FAILURE INITIATE", 19, 19},
    {75, "BREAKER FAILURE RETRIP", 19, 19},
    {76, "BREAKER FAILURE TRIP", 19, 23},
    {77, "HSRI", 20, 20},
    {78, "TDRI", 20, 20},
    {79, "RECL BLOCK", 20, 20},
    {80, "SINGLE POLE RECLOSE INITIATE", 20, -1},
    {81, "BKR FAIL RB", 20, -1},
    {82, "SINGLE POLE TRIP PHASE A", 21, 21},
    {83, "SINGLE POLE TRIP PHASE B", 21, 21},
    {84, "SINGLE POLE TRIP PHASE C", 21, 21},
    {85, "INP1", 22, 22},
    {86, "INP2", 22, 22},
    {87, "INP3", 22, 22},
    {88, "INP4", 22, 22},
    {89, "INP5", 22, 22},
    {90, "INP6", 22, 22},
    {91, "INP7", 22, 22},
    {92, "INP8", 22, 22},
    {93, "INP9", 22, 22},
    {94, "INP10", 22, -1},
    {95, "INP11", 22, -1},
    {96, "INP12", 22, -1},
    {97, "59P OVERVOLTAGE 1", -1, 12},
    {98, "59P OVERVOLTAGE 2", -1, 12},
    {99, "NETWORK 52 CLOSE", -1, 23},
    {100, "BREAKER OPEN", -1, 23},
    {101, "2 PHG FAULT", -1, 24},
    {102, "3P TRIP SEAL", -1, 18},
    {103, "SP TRIP SEAL", -1, 18},
    {255, "FALSE", 0, 0},
    {-1, "END", -1, -1},
};

constexpr int32_t kKrv720SignalInfoCount = 140;

} // namespace

void Init_Logic_Signal_Labels(LogicState& state)
{
    const bool before230 = state.PlcVersion < kVersion230;
    state.SignalCount = 256;
    state.SignalInfoCount = kKrv720SignalInfoCount;
    state.SignalInfo.assign(static_cast<std::size_t>(kKrv720SignalInfoCount) + 1,
                            LogicSignalInfo{});
    state.SignalLabels.fill(std::string());
    for (std::size_t p = 0; p < std::size(kSignals); ++p) {
        const SignalRow& row = kSignals[p];
        LogicSignalInfo& e = state.SignalInfo[p];
        e.Code = row.code;
        e.Label = row.code == 16 && !before230 ? "OUTER BLINDER" : row.label;
        e.ButtonCaption = e.Label;
        state.SignalLabels[p] = e.Label;
        e.Category = before230 ? row.categoryBefore : row.categoryFrom;
        e.Enabled = kTrue;
        e.Visible = e.Category == -1 ? kFalse : kTrue;
        // The entries that depart from the rule.
        if (row.code == 0) {
            e.Visible = kTrue;
        } else if (row.code == 13 && before230) {
            e.Enabled = kFalse;
            e.Visible = kFalse;
        } else if (row.code == 30) {
            e.Enabled = kFalse;
            e.Visible = before230 ? kTrue : kFalse;
        } else if (row.code == -1) {
            e.Enabled = kFalse;
            e.Visible = kFalse;
        }
    }
    state.FalseSignalCode = 255;
}

int32_t Get_Inverse_Signal_Code(const LogicState& state, int32_t code)
{
    return static_cast<int32_t>(static_cast<uint32_t>(state.SignalCount) -
                                static_cast<uint32_t>(code));
}

bool isNegatedSignalCode(const LogicState& state, int32_t code)
{
    return code != state.FalseSignalCode && code >= state.SignalCount / 2;
}

std::string Get_Signal_Label(const LogicState& state, int16_t code)
{
    const int32_t wanted =
        isNegatedSignalCode(state, code) ? Get_Inverse_Signal_Code(state, code) : code;
    const std::size_t last =
        std::min(state.SignalInfo.size(), static_cast<std::size_t>(state.SignalInfoCount + 1));
    for (std::size_t p = 0; p < last && state.SignalInfoCount >= 0; ++p)
        if (state.SignalInfo[p].Code == wanted)
            return state.SignalInfo[p].Label;
    return {};
}

} // namespace tembrak::logic
