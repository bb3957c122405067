// COMTRADE exports read back as another tool reads them: the configuration
// parsed field by field after IEEE C37.111 and the data decoded from its
// bytes, without the suite's reader. Records from other writers (kV and kA,
// their own ratios and codes, 1991 files with two-digit years), opened as
// the user opens them.

#include "quelvor/export/ComtradeWriter.h"

#include "common/RuntimeError.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/AsciiRecordFixture.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "ExportTestRecord.h"
#include "support/OpenCommand.h"
#include "support/PlainNumber.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
    std::vector<std::string> fields; // of its configuration line, as written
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
        c.fields = f;
        c.id = f[1];
        c.unit = trimmed(f[4]);
        c.a = testsupport::plainNumber(f[5]);
        c.b = testsupport::plainNumber(f[6]);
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
    p.rate = testsupport::plainNumber(rate[0]);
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

    void openSource(const fixtures::ComtradeRecordSpec& written)
    {
        folder.write("src.cfg", fixtures::comtradeConfigText(written));
        folder.write("src.dat", fixtures::comtradeDataBytes(written));
        ASSERT_TRUE(command.open(state, folder.file("src.cfg")));
    }
    Pair exported(ComtradeForm form, ComtradeScale scale, std::array<bool, 12> selected)
    {
        const ComtradePlan plan = planComtradeExport(state, selected, scale, form);
        Save_COMTRADE_Files(state, plan, form, comtradeTargets(folder.file("out")));
        return readPair(folder.read("out.CFG"), folder.read("out.DAT"));
    }
};

constexpr ComtradeScale kFullScale{-32768, 32767};

// A primary record of another writer, the first record of the run: VA in kV
// with an offset, IA in kA, IN in A; ratios and codes of its own.
fixtures::ComtradeRecordSpec otherWritersRecord()
{
    fixtures::ComtradeRecordSpec written;
    written.station = "Sub East";
    written.device = "DFR 3";
    written.analogs = {
        {"VA", "kV", "0.004", "0.5"}, {"IA", "kA", "0.0002", "0"}, {"IN", "A", "0.1", "0"}};
    for (int n = 1; n <= 120; ++n) {
        const double ph = 2 * 3.14159265358979 * n / 20;
        written.samples.push_back({n,
                                   {static_cast<int32_t>(std::lround(23000 * std::sin(ph))),
                                    static_cast<int32_t>(std::lround(9000 * std::cos(ph))),
                                    static_cast<int32_t>(std::lround(4000 * std::sin(ph + 1)))},
                                   {}});
    }
    return written;
}

} // namespace

