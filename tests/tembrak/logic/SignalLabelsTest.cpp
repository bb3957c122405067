#include "tembrak/logic/SignalLabels.h"

#include <gtest/gtest.h>

using namespace tembrak::logic;

namespace {
LogicState tableFor(float version)
{
    LogicState s;
    s.PlcVersion = version;
    Init_Logic_Signal_Labels(s);
    return s;
}
} // namespace

TEST(SignalLabels, LabelsOfPlainAndNegatedCodes)
{
    const LogicState s = tableFor(2.3f);
    const std::pair<int16_t, const char*> cases[] = {
        {0, "NO CONNECT"},
        {1, "TRUE"},
        {255, "FALSE"},
        {254, "Z1GT"},
        {153, "SP TRIP SEAL"},
        {2, "Z1GT"},
        {103, "SP TRIP SEAL"},
        {128, ""},
        {104, ""},
        {127, ""},
        {129, ""},
        {152, ""},
        {-1, "END"}, // the scan does not stop at the end entry
    };
    for (const auto& [code, label] : cases)
        EXPECT_EQ(Get_Signal_Label(s, code), label) << code;
}

TEST(SignalLabels, Code16AndItsNegationFollowTheVersion)
{
    const std::pair<float, const char*> cases[] = {{1.0f, "BLINDERS OUTER SUPERVISED"},
                                                   {2.29f, "BLINDERS OUTER SUPERVISED"},
                                                   {2.3f, "OUTER BLINDER"},
                                                   {2.31f, "OUTER BLINDER"}};
    for (const auto& [version, label] : cases) {
        const LogicState s = tableFor(version);
        EXPECT_EQ(Get_Signal_Label(s, 16), label) << version;
        EXPECT_EQ(Get_Signal_Label(s, 240), label) << version;
        EXPECT_EQ(s.SignalInfo[16].ButtonCaption, label);
        EXPECT_EQ(s.SignalLabels[16], label);
    }
}

TEST(SignalLabels, TableShapeAndFlagsByVersion)
{
    const LogicState old = tableFor(1.0f);
    const LogicState now = tableFor(2.3f);
    for (const LogicState* s : {&old, &now}) {
        EXPECT_EQ(s->SignalCount, 256);
        EXPECT_EQ(s->SignalInfoCount, 140);
        ASSERT_EQ(s->SignalInfo.size(), 141u);
        EXPECT_EQ(s->FalseSignalCode, 255);
        EXPECT_EQ(s->SignalInfo[104].Code, 255);
        EXPECT_EQ(s->SignalInfo[105], (LogicSignalInfo{-1, -1, "END", "END", 0, 0}));
        EXPECT_EQ(s->SignalInfo[120], LogicSignalInfo{});
        EXPECT_EQ(s->SignalInfo[0], (LogicSignalInfo{-1, 0, "NO CONNECT", "NO CONNECT", -1, -1}));
    }
    // Departures from the flags rule, and codes that change category.
    EXPECT_EQ(old.SignalInfo[13].Visible, 0);
    EXPECT_EQ(old.SignalInfo[13].Enabled, 0);
    EXPECT_EQ(now.SignalInfo[13].Visible, -1);
    EXPECT_EQ(old.SignalInfo[30].Enabled, 0);
    EXPECT_EQ(old.SignalInfo[30].Visible, -1);
    EXPECT_EQ(now.SignalInfo[30].Visible, 0);
    EXPECT_EQ(old.SignalInfo[97].Category, -1);
    EXPECT_EQ(old.SignalInfo[97].Visible, 0);
    EXPECT_EQ(old.SignalInfo[97].Enabled, -1);
    EXPECT_EQ(Get_Signal_Label(old, 97), "59P OVERVOLTAGE 1");
    EXPECT_EQ(now.SignalInfo[97].Category, 12);
    EXPECT_EQ(now.SignalInfo[76].Category, 23);
    EXPECT_EQ(old.SignalInfo[76].Category, 19);
}

TEST(SignalLabels, RebuildReplacesAKrv710TableAndIsRepeatable)
{
    LogicState s;
    s.SignalCount = 512;
    s.FalseSignalCode = 511;
    s.SignalInfoCount = 300;
    s.SignalInfo.assign(301, LogicSignalInfo{3, 7, "KRV710", "KRV710", -1, -1});
    s.PlcVersion = 2.3f;
    Init_Logic_Signal_Labels(s);
    const LogicState once = s;
    Init_Logic_Signal_Labels(s);
    EXPECT_EQ(s.SignalInfo, once.SignalInfo);
    EXPECT_EQ(s.SignalCount, 256);
    EXPECT_EQ(s.SignalInfoCount, 140);
    EXPECT_EQ(s.FalseSignalCode, 255);
    EXPECT_EQ(s.SignalInfo.size(), 141u);
    EXPECT_EQ(Get_Signal_Label(s, 7), "PFGT");
}

TEST(SignalLabels, InverseIsSignalCountMinusCode)
{
    const LogicState s = tableFor(2.3f);
    const std::pair<int32_t, int32_t> cases[] = {{1, 255}, {255, 1}, {2, 254}, {128, 128}};
    for (const auto& [code, inverse] : cases)
        EXPECT_EQ(Get_Inverse_Signal_Code(s, code), inverse) << code;
    EXPECT_FALSE(isNegatedSignalCode(s, 255));
    EXPECT_FALSE(isNegatedSignalCode(s, 127));
    EXPECT_TRUE(isNegatedSignalCode(s, 128));

    LogicState krv710 = s;
    krv710.SignalCount = 1000;
    EXPECT_EQ(Get_Inverse_Signal_Code(krv710, 3), 997);
    // Hostile codes wrap instead of overflowing.
    krv710.SignalCount = -2147483647 - 1;
    EXPECT_EQ(Get_Inverse_Signal_Code(krv710, 1), 2147483647);
}
