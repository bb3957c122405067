// The COMTRADE pair: golden files of both forms, the channel plan's numbers,
// the refusals that stop an export before a file is made, and round trips
// through the suite's own COMTRADE reader.

#include "quelvor/export/ComtradeWriter.h"

#include "common/ModUtilLib.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "ExportTestRecord.h"
#include "support/OpenCommand.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace quelvor::exporting;
using quelvor::record::RecordState;
using testsupport::TempFolder;

namespace {

constexpr ComtradeScale kFullScale{-32768, 32767};
constexpr ComtradeScale kOmicron{0, 4096};
constexpr ComtradeScale kPulsar{-99999, 99999};

// Ia and Va ticked, bits 3 of word 0 and 0 of word 2 in use; Ia 0, 10, -3
// and 1 converter counts, Va 100, -50, 0, 0.
RecordState smallRecord()
{
    RecordState s = testsupport::exportTestRecord(4);
    auto& r = s.OscFile[0];
    const int ia[] = {0, 10, -3, 1}, va[] = {100, -50, 0, 0};
    for (int i = 0; i < 4; ++i) {
        r.AnalogSamples.at(0, i + 1) = static_cast<float>(ia[i] * s.CurrentScaleFactor);
        r.AnalogSamples.at(6, i + 1) = static_cast<float>(va[i] * s.VoltageScaleFactor);
    }
    s.DigitalTraces[0].Bits[3].InUse = -1;
    s.DigitalTraces[2].Bits[0].InUse = -1;
    const int16_t w0[] = {0, 8, 0, 8}, w2[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        r.DigitalWords.at(0, i + 1) = w0[i];
        r.DigitalWords.at(2, i + 1) = w2[i];
    }
    return s;
}

std::array<bool, 12> ticked(std::initializer_list<int> channels)
{
    std::array<bool, 12> t{};
    for (int c : channels)
        t[static_cast<size_t>(c)] = true;
    return t;
}

std::string writeData(const RecordState& s, const ComtradePlan& plan, bool binary, TempFolder& dir)
{
    {
        common::AtomicFileWriter out(dir.file("x.DAT"), "test", 7);
        if (binary)
            Make_COMTRADE_Binary_Data(out, s, plan, ComtradeForm::Binary1998);
        else
            Make_COMTRADE_ASCII_Data(out, s, plan, ComtradeForm::Ascii1998);
        out.commit();
    }
    return dir.read("x.DAT");
}

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const common::RuntimeException& e) {
        return e.error().number;
    }
    return 0;
}

} // namespace

TEST(ComtradeExport, GoldenFilesOf1998AsciiAtFullScale)
{
    TempFolder dir;
    const RecordState s = smallRecord();
    const ComtradePlan plan =
        planComtradeExport(s, ticked({0, 6}), kFullScale, ComtradeForm::Ascii1998);
    EXPECT_EQ(Make_COMTRADE_1998_Config(s, plan, ComtradeForm::Ascii1998),
              "North Station   ,Quelvor - KRV720,1999\r\n"
              "4,2A,2D\r\n"
              "1,Ia ,,Transmission Line,A,0.1138916015625,0,0,-32768,32767,600,5,S\r\n"
              "2,Va ,,Transmission Line,V,0.1228515625,0,0,-32768,32767,1000,1,S\r\n"
              "1,G0B3,,,0\r\n"
              "2,G2B0,,,0\r\n"
              "60\r\n"
              "1\r\n"
              "1200,4\r\n"
              "06/05/2003,10:20:30.217500\r\n"
              "06/05/2003,10:20:30.250000\r\n"
              "ASCII\r\n"
              "1\r\n");
    // Full scale stores the relay's own counts, 0 as 0 (offset 0, b 0).
    EXPECT_EQ(writeData(s, plan, false, dir), "1, 0 ,0,100,0,0\r\n"
                                              "2, 833 ,10,-50,1,0\r\n"
                                              "3, 1667 ,-3,0,0,1\r\n"
                                              "4, 2500 ,1,0,1,1\r\n");
}

