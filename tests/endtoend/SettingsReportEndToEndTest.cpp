// Dandrix32's settings report in the batch form, read back by Quelvor32's
// settings-report reader.

#include "dandrix/editing/ReportFixture.h"

#include "common/FileIo.h"
#include "quelvor/record/RelaySettingsReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dandrix::editing {
namespace {

using model::Setting;
using test::Report;

TEST(ReportLayout, BatchFormIsWhatQuelvorReads)
{
    Report t;
    t.entry(Setting::STATION_NAME).values[0] = std::string("NORTH");
    t.entry(Setting::Z1_PH_REACH).values[1] = 2.5f;
    auto& image = t.slot().image.groups[1];
    image.inputMap[0] = 1 << (12 - 3); // 85CO on input 3
    const auto& out = t.slot().table[static_cast<std::size_t>(t.slot().firstOutputSignalIndex)];
    image.outputMap[(13 - 4) * 2] = int32_t(1u << model::valueToInt16(out.defaultValue));
    const std::vector<std::string> lines = t.batch();
    EXPECT_TRUE(t.built->dialogs.shown().empty()) << "no message in the batch form";

    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"", "", "", "System Parameters", std::string(42, '-')}));
    EXPECT_EQ(lines[5],
              "ACTIVE_GROUP = " + model::valueText(t.entry(Setting::ACTIVE_GROUP).values[0]));
    const auto at = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    const auto group1 = at("Group 1 Parameters");
    const auto inverter = at("Input Inverter Settings");
    const auto input = at("Input Map Settings");
    const auto output = at("Output Map Settings");
    ASSERT_LT(group1, inverter);
    ASSERT_LT(inverter, input);
    ASSERT_LT(input, output);
    ASSERT_LT(output, static_cast<long>(lines.size()));
    EXPECT_EQ(lines[static_cast<std::size_t>(group1) - 1], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(group1) + 1], std::string(42, '-'));
    EXPECT_EQ(lines[static_cast<std::size_t>(inverter) + 2], "Inputs Inverted = None");
    EXPECT_EQ(at("Group 2 Parameters"), static_cast<long>(lines.size()));
    EXPECT_NE(at("Z1_PH_REACH = 2.5 / 8.333333 P - ohms"), static_cast<long>(lines.size()));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("FILE:"), std::string::npos);
        EXPECT_EQ(line.find("END"), line.starts_with("END") ? 0u : std::string::npos) << line;
        if (line.find("---") != std::string::npos) {
            EXPECT_EQ(line, std::string(42, '-'));
        }
    }
    const std::string raw = common::readFileText((t.dir / "Temp.txt").string());
    EXPECT_NE(raw.find("\r\n"), std::string::npos);

    // Quelvor32's own reader takes it back.
    quelvor::record::RelaySettings read;
    ASSERT_TRUE(quelvor::record::Read_Relay_Settings_Text(read, (t.dir / "Temp.txt").string()));
    EXPECT_EQ(quelvor::record::Get_Setting_Value(read, "STATION_NAME", false), "NORTH");
    EXPECT_EQ(quelvor::record::Get_Setting_Value(read, "Z1_PH_REACH", false), "2.5");
    EXPECT_EQ(quelvor::record::Get_Setting_Value(read, "Z1_PH_REACH", true), "8.333333 P - ohms");
    EXPECT_EQ(quelvor::record::Get_Setting_Value(read, "VT_RATIO", false), "2000");
    EXPECT_EQ(read.InputNames[3], "85CO ");
    EXPECT_EQ(read.OutputNames[4], out.name + " ");
    for (const char* name : {"BAY_NAME", "LINE_NAME", "Z1_K0_MAG", "Z1_K0_ANG", "LN_LGTH_UNITS",
                             "LN_R_PU", "LN_X_PU", "SYS_PHASE_SEQ"})
        EXPECT_TRUE(quelvor::record::Get_Setting_Value(read, name, false).has_value()) << name;
}

} // namespace
} // namespace dandrix::editing
