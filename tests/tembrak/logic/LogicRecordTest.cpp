#include "tembrak/logic/LogicRecord.h"

#include <gtest/gtest.h>

using namespace tembrak::logic;

namespace {
LogicState filledState()
{
    LogicState s;
    for (int g = 1; g <= kMaxGroups; ++g) {
        s.LogicData.group(g).input(5, 3) = 7;
        s.LogicData.group(g).timer(2, 6) = 600000;
        s.LogicData.group(g).outputMap(8, 8) = 1;
    }
    s.LogicData.HeaderValue = 1234;
    setFieldText(s.LogicData.Text1, "carried");
    return s;
}
} // namespace

TEST(ClearLogicData, EmptiesOnlyTheLogicsGroupsAndKeepsCarriedFields)
{
    LogicState s = filledState();
    s.NumberOfGroups = 6;
    s.LogicChanged = -1;
    Clear_Logic_Data(s);
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(s.LogicData.group(g), PlcLogicGroup{}) << g;
    for (int g = 7; g <= 8; ++g) {
        EXPECT_EQ(s.LogicData.group(g).input(5, 3), 7);
        EXPECT_EQ(s.LogicData.group(g).timer(2, 6), 600000);
        EXPECT_EQ(s.LogicData.group(g).outputMap(8, 8), 1);
    }
    EXPECT_EQ(fieldText(s.LogicData.Magic), "plcd");
    EXPECT_EQ(s.LogicData.HeaderValue, 1234);
    EXPECT_EQ(fieldText(s.LogicData.Text1).substr(0, 7), "carried");
    EXPECT_EQ(s.LogicChanged, -1);
}

TEST(ClearLogicData, VersionTextIsTheVersionWithTwoDecimalsPaddedToSix)
{
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.00  "}, {2.3f, "2.30  "}, {2.31f, "2.31  "}, {12.5f, "12.50 "}};
    for (const auto& [version, text] : cases) {
        LogicState s;
        s.PlcVersion = version;
        Clear_Logic_Data(s);
        EXPECT_EQ(fieldText(s.LogicData.VersionText), text) << version;
    }
}

TEST(LogicNumbering, UnitsMapToOutputSlotsWithLatchesSharingOne)
{
    const int slots[] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 0};
    for (int u = 0; u <= 11; ++u)
        EXPECT_EQ(outputSlotOfUnit(u), slots[u]) << u;
    EXPECT_TRUE(isTimerUnit(6));
    EXPECT_FALSE(isTimerUnit(7));
}

TEST(LogicNumbering, RelayOutputBitsOfBothModels)
{
    LogicState krv720;
    const std::pair<int, int32_t> bits720[] = {{2, 65536}, {3, 32768}, {9, 512}, {13, 32}};
    for (const auto& [relay, bit] : bits720) {
        EXPECT_EQ(relayOutputWord(krv720, relay), 1);
        EXPECT_EQ(relayOutputBit(krv720, relay), bit) << relay;
    }

    LogicState krv710;
    krv710.PlcModel = plcmodel::Krv710;
    krv710.FirstRelayOutput = 1;
    krv710.LastRelayOutput = 20;
    struct Case
    {
        int relay, word;
        int32_t bit;
    };
    const Case cases[] = {{1, 1, 32768}, {16, 1, 1}, {17, 2, 32768}, {20, 2, 4096}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(relayOutputWord(krv710, c.relay), c.word) << c.relay;
        EXPECT_EQ(relayOutputBit(krv710, c.relay), c.bit) << c.relay;
    }
}

TEST(LogicNumbering, RecordRefusesNumbersOutsideIt)
{
    PlcLogicGroup g;
    EXPECT_THROW(g.input(17, 1), std::out_of_range);
    EXPECT_THROW(g.input(1, 0), std::out_of_range);
    EXPECT_THROW(g.timer(1, 7), std::out_of_range);
    EXPECT_THROW(g.outputMap(9, 1), std::out_of_range);
    PlcLogicData d;
    EXPECT_THROW(d.group(9), std::out_of_range);
}