TEST(ComtradeExport, GoldenFilesOf1991AsciiAndBinaryForOmicron)
{
    TempFolder dir;
    RecordState s = smallRecord();
    s.SystemFrequency = 59.94f;
    const ComtradePlan plan = planComtradeExport(s, ticked({0}), kOmicron, ComtradeForm::Ascii1991);
    // a = 65535/4096 x 0.1138916015625; b = -2048 a, so 0 A is stored 2048.
    EXPECT_EQ(Make_COMTRADE_1991_Config(s, plan, ComtradeForm::Ascii1991),
              "North Station   , 720 \r\n"
              "3,1A,2D\r\n"
              "1,Ia ,,Transmission Line,A,1.82223781943321,-3731.94305419922,0,0,4096\r\n"
              "1,G0B3,0\r\n"
              "2,G2B0,0\r\n"
              "59.94\r\n"
              "1\r\n"
              "1200,4\r\n"
              "05/06/03,10:20:30.217500\r\n"
              "05/06/03,10:20:30.250000\r\n"
              "ASCII\r\n");
    EXPECT_EQ(writeData(s, plan, false, dir), "1, 0 ,2048,0,0\r\n"
                                              "2, 833 ,2049,1,0\r\n"
                                              "3, 1667 ,2048,0,1\r\n"
                                              "4, 2500 ,2048,1,1\r\n");
    // 1998 binary: the frequency as the double of the single, the two
    // digital channels in one status word (bit 0, bit 1).
    const std::string cfg98 = Make_COMTRADE_1998_Config(s, plan, ComtradeForm::Binary1998);
    EXPECT_NE(cfg98.find("\r\n59.939998626709\r\n"), std::string::npos);
    EXPECT_NE(cfg98.find("\r\nBINARY\r\n1\r\n"), std::string::npos);
    const std::string bin = writeData(s, plan, true, dir);
    const std::string expected("\x01\0\0\0\0\0\0\0\x00\x08\0\0"
                               "\x02\0\0\0\x41\x03\0\0\x01\x08\x01\0"
                               "\x03\0\0\0\x83\x06\0\0\x00\x08\x02\0"
                               "\x04\0\0\0\xC4\x09\0\0\x00\x08\x03\0",
                               48);
    EXPECT_EQ(bin, expected);
}

TEST(ComtradeExport, PlanNumbers)
{
    RecordState s = smallRecord();
    // Time stamps in microseconds, halves to even.
    for (auto [rate, stamps] : {std::pair{1200.0, std::array{0, 833, 1667, 2500}},
                                std::pair{960.0, std::array{0, 1042, 2083, 3125}}})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(comtradeTimeStamp(i + 1, rate), stamps[static_cast<size_t>(i)]) << rate;

    // Samples held in kA meet a thousandth of the factor: 2 kA is the
    // relay's own counts (17,561), not 18.
    s.OscFile[0].CurrentsInKilo = -1;
    s.OscFile[0].AnalogSamples.at(0, 1) = 2.0f;
    ComtradePlan plan = planComtradeExport(s, ticked({0, 6}), kFullScale, ComtradeForm::Ascii1998);
    EXPECT_EQ(plan.analog[0].unit, "kA");
    EXPECT_EQ(plan.analog[1].unit, "V");
    EXPECT_EQ(comtradeCount(2.0f, plan.analog[0]), 17561); // 2000 / 0.1138916015625

    // Ia, Ib, Ic, Va, Vb, Vc ticked and 12 bits in use.
    RecordState six = smallRecord();
    for (size_t b = 4; b < 14; ++b)
        six.DigitalTraces[5].Bits[b].InUse = -1;
    const std::string six98 = Make_COMTRADE_1998_Config(
        six, planComtradeExport(six, ticked({0, 1, 2, 6, 7, 8}), kOmicron, ComtradeForm::Ascii1998),
        ComtradeForm::Ascii1998);
    EXPECT_EQ(common::splitLines(six98)[1], "18,6A,12D");

    // A COMTRADE record: its channel kinds by unit letter, no device name,
    // a comma in a name replaced so that it cannot split its line.
    s.OscFile[0].FileType = "CFG";
    s.OscFile[0].StationName = "Bus 1,2";
    s.AnalogChannelUnits[0] = "V";
    s.AnalogChannelNames[0] = "VA,RMS";
    plan = planComtradeExport(s, ticked({0}), kFullScale, ComtradeForm::Ascii1998);
    EXPECT_FALSE(plan.analog[0].current);
    EXPECT_EQ(plan.analog[0].name, "VA RMS");
    const std::string cfg = Make_COMTRADE_1998_Config(s, plan, ComtradeForm::Ascii1998);
    EXPECT_EQ(cfg.substr(0, cfg.find('\r')), "Bus 1 2,,1999");

    // A QVTX record always carries the 24 channels of its fixed map: two
    // status words, the second using bits 0 to 7.
    s = smallRecord();
    s.OscFile[0].FileType = "OSC";
    plan = planComtradeExport(s, ticked({}), kFullScale, ComtradeForm::Binary1998);
    ASSERT_EQ(plan.digital.size(), 24u);
    EXPECT_EQ(plan.digital[10].group, 13);
    EXPECT_EQ(plan.digital[10].bit, 14);
    TempFolder dir;
    EXPECT_EQ(writeData(s, plan, true, dir).size(), 4u * (8 + 2 * 2));
    EXPECT_EQ(writeData(s, plan, false, dir).substr(0, 9), "1, 0 ,0,0");

    // Moving the time zero 12 samples later moves the trigger line 0.01 s.
    s = smallRecord();
    s.OscFile[0].TimeZeroSample = 52;
    plan = planComtradeExport(s, ticked({0}), kFullScale, ComtradeForm::Ascii1991);
    EXPECT_NE(Make_COMTRADE_1991_Config(s, plan, ComtradeForm::Ascii1991)
                  .find("\r\n05/06/03,10:20:30.260000\r\n"),
              std::string::npos);
}