// Each channel goes out with its true unit and its own factor, ratios and
// code, and comes back within one count of the source, in every form.
TEST_F(ExportReadBack, ComtradeRecordKeepsItsOwnChannels)
{
    fixtures::ComtradeRecordSpec written = otherWritersRecord();
    written.analogs[0].ratios = "132000,110,P";
    written.analogs[1].ratios = "933,1,s";
    openSource(written);
    ASSERT_EQ(state.VoltageUnit, " kV");
    ASSERT_EQ(state.CurrentUnit, " kA");

    for (const ComtradeForm form :
         {ComtradeForm::Ascii1998, ComtradeForm::Binary1998, ComtradeForm::Ascii1991}) {
        SCOPED_TRACE(static_cast<int>(form));
        const Pair p = exported(form, kFullScale, {true, true, true});
        ASSERT_EQ(p.analog.size(), 3u);
        EXPECT_EQ(p.revision, is1998(form) ? "1999" : "1991");
        // IN in the A of its source, though held in kA beside IA.
        const char* units[] = {"kV", "kA", "A"};
        // The source's own values, in the exported unit.
        const double perCount[] = {0.004, 0.0002, 0.1};
        const double offset[] = {0.5, 0, 0};
        for (size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(p.analog[c].id);
            EXPECT_EQ(p.analog[c].unit, units[c]);
            const std::vector<double> back = p.analog[c].values();
            ASSERT_EQ(back.size(), 120u);
            for (size_t n = 0; n < 120; ++n) {
                const double source = written.samples[n].analog[c] * perCount[c] + offset[c];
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
    fixtures::ComtradeRecordSpec written;
    written.analogs = {{"VA", "kV", "0.001", "0"}};
    for (int n = 1; n <= 60; ++n)
        written.samples.push_back(
            {n, {static_cast<int32_t>(std::lround(93900 * std::sin(n * 0.314159)))}, {}});
    openSource(written);
    for (const ComtradeScale scale :
         {kFullScale, ComtradeScale{0, 4096}, ComtradeScale{-99999, 99999}}) {
        SCOPED_TRACE(scale.Max);
        const Pair p = exported(ComtradeForm::Ascii1998, scale, {true});
        ASSERT_EQ(p.analog[0].counts.size(), 60u);
        const std::vector<double> back = p.analog[0].values();
        for (size_t n = 0; n < 60; ++n) {
            EXPECT_NEAR(back[n], written.samples[n].analog[0] * 0.001, std::fabs(p.analog[0].a))
                << n;
            EXPECT_GE(p.analog[0].counts[n], p.analog[0].min);
            EXPECT_LE(p.analog[0].counts[n], p.analog[0].max);
        }
    }
}

// No count outside what the configuration declares, and none that marks a
// missing value. A relay record whose counts pass 16 bits (a clipped
// converter, an ASCII relay's volts) is scaled to its peak and fits; one that
// no scaling fits (Pulsar's counts in 16-bit binary data, a range whose top
// is the later form's missing value) is refused before a file appears,
// naming the count, the channel and the sample.
TEST_F(ExportReadBack, CountsStayInsideTheDeclaredRange)
{
    struct Case
    {
        const char* what;
        ComtradeForm form;
        ComtradeScale scale;
        double relayCount; // of Ia at sample 7
        long min, max;
        const char* refusal; // what does not fit, or nullptr
    };
    const Case cases[] = {
        {"full scale, 1999 binary, a clipped -32768", ComtradeForm::Binary1998, kFullScale, -32768,
         -32767, 32767, nullptr},
        {"full scale, 1991 ASCII", ComtradeForm::Ascii1991, kFullScale, -32768, -32768, 32767,
         nullptr},
        {"full scale, 1999 ASCII beyond 16 bits", ComtradeForm::Ascii1998, kFullScale, 62752,
         -32768, 32767, nullptr},
        {"Omicron, binary, beyond 16 bits",
         ComtradeForm::Binary1998,
         {0, 4096},
         -40000,
         0,
         4096,
         nullptr},
        {"Pulsar, 1991 ASCII",
         ComtradeForm::Ascii1991,
         {-99999, 99999},
         32767,
         -99999,
         99999,
         nullptr},
        // 12000 x 199998 / 65535 = 36621.3
        {"Pulsar, binary: three counts to one",
         ComtradeForm::Binary1998,
         {-99999, 99999},
         12000,
         -32767,
         32767,
         "The count 36621 of channel Ia at sample 7 does not fit the counts -32767 to 32767"},
        // 32767 x 99999 / 65535 = 49999.2, plus 50000 (49999.5 to even)
        {"0 to 99999, 1999 ASCII: the top is the missing value",
         ComtradeForm::Ascii1998,
         {0, 99999},
         32767,
         0,
         99998,
         "The count 99999 of channel Ia at sample 7 does not fit the counts 0 to 99998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state = testsupport::exportTestRecord(20);
        const float value = static_cast<float>(c.relayCount * state.CurrentScaleFactor);
        state.OscFile[0].AnalogSamples.at(0, 7) = value;
        std::filesystem::remove(folder.file("out.CFG"));
        std::filesystem::remove(folder.file("out.DAT"));
        try {
            const Pair p = exported(c.form, c.scale, {true});
            EXPECT_FALSE(c.refusal);
            const Channel& ia = p.analog[0];
            EXPECT_EQ(ia.min, c.min);
            EXPECT_EQ(ia.max, c.max);
            for (long n : ia.counts) {
                EXPECT_GE(n, ia.min);
                EXPECT_LE(n, ia.max);
            }
            EXPECT_NEAR(ia.values()[6], value, std::fabs(ia.a));
        } catch (const common::RuntimeException& e) {
            ASSERT_TRUE(c.refusal) << e.error().description;
            EXPECT_EQ(e.error().number, 6);
            EXPECT_EQ(e.error().description.rfind(c.refusal, 0), 0u) << e.error().description;
            EXPECT_FALSE(folder.exists("out.DAT"));
            EXPECT_FALSE(folder.exists("out.CFG"));
        }
    }
}

// A 1991 file with two-digit years exports in both forms and keeps its date:
// two digits in the 1991 form, four in the later one, six decimals in both.
TEST_F(ExportReadBack, TwoDigitYearsOfA1991FileKeepTheirDate)
{
    fixtures::ComtradeRecordSpec written;
    written.revision = "";
    written.analogs = {{"IA", "A", "1", "0"}};
    for (int n = 1; n <= 100; ++n)
        written.samples.push_back({n, {n}, {}});
    written.firstSampleStamp = "12/31/07,23:59:59.980000";
    written.triggerStamp = "01/01/08,00:00:00.012500";
    openSource(written);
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
        fixtures::ComtradeRecordSpec written;
        written.rate = std::to_string(c.rate);
        written.frequency = std::to_string(c.frequency);
        written.triggerStamp = c.trigger;
        written.analogs = {{"IA", "A", "1", "0"}};
        for (int n = 1; n <= 400; ++n)
            written.samples.push_back({n, {n}, {}});
        openSource(written);
        const Pair p = exported(ComtradeForm::Binary1998, kFullScale, {true});
        EXPECT_EQ(p.first, "01/02/2024,10:00:00.000000");
        EXPECT_EQ(p.trigger, c.expected);
        EXPECT_EQ(p.rate, c.rate);
    }
}

// The reference record exports with its own channels whatever record was
// opened after it, and floating-point data keep their fractions.
TEST_F(ExportReadBack, ReferenceKeepsItsChannelsBesideASecondary)
{
    fixtures::ComtradeRecordSpec reference;
    reference.fileType = "FLOAT32";
    reference.analogs = {{"VA", "V", "1", "0"}};
    for (int n = 1; n <= 40; ++n)
        reference.samples.push_back({n, {}, {}, {static_cast<float>(n) * 0.117f}});
    openSource(reference);
    fixtures::ComtradeRecordSpec secondary;
    secondary.analogs = {{"IX", "A", "5", "0"}};
    for (int n = 1; n <= 40; ++n)
        secondary.samples.push_back({n, {n}, {}});
    folder.write("sec.cfg", fixtures::comtradeConfigText(secondary));
    folder.write("sec.dat", fixtures::comtradeDataBytes(secondary));
    ASSERT_TRUE(command.open(state, folder.file("sec.cfg"), 1));

    const Pair p = exported(ComtradeForm::Ascii1998, kFullScale, {true});
    ASSERT_EQ(p.analog.size(), 1u);
    EXPECT_EQ(p.analog[0].unit, "V");
    EXPECT_EQ(p.analog[0].ps, "P");
    const std::vector<double> back = p.analog[0].values();
    for (size_t n = 0; n < 40; ++n)
        EXPECT_NEAR(back[n], static_cast<double>(n + 1) * 0.117, 0.0002) << n;
}

// Another writer's record exported at its own factors says what it said: line
// 1's station and device, each channel's phase, circuit component, multiplier
// and offset as written, and the source's own counts.
TEST_F(ExportReadBack, OwnFactorsKeepWhatTheRecordSaid)
{
    fixtures::ComtradeRecordSpec written;
    written.station = "Sub East";
    written.device = "DFR 3";
    written.analogs = {
        {"IC ", " A", "0.1138916015625", "0.05694580078125", "933,1,s", "", "Line123"},
        {"VA", "V", "0.001", "0", "1,1,P", "A", "Feeder 2"}};
    for (int n = 1; n <= 80; ++n)
        written.samples.push_back({n,
                                   {static_cast<int32_t>(std::lround(8000 * std::sin(n * 0.3))),
                                    static_cast<int32_t>(std::lround(20000 * std::cos(n * 0.3)))},
                                   {}});
    openSource(written);

    for (const ComtradeForm form :
         {ComtradeForm::Ascii1998, ComtradeForm::Binary1998, ComtradeForm::Ascii1991}) {
        SCOPED_TRACE(static_cast<int>(form));
        const Pair p = exported(form, kFullScale, {true, true});
        std::istringstream cfg(folder.read("out.CFG"));
        std::string line;
        std::getline(cfg, line);
        EXPECT_EQ(line, is1998(form) ? "Sub East,DFR 3,1999\r" : "Sub East,DFR 3\r");
        std::getline(cfg, line);
        const char* expected[2][5] = {{"IC ", "", "Line123", "0.1138916015625", "0.05694580078125"},
                                      {"VA", "A", "Feeder 2", "0.001", "0"}};
        for (size_t c = 0; c < 2; ++c) {
            std::getline(cfg, line);
            const auto f = fieldsOf(line);
            ASSERT_GE(f.size(), 10u) << line;
            EXPECT_EQ(f[1], expected[c][0]);
            EXPECT_EQ(f[2], expected[c][1]);
            EXPECT_EQ(f[3], expected[c][2]);
            EXPECT_EQ(f[5], expected[c][3]);
            EXPECT_EQ(f[6], expected[c][4]);
            ASSERT_EQ(p.analog[c].counts.size(), 80u);
            for (size_t n = 0; n < 80; ++n)
                EXPECT_EQ(p.analog[c].counts[n], written.samples[n].analog[c]) << n;
        }
    }
}

// Records as other tools write them, exported at full scale in each form and
// parsed field by field. A channel whose counts all fit the file's goes out
// with its own unit, a and b as written and the source's counts, whatever
// unit the suite holds its samples in (amperes of a record shown in kA); one
// whose counts do not fit (a 2013 BINARY32 record's tiny a with an offset)
// goes out at a computed factor, each value within a count. Ratios stay as
// written (138/0.115).
TEST_F(ExportReadBack, OwnLinesAndCountsComeBackAsWritten)
{
    const auto wave = [](int n, double amplitude, double shift) {
        return amplitude * std::sin(2 * 3.14159265358979 * (n - 1) / 20 + shift);
    };
    struct Source
    {
        const char* what;
        fixtures::ComtradeRecordSpec spec;
        std::vector<bool> kept;
    };
    std::vector<Source> sources;
    {
        // Currents of 1.5 kA: the suite holds them in kA, this file's IA and
        // IN in A; VB in V beside VA in kV, both held in kV.
        Source s{"kA record", {}, {true, true, true, true}};
        s.spec.analogs = {{"IA", "A", "0.1", "0.05", "1200,5,S"},
                          {"IN", "A", "0.01", "0", "1200,5,S"},
                          {"VA", "kV", "0.004", "0.5", "1000,1,S"},
                          {"VB", "V", "2.5", "-1.25", "1000,1,S"}};
        for (int n = 1; n <= 60; ++n)
            s.spec.samples.push_back({n,
                                      {static_cast<int32_t>(std::lround(wave(n, 15000, 0))),
                                       static_cast<int32_t>(std::lround(wave(n, 4000, 1))),
                                       static_cast<int32_t>(std::lround(wave(n, 23000, 2))),
                                       static_cast<int32_t>(std::lround(wave(n, 30000, 3)))},
                                      {}});
        sources.push_back(s);
    }
    {
        // 32-bit counts spanning -1 A to 1.5 A: IA a 1 A wave, IB about 0 A.
        Source s{"2013 BINARY32 record", {}, {false, false, true}};
        s.spec.revision = "2013";
        s.spec.fileType = "BINARY32";
        const std::string limits = "-2147483647,2147483647";
        s.spec.analogs = {{"IA", "A", "5.820766E-10", "0.25", "1,1,S", "A", "", limits},
                          {"IB", "A", "5.820766E-10", "0.25", "1,1,S", "B", "", limits},
                          {"VA", "kV", "0.001", "0", "1,1,P", "A", "", limits}};
        for (int n = 1; n <= 60; ++n)
            s.spec.samples.push_back(
                {n,
                 {static_cast<int32_t>(std::lround((wave(n, 1, 0) - 0.25) / 5.820766E-10)),
                  static_cast<int32_t>(std::lround(-0.25 / 5.820766E-10)) + n % 3,
                  static_cast<int32_t>(std::lround(wave(n, 20000, 2)))},
                 {}});
        sources.push_back(s);
    }
    {
        Source s{"ratio 138/0.115", {}, {true, true}};
        s.spec.analogs = {{"VA", "kV", "0.01", "0", "138,0.115,P"},
                          {"IA", "A", "0.05", "0", "2000,1,P"}};
        for (int n = 1; n <= 60; ++n)
            s.spec.samples.push_back({n,
                                      {static_cast<int32_t>(std::lround(wave(n, 6000, 0))),
                                       static_cast<int32_t>(std::lround(wave(n, 8000, 1)))},
                                      {}});
        sources.push_back(s);
    }

    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        state = RecordState{};
        openSource(source.spec);
        std::array<bool, 12> all{};
        std::fill_n(all.begin(), source.spec.analogs.size(), true);
        for (const ComtradeForm form :
             {ComtradeForm::Ascii1998, ComtradeForm::Binary1998, ComtradeForm::Ascii1991}) {
            SCOPED_TRACE(static_cast<int>(form));
            const Pair p = exported(form, kFullScale, all);
            ASSERT_EQ(p.analog.size(), source.spec.analogs.size());
            for (size_t c = 0; c < p.analog.size(); ++c) {
                const fixtures::ComtradeAnalogSpec& line = source.spec.analogs[c];
                const Channel& out = p.analog[c];
                SCOPED_TRACE(line.id);
                if (is1998(form)) {
                    ASSERT_EQ(out.fields.size(), 13u);
                    EXPECT_EQ(out.fields[10] + "," + out.fields[11] + "," + out.fields[12],
                              line.ratios);
                }
                ASSERT_EQ(out.counts.size(), 60u);
                const double a = testsupport::plainNumber(line.multiplier);
                const double b = testsupport::plainNumber(line.offset);
                for (size_t n = 0; n < 60; ++n) {
                    EXPECT_GE(out.counts[n], out.min);
                    EXPECT_LE(out.counts[n], out.max);
                }
                if (source.kept[c]) {
                    EXPECT_EQ(out.fields[4], line.units);
                    EXPECT_EQ(out.fields[5], line.multiplier);
                    EXPECT_EQ(out.fields[6], line.offset);
                    for (size_t n = 0; n < 60; ++n)
                        EXPECT_EQ(out.counts[n], source.spec.samples[n].analog[c]) << n + 1;
                    continue;
                }
                EXPECT_EQ(out.unit, line.units);
                const std::vector<double> back = out.values();
                for (size_t n = 0; n < 60; ++n) {
                    const double value = a * source.spec.samples[n].analog[c] + b;
                    // Beside a count, the rounding of factors held in 32 bits.
                    EXPECT_NEAR(back[n], value,
                                std::fabs(out.a) + 1e-7 * (std::fabs(b) + std::fabs(value - b)))
                        << n + 1;
                }
            }
        }
    }
}

// A QVTX record (.osc) carries no ratios: its channels go out as 1:1, as a
// COMTRADE source's without ratios, never 0:0.
TEST_F(ExportReadBack, AsciiRelayRecordGoesOutOneToOne)
{
    std::vector<std::string> data;
    for (int i = 0; i < 30; ++i)
        data.push_back(fixtures::qvtxDataLine({"10", "-5", "0", "0", "60", "0", "-60"}, "X"));
    folder.write("q.osc",
                 fixtures::asciiRecord(fixtures::asciiFirstLine("03/15", "12:34:56.78"), data));
    ASSERT_TRUE(command.open(state, folder.file("q.osc")));
    ASSERT_EQ(state.OscFile[0].FileType, "OSC");
    std::array<bool, 12> selected{};
    selected[0] = selected[6] = true;
    const Pair p = exported(ComtradeForm::Ascii1998, kFullScale, selected);
    ASSERT_EQ(p.analog.size(), 2u);
    for (const Channel& c : p.analog) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.primary, 1);
        EXPECT_EQ(c.secondary, 1);
    }
}
