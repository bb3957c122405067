// The text table and the .osc file: their lines, number forms, row labels
// and the values that cannot be written.

#include "quelvor/export/OscExport.h"
#include "quelvor/export/TextExport.h"

#include "common/RuntimeError.h"
#include "common/TextCodec.h"

#include "ExportTestRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace quelvor::exporting;
using quelvor::record::RecordState;
using testsupport::TempFolder;

namespace {

std::vector<std::string> textLines(const RecordState& s)
{
    TempFolder dir;
    Write_Text_File(dir.file("t.txt"), s);
    const std::string bytes = dir.read("t.txt");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    return common::splitLines(bytes);
}

std::vector<std::string> oscLines(const RecordState& s)
{
    TempFolder dir;
    Write_Osc_File(dir.file("t.osc"), s);
    return common::splitLines(dir.read("t.osc"));
}

} // namespace

TEST(TextExport, TwentyChannelTable)
{
    RecordState s = testsupport::exportTestRecord(2);
    s.OscFile[0].FileType = "OSM";
    auto& a = s.OscFile[0].AnalogSamples;
    a.at(0, 1) = 0.5f;
    a.at(1, 1) = -0.25f;
    a.at(2, 1) = 12345678.0f;
    a.at(19, 2) = 0.00005f;
    a.at(20, 1) = 99; // never written
    std::vector<std::string> lines = textLines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 300u);
    EXPECT_EQ(lines[0].substr(0, 34), "Ia            Ib             Ic   ");
    EXPECT_EQ(lines[0].substr(284), "Aux3            ");
    EXPECT_EQ(lines[1].substr(0, 45), " .5           -.25            1.234568E+07   ");
    EXPECT_EQ(lines[1].substr(44, 4), " 0  ");
    EXPECT_EQ(lines[1].size(), 300u);
    EXPECT_EQ(lines[2].substr(284), " 5E-05          ");

    // A name running past its stop sends the next one to a new line; one of
    // exactly 15 characters after the first is followed directly.
    s.AnalogChannelNames[0] = "Phase A current";
    s.AnalogChannelNames[1] = "Phase B current";
    lines = textLines(s);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Phase A current");
    EXPECT_EQ(lines[1].substr(0, 32), std::string(14, ' ') + "Phase B currentIc ");
}

TEST(TextExport, KrvTableWithPhasors)
{
    RecordState s = testsupport::exportTestRecord(1);
    auto& r = s.OscFile[0];
    r.AnalogSamples.at(6, 1) = 61.5f;
    r.AnalogSamples.at(3, 1) = -2;
    r.RelayPhasorSamples.at(8, 1) = 1.25f;
    r.RelayPhasorSamples.at(7, 1) = -0.75f;
    s.OscFile[1].FileType = "OSC"; // a secondary record of another type is not written
    const std::vector<std::string> lines = textLines(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 20), "Va            Vb    ");
    EXPECT_EQ(lines[0].substr(89, 5), "Ip   ");
    EXPECT_EQ(lines[0].substr(104, 5), "Va_re");
    EXPECT_EQ(lines[0].substr(299), "Ip_im");
    EXPECT_EQ(lines[1].substr(0, 6), " 61.5 ");
    EXPECT_EQ(lines[1].substr(89, 3), "-2 ");
    EXPECT_EQ(lines[1].substr(104, 6), " 1.25 ");
    EXPECT_EQ(lines[1].substr(299), "-.75 ");
}

