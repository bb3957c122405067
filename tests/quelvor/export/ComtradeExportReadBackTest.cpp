// COMTRADE exports read back as another tool reads them: the configuration
// parsed field by field after IEEE C37.111 and the data decoded from its
// bytes, without the suite's reader. Records from other writers (kV and kA,
// their own ratios and codes, 1991 files with two-digit years), opened as
// the user opens them.

#include "quelvor/export/ComtradeWriter.h"

#include "common/RuntimeError.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "ExportTestRecord.h"
#include "support/OpenCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quelvor::exporting;
using quelvor::record::RecordState;

namespace {

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> f;
    std::string cur;
    for (const char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// What another tool takes from an exported pair.
struct Channel
{
    std::string id, unit, ps;
    double a = 0, b = 0;
    long min = 0, max = 0, primary = 0, secondary = 0;
    std::vector<long> counts;
    std::vector<double> values() const
    {
        std::vector<double> v;
        for (long n : counts)
            v.push_back(a * static_cast<double>(n) + b);
        return v;
    }
};
struct Pair
{
    std::string revision;
    std::vector<Channel> analog;
    double rate = 0;
    long samples = 0;
    std::string first, trigger, type;
};

Pair readPair(const std::string& cfgText, const std::string& dat)
{
    std::vector<std::string> lines;
    std::istringstream in(cfgText);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    Pair p;
    size_t at = 0;
    const auto line1 = fieldsOf(lines[at++]);
    p.revision = line1.size() > 2 ? line1[2] : "1991";
    const auto counts = fieldsOf(lines[at++]);
    const long nA = std::stol(counts[1]), nD = std::stol(counts[2]);
    for (long i = 0; i < nA; ++i) {
        const auto f = fieldsOf(lines[at++]);
        Channel c;
        c.id = f[1];
        c.unit = trimmed(f[4]);
        c.a = std::stod(f[5]);
        c.b = std::stod(f[6]);
        c.min = std::stol(f[8]);
        c.max = std::stol(f[9]);
        if (f.size() >= 13) {
            c.primary = std::stol(f[10]);
            c.secondary = std::stol(f[11]);
            c.ps = f[12];
        }
        p.analog.push_back(c);
    }
    at += static_cast<size_t>(nD) + 2; // digital lines, frequency, rate count
    const auto rate = fieldsOf(lines[at++]);
    p.rate = std::stod(rate[0]);
    p.samples = std::stol(rate[1]);
    p.first = lines[at++];
    p.trigger = lines[at++];
    p.first.erase(p.first.find_last_not_of('\r') + 1);
    p.trigger.erase(p.trigger.find_last_not_of('\r') + 1);
    p.type = trimmed(fieldsOf(lines[at++])[0]);
    if (p.type == "ASCII") {
        std::istringstream d(dat);
        for (std::string l; std::getline(d, l);) {
            const auto f = fieldsOf(l);
            for (long i = 0; i < nA; ++i)
                p.analog[static_cast<size_t>(i)].counts.push_back(
                    std::stol(f[static_cast<size_t>(2 + i)]));
        }
    } else {
        const size_t record = 8 + 2 * static_cast<size_t>(nA) + 2 * ((nD + 15) / 16);
        for (size_t r = 0; r + record <= dat.size(); r += record)
            for (long i = 0; i < nA; ++i) {
                int16_t v;
                std::memcpy(&v, dat.data() + r + 8 + 2 * static_cast<size_t>(i), 2);
                p.analog[static_cast<size_t>(i)].counts.push_back(v);
            }
    }
    return p;
}

struct ExportReadBack : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    RecordState state;

    void openSource(const fixtures::ComtradeRecordSpec& spec)
    {
        folder.write("src.cfg", fixtures::comtradeConfigText(spec));
        folder.write("src.dat", fixtures::comtradeDataBytes(spec));
        ASSERT_TRUE(command.open(state, folder.file("src.cfg")));
    }
    Pair exported(ComtradeForm form, ComtradeScale scale, std::array<bool, 12> selected)
    {
        const ComtradePlan plan = planComtradeExport(state, selected, scale);
        Save_COMTRADE_Files(state, plan, form, comtradeTargets(folder.file("out")));
        return readPair(folder.read("out.CFG"), folder.read("out.DAT"));
    }
};

constexpr ComtradeScale kFullScale{-32768, 32767};

// A primary record of another writer, the first record of the run: VA in kV
// with an offset, IA in kA, IN in A; ratios and codes of its own.
fixtures::ComtradeRecordSpec otherWritersRecord()
{
    fixtures::ComtradeRecordSpec spec;
    spec.station = "Sub East";
    spec.device = "DFR 3";
    spec.analogs = {
        {"VA", "kV", "0.004", "0.5"}, {"IA", "kA", "0.0002", "0"}, {"IN", "A", "0.1", "0"}};
    for (int n = 1; n <= 120; ++n) {
        const double ph = 2 * 3.14159265358979 * n / 20;
        spec.samples.push_back({n,
                                {static_cast<int32_t>(std::lround(23000 * std::sin(ph))),
                                 static_cast<int32_t>(std::lround(9000 * std::cos(ph))),
                                 static_cast<int32_t>(std::lround(4000 * std::sin(ph + 1)))},
                                {}});
    }
    return spec;
}

} // namespace