TEST(ComtradeExport, RefusalsComeBeforeAnyFile)
{
    struct Case
    {
        const char* what;
        std::function<void(RecordState&)> change;
        ComtradeScale scale;
        int error;
    };
    const Case cases[] = {
        // A COMTRADE record opened first leaves the converter factors 0.
        {"factors never set", [](RecordState& s) { s.CurrentScaleFactor = 0; }, kFullScale, 11},
        {"no sample rate", [](RecordState& s) { s.SampleRate = 0; }, kFullScale, 11},
        {"empty range", [](RecordState&) {}, ComtradeScale{12, 12}, 6},
        {"stamp past 32 bits",
         [](RecordState& s) {
             s.SampleRate = 1;
             s.SampleCount = 2200;
         },
         kFullScale, 6},
    };
    for (const Case& c : cases) {
        RecordState s = smallRecord();
        c.change(s);
        EXPECT_EQ(errorOf([&] {
                      planComtradeExport(s, ticked({0, 6}), c.scale, ComtradeForm::Ascii1998);
                  }),
                  c.error)
            << c.what;
    }

    // Pulsar triples the counts: 12,000 relay counts overflow a binary
    // file, and then neither file is written, while ASCII takes them.
    TempFolder dir;
    RecordState s = smallRecord();
    s.OscFile[0].AnalogSamples.at(0, 3) = static_cast<float>(12000 * s.CurrentScaleFactor);
    const ComtradePlan plan = planComtradeExport(s, ticked({0}), kPulsar, ComtradeForm::Binary1998);
    const ComtradeTargets targets{dir.file("p.DAT"), dir.file("p.CFG")};
    EXPECT_EQ(errorOf([&] { Save_COMTRADE_Files(s, plan, ComtradeForm::Binary1998, targets); }), 6);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
    Save_COMTRADE_Files(s, plan, ComtradeForm::Ascii1998, targets);
    EXPECT_NE(dir.read("p.DAT").find("3, 1667 ,36621,0,1\r\n"), std::string::npos);
}

TEST(ComtradeExport, FileNames)
{
    const std::pair<const char*, const char*> bases[] = {
        {"/d/fault.dat", "/d/fault"},   {"/d/fault", "/d/fault"},
        {"/d/run.2003", "/d/run.2003"}, {"/d/run1.2/a", "/d/run1.2/a"},
        {"C:\\x.y\\f.d", "C:\\x.y\\f"}, {"/d/a.bc", "/d/a"},
    };
    for (const auto& [chosen, base] : bases)
        EXPECT_EQ(comtradeBasePath(chosen), base) << chosen;

    // An existing fault.dat is the file replaced, whatever its case.
    TempFolder dir;
    dir.write("fault.dat", "old data, longer than the new");
    const ComtradeTargets t = comtradeTargets(dir.file("fault"));
    EXPECT_EQ(t.dataPath, dir.file("fault.dat"));
    EXPECT_EQ(t.configPath, dir.file("fault.CFG"));
    const RecordState s = smallRecord();
    Save_COMTRADE_Files(s, planComtradeExport(s, ticked({0}), kFullScale, ComtradeForm::Ascii1991),
                        ComtradeForm::Ascii1991, t);
    EXPECT_EQ(dir.read("fault.dat").substr(0, 12), "1, 0 ,0,0,0\r");
    EXPECT_FALSE(dir.exists("fault.DAT"));
    EXPECT_TRUE(dir.exists("fault.CFG"));
}