TEST(OscExport, ThreeCycleRelayRecord)
{
    RecordState s = testsupport::exportTestRecord(60);
    for (int i = 1; i <= 60; ++i) {
        s.RowCycleNumbers[static_cast<size_t>(i)] = (i - 1) / 20 + 1;
        s.RowSampleNumbers[static_cast<size_t>(i)] = static_cast<int16_t>((i - 1) % 20 + 1);
    }
    auto& r = s.OscFile[0];
    r.AnalogSamples.at(0, 1) = -1.5f;
    r.AnalogSamples.at(6, 1) = 12345.678f;
    r.AnalogSamples.at(19, 1) = 7;
    r.DigitalWords.at(0, 1) = -1;
    r.DigitalWords.at(16, 1) = 1;
    const std::vector<std::string> lines = oscLines(s);
    ASSERT_EQ(lines.size(), 5u + 60 + 60);
    // 05/06/2003 was a Tuesday.
    EXPECT_EQ(lines[0], "Fault Day:  3   Date: 05/06/2003  Time: 10:20:30.25000");
    EXPECT_EQ(lines[1], "KRV720 Fault Data Record  (20 Samples/Cyc)");
    EXPECT_EQ(lines[2], "C  S");
    EXPECT_EQ(lines[3].size(), 348u);
    EXPECT_EQ(lines[3].substr(0, 40), "y  m     Ia      Ib      Ic      Ip     ");
    EXPECT_EQ(lines[3].substr(65, 12), "V4     Aux0 ");
    EXPECT_EQ(lines[3].substr(344), "IV11");
    EXPECT_EQ(lines[4].size(), 349u);
    EXPECT_EQ(lines[4].substr(0, 13), "-- -- -------");
    const std::string& row1 = lines[5];
    EXPECT_EQ(row1.size(), 317u);
    EXPECT_EQ(row1.substr(0, 21), "01:01   -1.50    0.00");
    EXPECT_EQ(row1.substr(5 + 4 * 8, 8), "12345.68");
    EXPECT_EQ(row1.substr(5 + 14 * 8, 8), "    7.00");
    EXPECT_EQ(lines[64].substr(0, 5), "03:20");
    const std::string& digital1 = lines[65];
    EXPECT_EQ(digital1.size(), 294u);
    EXPECT_EQ(digital1.substr(0, 23), "01:01 XXXXXXXXXXXXXXXX ");
    EXPECT_EQ(digital1.substr(277), " :::::::::::::::X");
    EXPECT_EQ(lines.back().substr(0, 5), "03:20");
}

TEST(OscExport, RowLabelsAndRefusals)
{
    // Past the row tables (and where they hold nothing) the labels follow
    // the reader's rule.
    RecordState s = testsupport::exportTestRecord(2);
    s.RowCycleNumbers.clear();
    s.RowSampleNumbers.clear();
    s.SamplesPerCycle = 16;
    EXPECT_EQ(oscRowLabel(s, 1), "01:01");
    EXPECT_EQ(oscRowLabel(s, 17), "02:17");
    EXPECT_EQ(oscRowLabel(s, 400), "25:20");

    // A value whose field would read ten times too small stops the export,
    // naming the channel and the sample; the last that fit are written.
    struct Case
    {
        float value;
        bool fits;
    };
    for (Case c : {Case{99999992.0f, true}, Case{100000000.0f, false}, Case{-9999999.0f, true},
                   Case{-10000000.0f, false}}) {
        s = testsupport::exportTestRecord(2);
        s.OscFile[0].AnalogSamples.at(13, 2) = c.value;
        TempFolder dir;
        try {
            Write_Osc_File(dir.file("v.osc"), s);
            EXPECT_TRUE(c.fits) << c.value;
        } catch (const common::RuntimeException& e) {
            EXPECT_FALSE(c.fits) << c.value;
            EXPECT_EQ(e.error().number, 6);
            EXPECT_NE(e.error().description.find("channel 13 at sample 2"), std::string::npos)
                << e.error().description;
            EXPECT_FALSE(dir.exists("v.osc"));
        }
    }

    // A trigger time that is no date and time.
    s = testsupport::exportTestRecord(2);
    s.OscFile[0].TriggerTimeText = "13/45/2003 10:20:30.25000";
    TempFolder dir;
    try {
        Write_Osc_File(dir.file("v.osc"), s);
        ADD_FAILURE() << "no refusal";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, 13);
    }
}