// Each channel goes out with its true unit and its own factor, ratios and
// code, and comes back within one count of the source, in every form.
TEST_F(ExportReadBack, ComtradeRecordKeepsItsOwnChannels)
{
    fixtures::ComtradeRecordSpec spec = otherWritersRecord();
    openSource(spec);
    // The source's ratios and codes as its configuration gives them.
    state.ComtradeAnalogChannels[1].PrimaryRatio = 132000;
    state.ComtradeAnalogChannels[1].SecondaryRatio = 110;
    state.ComtradeAnalogChannels[1].PrimarySecondary = "P";
    state.ComtradeAnalogChannels[2].PrimaryRatio = 933;
    state.ComtradeAnalogChannels[2].SecondaryRatio = 1;
    state.ComtradeAnalogChannels[2].PrimarySecondary = "s";
    ASSERT_EQ(state.VoltageUnit, " kV");
    ASSERT_EQ(state.CurrentUnit, " kA");

    for (const ComtradeForm form :
         {ComtradeForm::Ascii1998, ComtradeForm::Binary1998, ComtradeForm::Ascii1991}) {
        SCOPED_TRACE(static_cast<int>(form));
        const Pair p = exported(form, kFullScale, {true, true, true});
        ASSERT_EQ(p.analog.size(), 3u);
        EXPECT_EQ(p.revision, is1998(form) ? "1999" : "1991");
        const char* units[] = {"kV", "kA", "kA"};
        // The source's own values, in the exported unit.
        const double perCount[] = {0.004, 0.0002, 0.1 / 1000};
        const double offset[] = {0.5, 0, 0};
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(p.analog[c].id);
            EXPECT_EQ(p.analog[c].unit, units[c]);
            const std::vector<double> back = p.analog[c].values();
            ASSERT_EQ(back.size(), 120u);
            for (size_t n = 0; n < 120; ++n) {
                const double source = spec.samples[n].analog[c] * perCount[c] + offset[c];
                EXPECT_NEAR(back[n], source, perCount[c]) << n;
                EXPECT_GE(p.analog[c].counts[n], p.analog[c].min);
                EXPECT_LE(p.analog[c].counts[n], p.analog[c].max);
            }
        }
        if (is1998(form)) {
            EXPECT_EQ(p.analog[0].primary, 132000);
            EXPECT_EQ(p.analog[0].secondary, 110);
            EXPECT_EQ(p.analog[0].ps, "P");
            EXPECT_EQ(p.analog[1].primary, 933);
            EXPECT_EQ(p.analog[1].ps, "S");
            EXPECT_EQ(p.analog[2].primary, 1); // as the source's line gives them
            EXPECT_EQ(p.analog[2].ps, "P");
        }
    }

    // Opened again by the suite, kA is a current still.
    RecordState again;
    ASSERT_TRUE(command.open(again, folder.file("out.CFG")));
    EXPECT_EQ(again.RelayChannelUnits[1], "A");
    EXPECT_EQ(again.RelayChannelUnits[0], "V");
}

// An ASCII record whose counts pass 16 bits (93,900 of 0.001 kV) exports in
// every range, each value back within one count of the export.
TEST_F(ExportReadBack, CountsBeyond16BitsFitEveryRange)
{
    fixtures::ComtradeRecordSpec spec;
    spec.analogs = {{"VA", "kV", "0.001", "0"}};
    for (int n = 1; n <= 60; ++n)
        spec.samples.push_back(
            {n, {static_cast<int32_t>(std::lround(93900 * std::sin(n * 0.314159)))}, {}});
    openSource(spec);
    for (const ComtradeScale scale :
         {kFullScale, ComtradeScale{0, 4096}, ComtradeScale{-99999, 99999}}) {
        SCOPED_TRACE(scale.Max);
        const Pair p = exported(ComtradeForm::Ascii1998, scale, {true});
        ASSERT_EQ(p.analog[0].counts.size(), 60u);
        const std::vector<double> back = p.analog[0].values();
        for (size_t n = 0; n < 60; ++n) {
            EXPECT_NEAR(back[n], spec.samples[n].analog[0] * 0.001, std::fabs(p.analog[0].a)) << n;
            EXPECT_GE(p.analog[0].counts[n], p.analog[0].min);
            EXPECT_LE(p.analog[0].counts[n], p.analog[0].max);
        }
    }
}