// A disk that fills during the export, also only once the whole data file
// is out: the old pair stays byte for byte, no temporary file is left, and
// the error is the full disk's.
TEST(ComtradeExport, FullDiskLeavesTheOldPairWhole)
{
    const RecordState s = smallRecord();
    const ComtradePlan plan =
        planComtradeExport(s, ticked({0, 6}), kFullScale, ComtradeForm::Binary1998);
    for (const ComtradeForm form : {ComtradeForm::Ascii1991, ComtradeForm::Binary1998}) {
        SCOPED_TRACE(static_cast<int>(form));
        TempFolder dir;
        Save_COMTRADE_Files(s, plan, form, comtradeTargets(dir.file("new")));
        const std::string data = dir.read("new.DAT"), config = dir.read("new.CFG");
        dir.write("out.DAT", "old data");
        dir.write("out.CFG", "old configuration");
        const auto save = [&] {
            Save_COMTRADE_Files(s, plan, form, comtradeTargets(dir.file("out")));
        };
        for (const size_t budget :
             {size_t{0}, data.size() - 1, data.size(), data.size() + config.size() - 1}) {
            SCOPED_TRACE(budget);
            const common::AtomicWriteBudgetForTests full(budget);
            EXPECT_EQ(errorOf(save), common::err::DiskFull);
            EXPECT_EQ(dir.read("out.DAT"), "old data");
            EXPECT_EQ(dir.read("out.CFG"), "old configuration");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
        }
        const common::AtomicWriteBudgetForTests enough(data.size() + config.size());
        save();
        EXPECT_EQ(dir.read("out.DAT"), data);
        EXPECT_EQ(dir.read("out.CFG"), config);
    }
}

// Every range, both data forms: the pair re-opens through the suite's
// reader with each value within one count of what was exported.
TEST(ComtradeExport, RoundTripThroughTheReader)
{
    RecordState s = testsupport::exportTestRecord(60);
    auto& r = s.OscFile[0];
    for (int i = 1; i <= 60; ++i) {
        const double phase = 2 * 3.14159265358979 * i / 20;
        for (int c : {0, 1, 2, 3})
            r.AnalogSamples.at(c, i) = static_cast<float>(150 * std::sin(phase + c));
        for (int c : {6, 7, 8})
            r.AnalogSamples.at(c, i) = static_cast<float>(70 * std::cos(phase + c));
        r.DigitalWords.at(1, i) = static_cast<int16_t>(i % 3 == 0 ? 0x8001 : 0x0004);
    }
    s.DigitalTraces[1].Bits[0].InUse = -1;
    s.DigitalTraces[1].Bits[2].InUse = -1;
    s.DigitalTraces[1].Bits[15].InUse = -1;
    const auto channels = ticked({0, 1, 2, 3, 6, 7, 8});
    for (ComtradeScale scale : {kOmicron, kPulsar, kFullScale, ComtradeScale{-500, 1500}})
        for (ComtradeForm form :
             {ComtradeForm::Ascii1991, ComtradeForm::Ascii1998, ComtradeForm::Binary1998}) {
            SCOPED_TRACE(std::to_string(scale.Min) + ".." + std::to_string(scale.Max) + " form " +
                         std::to_string(static_cast<int>(form)));
            TempFolder dir;
            const ComtradePlan plan = planComtradeExport(s, channels, scale, form);
            Save_COMTRADE_Files(s, plan, form, comtradeTargets(dir.file("rt")));
            RecordState empty;
            auto read = quelvor::record::Open_COMTRADE_File(
                dir.file("rt.CFG"),
                quelvor::record::RecordRead(
                    quelvor::record::prepareSlotForRead(empty, 0, dir.file("rt.CFG")), 0));
            ASSERT_FALSE(read.refused);
            const auto& back = read.record.OscFile[0];
            ASSERT_EQ(read.record.SampleCount, 60);
            // Time zero on the trigger, where the relay had it.
            EXPECT_EQ(back.TimeZeroSample, r.TimeZeroSample);
            EXPECT_EQ(read.record.SampleRate, 1200.0f);
            for (size_t k = 0; k < plan.analog.size(); ++k)
                for (int i = 1; i <= 60; ++i)
                    EXPECT_NEAR(back.AnalogSamples.at(static_cast<int>(k), i),
                                r.AnalogSamples.at(plan.analog[k].channel, i),
                                plan.analog[k].factor)
                        << "channel " << plan.analog[k].channel << " sample " << i;
            for (int i = 1; i <= 60; ++i)
                EXPECT_EQ(back.DigitalWords.at(0, i), i % 3 == 0 ? 0b101 : 0b010) << i;

            // Exported again, in either form, the COMTRADE record keeps its
            // times (held as its configuration gave them), also with its
            // time zero moved.
            RecordState again = std::move(read.record);
            again.CurrentScaleFactor = s.CurrentScaleFactor;
            again.VoltageScaleFactor = s.VoltageScaleFactor;
            again.DefaultTimeZeroSample = again.OscFile[0].TimeZeroSample;
            const ComtradePlan replan =
                planComtradeExport(again, channels, scale, ComtradeForm::Ascii1998);
            const auto timeLines = [](const std::string& cfg) {
                const auto lines = common::splitLines(cfg);
                return std::vector<std::string>(lines.end() - 4, lines.end() - 2);
            };
            EXPECT_EQ(timeLines(Make_COMTRADE_1998_Config(again, replan, ComtradeForm::Ascii1998)),
                      (std::vector<std::string>{"06/05/2003,10:20:30.217500",
                                                "06/05/2003,10:20:30.250000"}));
            EXPECT_NE(Make_COMTRADE_1991_Config(again, replan, ComtradeForm::Ascii1991)
                          .find("\r\n05/06/03,10:20:30.217500\r\n05/06/03,10:20:30.250000\r\n"),
                      std::string::npos);
            again.OscFile[0].TimeZeroSample += 12;
            EXPECT_NE(Make_COMTRADE_1998_Config(again, replan, ComtradeForm::Ascii1998)
                          .find("\r\n06/05/2003,10:20:30.260000\r\n"),
                      std::string::npos);
        }
}

