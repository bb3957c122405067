#include "CheckingFixture.h"

#include "common/FileIo.h"
#include "common/ProgramFolder.h"
#include "dandrix/checking/HelpTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace dandrix::checking {
namespace {

using model::Setting;

std::span<const uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Help : test::Checking
{
    HelpTextTable table;
    CommentTables comments;
    HelpTexts help{model(), table, comments};

    Help() { help.Load_Help_Texts(); }
    const std::string& text(Setting s) { return table.text(1, index(s), 1); }
};

TEST(HelpTexts, LiteralTexts)
{
    Help t;
    const struct
    {
        Setting setting;
        const char* text;
    } cases[] = {
        {Setting::ACTIVE_GROUP, "This setting selects which group (1 - 8) will be activated, for "
                                "use by the relay system, when the system is started."},
        {Setting::Z1_LINE_ANG, "Zone-1 Line Angle\r\nThis is the angle of the positive sequence "
                               "impedance of the protected circuit.  The value is specified in "
                               "degrees."},
        {Setting::BF_LONG_TIMER,
         "Breaker Failure Long Timer\r\nThis is the default breaker failure "
         "time for all faults.  The units for the value entered are "
         "seconds."},
        {Setting::RC1_DEAD_TM, "Reclose 1 Dead Time\r\nThis is the time that the circuit is "
                               "deenergized to assure that the arc associated with a temporary "
                               "fault is completely deionized.  The units for the value entered "
                               "are seconds."},
        {Setting::RC3_DEAD_TM, "Reclose 3 Dead Time\r\nThis is the time that the circuit is "
                               "deenergized to assure that the arc associated with a temporary "
                               "fault is completely deionized.  The units for the value entered "
                               "are seconds."},
        {Setting::HS_TRIP, "HS_TRIP\r\nHighset overcurrent trip (DSP)"},
        {Setting::XDFR, "XDFR\r\nExternal initiation of a DFR record.  This binary input signal, "
                        "when asserted by voltage input, will capture a digital fault record."},
        {Setting::TRIP_BLOCK,
         "TRIP_BLOCK\r\nWhen the TRIP BLOCK is asserted,  When it is mapped to a physical input "
         "and the physical input is asserted, the HS LOP BLOCK ALL is asserted.The state of TRIP "
         "BLOCK will unconditionally set the HS LOP BLOCK ALL.It will override the state of the "
         "other inputs."},
        {Setting::BINARY_INPUT_INV,
         "This Setting is to allow the user to invert the Physical Input signal."},
        {Setting::DNP_Mode_Param_6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.text(c.setting), c.text) << static_cast<int>(c.setting);
    EXPECT_TRUE(t.text(Setting::STATION_NAME)
                    .starts_with("The name of the substation where the relay is applied.  This "
                                 "insures a positive identification"));
    for (Setting s : {Setting::STATION_NAME, Setting::BAY_NAME, Setting::LINE_NAME})
        EXPECT_TRUE(t.text(s).ends_with("The name may consist of up to 14 characters.  "));
    EXPECT_NE(t.text(Setting::DNP_Device_Address).find("\"network\" address of the KRV 720"),
              std::string::npos);
    EXPECT_NE(t.text(Setting::DNP_Transmit_Delay).find("\"collision\""), std::string::npos);
    EXPECT_EQ(t.text(Setting::REAR_PARITY), t.text(Setting::FRNT_PARITY));
}

TEST(HelpTexts, EveryShownSettingHasItsOwnText)
{
    Help t;
    const auto& s = t.slot();
    std::set<std::string> distinct;
    for (int i = 0; i <= s.slotCount; ++i) {
        const std::string& name = s.table[static_cast<std::size_t>(i)].name;
        if (name.starts_with("DNP Mode Param"))
            continue;
        const std::string& text = t.table.text(1, i, 1);
        EXPECT_FALSE(text.empty()) << name;
        distinct.insert(text);
    }
    EXPECT_GT(distinct.size(), 300u);
    // Reclose programs carry one prefix each.
    EXPECT_TRUE(t.text(Setting::RC2_RI_TYPE).starts_with("Reclose 2 Reclose Initiate Type\r\n"));
    EXPECT_NE(t.text(Setting::RC2_RI_TYPE).find("Reclose 2 sequence"), std::string::npos);
    EXPECT_TRUE(t.text(Setting::RC4_BLOCK).starts_with("Reclose 4 Block\r\n"));
    EXPECT_EQ(t.text(Setting::RC4_BLOCK).find("Reclose 1"), std::string::npos);
    EXPECT_TRUE(t.text(Setting::_85CO).starts_with("85C0\r\n"));
    EXPECT_TRUE(t.text(Setting::HS_LOP_BLOCK_SET).starts_with("LOSS_OF_POTENTIAL_BLOCK_DIST\r\n"));
}

// Quelvor32 computes ground faults with Z0 = (1 + K0) Z1 and takes the
// relay's Z1_K0_MAG as that K0: every zone's help states the same
// convention, so a K0 set by the help is the one the analysis assumes.
TEST(HelpTexts, EveryZoneStatesTheK0TheFaultAnalysisUses)
{
    Help t;
    for (const Setting s : {Setting::Z1_K0_MAG, Setting::Z2_K0_MAG, Setting::Z3_K0_MAG,
                            Setting::FWP_K0_MAG, Setting::RVP_K0_MAG}) {
        const std::string& text = t.text(s);
        EXPECT_NE(text.find("K0 = (Z0 - Z1) / Z1 "), std::string::npos) << text;
        EXPECT_EQ(text.find("3Z1"), std::string::npos) << text;
    }
}

TEST(HelpTexts, VersionRows)
{
    for (float version : {1.26f, 1.27f, 1.28f}) {
        test::Checking c;
        c.built->build(version, false);
        HelpTextTable table;
        CommentTables comments;
        HelpTexts help(c.model(), table, comments);
        for (auto& row : table.HelpTexts[0])
            row[0] = "before";
        help.Load_Help_Texts();
        const int16_t trip = c.index(Setting::TRIP_BLOCK);
        const int16_t inv = c.index(Setting::BINARY_INPUT_INV);
        if (trip != model::kSpareIndex) {
            EXPECT_EQ(table.text(1, trip, 1).starts_with("TRIP_BLOCK"), version >= 1.27f)
                << version;
        }
        if (inv != model::kSpareIndex) {
            EXPECT_EQ(table.text(1, inv, 1).starts_with("This Setting"), version >= 1.28f)
                << version;
        }
    }
}

// The two slots may hold files of different settings versions: each keeps
// the texts of its own table, whichever was built last.
TEST(HelpTexts, EachSlotKeepsTheTextsOfItsOwnVersion)
{
    const std::pair<Setting, std::string> titles[] = {
        {Setting::Z1_K0_MAG, "Zone-1 Zero Sequence Compensation Magnitude\r\n"},
        {Setting::RECLOSING, "Reclosing\r\n"},
    };
    for (const auto& [first, second] : {std::pair{1.28f, 2.31f}, std::pair{2.31f, 1.28f}}) {
        model::test::BuiltModel m;
        HelpTextTable table;
        CommentTables comments;
        HelpTexts help(m.model, table, comments);
        m.model.loadHelpTexts = [&help] { help.Load_Help_Texts(); };
        m.build(first, false, 1);
        m.build(second, false, 2);
        ASSERT_NE(m.model.slot(1).indexOf(Setting::Z1_K0_MAG),
                  m.model.slot(2).indexOf(Setting::Z1_K0_MAG));
        for (int slot : {1, 2})
            for (const auto& [setting, title] : titles)
                EXPECT_TRUE(
                    table.text(slot, m.model.slot(slot).indexOf(setting), 1).starts_with(title))
                    << first << " " << second << " slot " << slot << " " << title;
    }
}

TEST(HelpTexts, RowsAndModelsOutsideTheTableReadEmpty)
{
    Help t;
    EXPECT_EQ(t.table.text(1, 0, 3), "");
    EXPECT_EQ(t.table.text(1, 381, 1), "");
    EXPECT_EQ(t.table.text(1, -1, 1), "");
    EXPECT_EQ(t.table.text(0, 0, 1), "");
    EXPECT_EQ(t.table.text(3, 0, 1), "");
}

TEST(HelpInfoFile, RecordsForKrv710Numbers)
{
    Help t;
    auto& s = t.slot();
    s.table[4].number = 501;
    s.table[9].number = 502;
    t.model().ParameterCount = 20;
    t.table.HelpTexts[0][30][1] = "untouched";
    t.help.parseHelpInfo(bytesOf("x,y,999\r\nskipped line\r\n****\r\n"
                                 "\r\n"
                                 "a,b,501\r\nfirst\r\nsecond\r\n****\r\n"
                                 "a,b\r\nbad header\r\n****\r\n"
                                 "a,b,abc\r\nnot a number\r\n****\r\n"
                                 "a,b,502\r\nold\r\n****\r\n"
                                 "a,b,502\r\nnew\r\nto the end"));
    EXPECT_EQ(t.table.HelpTexts[0][4][1], "first\r\nsecond\r\n");
    EXPECT_EQ(t.table.HelpTexts[0][9][1], "new\r\nto the end\r\n");
    EXPECT_EQ(t.table.HelpTexts[0][30][1], "untouched");
    EXPECT_FALSE(t.table.HelpTexts[0][4][0].empty()) << "column 0 is left alone";
}

TEST(HelpInfoFile, MissingFileAndTheCommentsFolder)
{
    const auto dir = test::testFolder("dandrix_help");
    std::filesystem::create_directories(dir);
    common::setProgramFolder(dir.string());
    Help t;
    t.help.Load_Help_Info_File();
    EXPECT_EQ(t.table.HelpTexts[0][0][1], "NO Help Found");
    EXPECT_EQ(t.table.HelpTexts[0][380][1], "NO Help Found");
    EXPECT_EQ(t.comments.CommentsInSettingsFolder, 0);

    t.slot().table[2].number = 77;
    t.model().ParameterCount = 5;
    common::writeFileAtomically((dir / "helpinfo.txt").string(), "p,q,77\r\nHelp 77\r\n****\r\n");
    t.help.Load_Help_Info_File();
    EXPECT_EQ(t.table.HelpTexts[0][2][1], "Help 77\r\n");
    EXPECT_EQ(t.table.HelpTexts[0][3][1], "NO Help Found");
    common::setProgramFolder({});
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace dandrix::checking