// No count outside what the configuration declares, and none that marks a
// missing value: a relay record whose counts do not fit is refused before a
// file appears, naming the value, the channel and the sample.
TEST_F(ExportReadBack, CountsStayInsideTheDeclaredRange)
{
    struct Case
    {
        const char* what;
        ComtradeForm form;
        ComtradeScale scale;
        double relayCount; // of Ia at sample 7
        long min, max;
        bool refused;
    };
    // Pulsar's count is the relay's count x 199998 / 65535: 32767.4998 gives
    // 99999.
    const Case cases[] = {
        {"full scale, 1999 binary: -32768 marks a missing value", ComtradeForm::Binary1998,
         kFullScale, -32768, -32767, 32767, true},
        {"full scale, 1999 binary", ComtradeForm::Binary1998, kFullScale, -32767, -32767, 32767,
         false},
        {"full scale, 1991 ASCII", ComtradeForm::Ascii1991, kFullScale, -32768, -32768, 32767,
         false},
        {"full scale, ASCII beyond 16 bits", ComtradeForm::Ascii1998, kFullScale, 62752, -32768,
         32767, true},
        {"Pulsar, 1999 ASCII: 99999 marks a missing value",
         ComtradeForm::Ascii1998,
         {-99999, 99999},
         32767.4998,
         -99999,
         99998,
         true},
        {"Pulsar, 1991 ASCII",
         ComtradeForm::Ascii1991,
         {-99999, 99999},
         32767.4998,
         -99999,
         99999,
         false},
        {"Omicron, binary below 0", ComtradeForm::Binary1998, {0, 4096}, -40000, 0, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = testsupport::exportTestRecord(20);
        state.OscFile[0].AnalogSamples.at(0, 7) =
            static_cast<float>(c.relayCount * state.CurrentScaleFactor);
        std::filesystem::remove(folder.file("out.CFG"));
        std::filesystem::remove(folder.file("out.DAT"));
        try {
            const Pair p = exported(c.form, c.scale, {true});
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(p.analog[0].min, c.min);
            EXPECT_EQ(p.analog[0].max, c.max);
        } catch (const common::RuntimeException& e) {
            EXPECT_TRUE(c.refused) << e.error().description;
            EXPECT_EQ(e.error().number, 6);
            EXPECT_NE(e.error().description.find("of channel Ia at sample 7"), std::string::npos)
                << e.error().description;
            EXPECT_FALSE(folder.exists("out.DAT"));
            EXPECT_FALSE(folder.exists("out.CFG"));
        }
    }
}

// A 1991 file with two-digit years exports in both forms and keeps its date:
// two digits in the 1991 form, four in the later one, six decimals in both.
TEST_F(ExportReadBack, TwoDigitYearsOfA1991FileKeepTheirDate)
{
    fixtures::ComtradeRecordSpec spec;
    spec.revision = "";
    spec.analogs = {{"IA", "A", "1", "0"}};
    for (int n = 1; n <= 100; ++n)
        spec.samples.push_back({n, {n}, {}});
    spec.firstSampleStamp = "12/31/07,23:59:59.980000";
    spec.triggerStamp = "01/01/08,00:00:00.012500";
    openSource(spec);
    ASSERT_EQ(state.OscFile[0].TimeZeroSample, 40);

    Pair p = exported(ComtradeForm::Ascii1991, kFullScale, {true});
    EXPECT_EQ(p.first, "12/31/07,23:59:59.980000");
    EXPECT_EQ(p.trigger, "01/01/08,00:00:00.012500");
    p = exported(ComtradeForm::Ascii1998, kFullScale, {true});
    EXPECT_EQ(p.first, "31/12/2007,23:59:59.980000");
    EXPECT_EQ(p.trigger, "01/01/2008,00:00:00.012500");

    // The time zero moved a cycle later moves the trigger 20 samples.
    state.OscFile[0].TimeZeroSample = 60;
    p = exported(ComtradeForm::Ascii1991, kFullScale, {true});
    EXPECT_EQ(p.trigger, "01/01/08,00:00:00.029170");
}

// The trigger line, read as another tool reads it, lies (time zero - 1)
// sample periods after the first sample at 1000, 1200 and 4800 samples/s.
TEST_F(ExportReadBack, TriggerLineAtEveryRate)
{
    struct Case
    {
        int rate, frequency;
        const char* trigger;
        const char* expected;
    };
    // The source's dates are day first (the 1999 form): 1 February.
    const Case cases[] = {{1000, 50, "", "01/02/2024,10:00:00.037000"},
                          {1200, 60, "", "01/02/2024,10:00:00.036667"},
                          {4800, 50, "01/02/2024,10:00:00.050000", "01/02/2024,10:00:00.050000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        state = RecordState{};
        fixtures::ComtradeRecordSpec spec;
        spec.rate = std::to_string(c.rate);
        spec.frequency = std::to_string(c.frequency);
        spec.triggerStamp = c.trigger;
        spec.analogs = {{"IA", "A", "1", "0"}};
        for (int n = 1; n <= 400; ++n)
            spec.samples.push_back({n, {n}, {}});
        openSource(spec);
        const Pair p = exported(ComtradeForm::Binary1998, kFullScale, {true});
        EXPECT_EQ(p.first, "01/02/2024,10:00:00.000000");
        EXPECT_EQ(p.trigger, c.expected);
        EXPECT_EQ(p.rate, c.rate);
    }
}