// COMTRADE records of other rates opened as the user opens them and exported
// again: the trigger stays where the record had it, or moves with a time
// zero the user moved, as a reader finds it in the exported pair.
TEST(ComtradeExport, TriggerStaysOnItsSampleAtEveryRate)
{
    TempFolder dir;
    testsupport::OpenCommand command{dir.path()};
    struct Case
    {
        int rate, frequency;
        int trigger; // 50 ms after the first sample
    };
    for (const Case c : {Case{960, 60, 49}, Case{1000, 50, 51}, Case{1600, 50, 81},
                         Case{4800, 50, 241}, Case{4800, 60, 241}}) {
        SCOPED_TRACE(std::to_string(c.rate) + "/s at " + std::to_string(c.frequency) + " Hz");
        fixtures::ComtradeRecordSpec spec;
        spec.rate = std::to_string(c.rate);
        spec.frequency = std::to_string(c.frequency);
        spec.triggerStamp = "01/02/2024,10:00:00.050000";
        spec.analogs = {{"IA", "A", "0.01", "0"}, {"VA", "V", "0.1", "0"}};
        for (int n = 1; n <= 2 * c.trigger; ++n)
            spec.samples.push_back({n, {n % 300, -(n % 200)}, {}});
        dir.write("src.cfg", fixtures::comtradeConfigText(spec));
        dir.write("src.dat", fixtures::comtradeDataBytes(spec));
        RecordState state;
        ASSERT_TRUE(command.open(state, dir.file("src.cfg")));
        ASSERT_EQ(state.OscFile[0].TimeZeroSample, c.trigger);
        // A COMTRADE record carries no relay's converter factors.
        state.CurrentScaleFactor = 0.01f;
        state.VoltageScaleFactor = 0.1f;

        for (const int moved : {0, 12}) {
            state.OscFile[0].TimeZeroSample = static_cast<int16_t>(c.trigger + moved);
            const ComtradePlan plan =
                planComtradeExport(state, ticked({0, 1}), kFullScale, ComtradeForm::Ascii1998);
            Save_COMTRADE_Files(state, plan, ComtradeForm::Ascii1998,
                                comtradeTargets(dir.file("out")));
            RecordState empty;
            const auto back = quelvor::record::Open_COMTRADE_File(
                dir.file("out.cfg"),
                quelvor::record::RecordRead(
                    quelvor::record::prepareSlotForRead(empty, 0, dir.file("out.cfg")), 0));
            ASSERT_FALSE(back.refused);
            EXPECT_EQ(back.record.OscFile[0].TimeZeroSample, c.trigger + moved) << moved;
        }
    }
    EXPECT_TRUE(command.dialogs.shown().empty());
}
