// The two ends of one fault as two different devices write them: other
// channel names and counts, digital channels and units. Each record is opened
// through the open command as the reference or the secondary, beside the
// other or alone, and exported: a record's files are the same whatever stands
// beside it, and its values are those its files hold.
#include "quelvor/export/ComtradeChannels.h"
#include "quelvor/export/ComtradeWriter.h"
#include "quelvor/export/TextExport.h"
#include "quelvor/record/OpenDataFile.h"
#include "quelvor/record/RecordModel.h"

#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "support/OpenCommand.h"
#include "support/PlainNumber.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace quelvor::record;
using namespace quelvor::exporting;
using fixtures::ComtradeAnalogSpec;
using fixtures::ComtradeRecordSpec;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One device's record of the fault: channels (id, unit, multiplier, ratios,
// amplitude in the channel's unit) and digital channels, sampled at 1200/s.
struct Channel
{
    std::string id, units, multiplier, ratios;
    double amplitude; // in counts
};
ComtradeRecordSpec deviceRecord(const std::string& device, const std::string& fileType,
                                const std::vector<Channel>& channels,
                                const std::vector<std::string>& digitals, int samples = 96)
{
    ComtradeRecordSpec spec;
    spec.station = "Line 7";
    spec.device = device;
    spec.fileType = fileType;
    for (const Channel& c : channels) {
        ComtradeAnalogSpec a;
        a.id = c.id;
        a.units = c.units;
        a.multiplier = c.multiplier;
        a.ratios = c.ratios;
        a.phase = c.id.substr(c.id.size() - 1);
        spec.analogs.push_back(a);
    }
    for (const std::string& d : digitals)
        spec.digitals.push_back({d, 0});
    for (int n = 1; n <= samples; ++n) {
        fixtures::ComtradeSample s;
        s.number = n;
        for (size_t c = 0; c < channels.size(); ++c)
            s.analog.push_back(static_cast<int32_t>(std::lround(
                channels[c].amplitude * std::sin(2 * kPi * n / 20.0 + static_cast<double>(c)))));
        for (size_t d = 0; d < digitals.size(); ++d)
            s.digital.push_back(n > 40 + 4 * static_cast<int>(d) ? 1 : 0);
        spec.samples.push_back(std::move(s));
    }
    return spec;
}

// A: currents in A, voltages in kV (primary values), three digital channels.
ComtradeRecordSpec recordA()
{
    return deviceRecord("Local 8", "ASCII",
                        {{"IA", "A", "0.01", "1,1,P", 2000},
                         {"IB", "A", "0.01", "1,1,P", 1900},
                         {"IC", "A", "0.01", "1,1,P", 1800},
                         {"IN", "A", "0.01", "1,1,P", 300},
                         {"VA", "kV", "0.01", "1,1,P", 6600},
                         {"VB", "kV", "0.01", "1,1,P", 6500},
                         {"VC", "kV", "0.01", "1,1,P", 6400},
                         {"VN", "kV", "0.01", "1,1,P", 200}},
                        {"TRIP A", "BKR OPEN", "RECLOSE"});
}

// B: ten channels in A and V (secondary values with their ratios), one
// digital channel, binary data.
ComtradeRecordSpec recordB()
{
    return deviceRecord("Remote 10", "BINARY",
                        {{"Ia", "A", "0.001", "600,5,S", 1879},
                         {"Ib", "A", "0.001", "600,5,S", 1800},
                         {"Ic", "A", "0.001", "600,5,S", 1700},
                         {"3I0", "A", "0.001", "600,5,S", 400},
                         {"Va", "V", "0.01", "1200,1,S", 6600},
                         {"Vb", "V", "0.01", "1200,1,S", 6500},
                         {"Vc", "V", "0.01", "1200,1,S", 6400},
                         {"3V0", "V", "0.01", "1200,1,S", 300},
                         {"I2", "A", "0.001", "600,5,S", 200},
                         {"V2", "V", "0.01", "1200,1,S", 100}},
                        {"TRIP"});
}

// C: twelve channels of another layout with three digital channels.
ComtradeRecordSpec recordC()
{
    std::vector<Channel> channels;
    for (const char* id : {"IA", "IB", "IC", "IP", "I0", "I2"})
        channels.push_back({id, "A", "0.01", "1,1,P", 1500});
    for (const char* id : {"VA", "VB", "VC", "VS", "V0", "V2"})
        channels.push_back({id, "V", "0.01", "1,1,P", 6000});
    return deviceRecord("New 12", "ASCII", channels, {"TRIP_A", "PICKUP", "CB_52A"});
}

// D: twelve channels, voltages first, no digital channels.
ComtradeRecordSpec recordD()
{
    std::vector<Channel> channels;
    for (const char* id : {"VA", "VB", "VC", "VN"})
        channels.push_back({id, "V", "0.01", "1,1,P", 6300});
    for (const char* id : {"IA", "IB", "IC", "IN", "IX", "IY", "IZ", "IW"})
        channels.push_back({id, "A", "0.01", "1,1,P", 900});
    return deviceRecord("Other 12", "BINARY", channels, {});
}

struct Exported
{
    std::string cfgAscii, datAscii, cfgBinary, datBinary, text;
    bool operator==(const Exported&) const = default;
};

struct TwoDevices : ::testing::Test
{
    testsupport::TempFolder folder;
    testsupport::OpenCommand command{folder.path()};
    std::unique_ptr<RecordState> state = std::make_unique<RecordState>();
    int exports = 0;

    std::string write(const ComtradeRecordSpec& spec, const std::string& name)
    {
        folder.write(name + ".cfg", fixtures::comtradeConfigText(spec));
        folder.write(name + ".dat", fixtures::comtradeDataBytes(spec));
        return folder.file(name + ".cfg");
    }
    void fresh() { state = std::make_unique<RecordState>(); }
    void open(const std::string& path, int slot)
    {
        ASSERT_TRUE(command.open(*state, path, slot)) << path;
    }
    // The reference's exports, every box of the set-up window ticked.
    Exported exportReference()
    {
        std::array<bool, 12> all{};
        all.fill(true);
        Exported e;
        for (ComtradeForm form : {ComtradeForm::Ascii1998, ComtradeForm::Binary1998}) {
            const ComtradePlan plan = planComtradeExport(*state, all, {}, form);
            const std::string base = folder.file("out" + std::to_string(++exports));
            const ComtradeTargets targets = comtradeTargets(base);
            Save_COMTRADE_Files(*state, plan, form, targets);
            const std::string cfg =
                folder.read(targets.configPath.substr(folder.path().size() + 1));
            const std::string dat = folder.read(targets.dataPath.substr(folder.path().size() + 1));
            (form == ComtradeForm::Ascii1998 ? e.cfgAscii : e.cfgBinary) = cfg;
            (form == ComtradeForm::Ascii1998 ? e.datAscii : e.datBinary) = dat;
        }
        const std::string text = "out" + std::to_string(++exports) + ".txt";
        Write_Text_File(folder.file(text), *state);
        e.text = folder.read(text);
        return e;
    }
    Exported alone(const std::string& path)
    {
        fresh();
        open(path, 0);
        return exportReference();
    }
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, separator);)
        fields.push_back(f);
    return fields;
}

// The configuration's channel count line and the ids of its channel lines.
struct ConfigChannels
{
    std::string counts;
    std::vector<std::string> analogIds, analogUnits, digitalIds;
};
ConfigChannels configChannels(const std::string& cfg)
{
    const auto lines = linesOf(cfg);
    ConfigChannels c;
    c.counts = lines.at(1);
    const auto counts = fieldsOf(lines.at(1), ',');
    const int analogs = std::stoi(counts.at(1));
    const int digitals = std::stoi(counts.at(2));
    for (int i = 0; i < analogs; ++i) {
        const auto f = fieldsOf(lines.at(2 + static_cast<size_t>(i)), ',');
        c.analogIds.push_back(f.at(1));
        c.analogUnits.push_back(f.at(4));
    }
    for (int i = 0; i < digitals; ++i)
        c.digitalIds.push_back(fieldsOf(lines.at(2 + static_cast<size_t>(analogs + i)), ',').at(1));
    return c;
}

// The header names and one sample's values of a text export, split at the
// white space between its columns.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

} // namespace

TEST_F(TwoDevices, EachRecordExportsAsItDoesAloneWhateverStandsBesideIt)
{
    const struct
    {
        const char* name;
        ComtradeRecordSpec first, second;
        const char *firstCounts, *secondCounts;
    } kPairs[] = {
        {"A and B", recordA(), recordB(), "11,8A,3D", "11,10A,1D"},
        {"C and D", recordC(), recordD(), "15,12A,3D", "12,12A,0D"},
    };
    for (const auto& pair : kPairs) {
        SCOPED_TRACE(pair.name);
        const std::string first = write(pair.first, std::string(pair.name).substr(0, 1) + "1");
        const std::string second = write(pair.second, std::string(pair.name).substr(0, 1) + "2");
        const Exported firstAlone = alone(first);
        const Exported secondAlone = alone(second);

        // Each alone: its own channels and digital channels, by a parser of
        // the configuration's own.
        const ConfigChannels own = configChannels(firstAlone.cfgAscii);
        EXPECT_EQ(own.counts, pair.firstCounts);
        EXPECT_EQ(configChannels(secondAlone.cfgBinary).counts, pair.secondCounts);
        ASSERT_EQ(own.analogIds.size(), pair.first.analogs.size());
        for (size_t c = 0; c < own.analogIds.size(); ++c)
            EXPECT_EQ(own.analogIds[c], pair.first.analogs[c].id);
        ASSERT_EQ(own.digitalIds.size(), pair.first.digitals.size());
        for (size_t d = 0; d < own.digitalIds.size(); ++d)
            EXPECT_EQ(own.digitalIds[d], pair.first.digitals[d].id);

        // Beside the other, in both orders, and after the reference is opened again.
        fresh();
        open(first, 0);
        open(second, 1);
        EXPECT_TRUE(exportReference() == firstAlone) << "first beside second";
        fresh();
        open(second, 0);
        open(first, 1);
        EXPECT_TRUE(exportReference() == secondAlone) << "second beside first";
        open(second, 0);
        EXPECT_TRUE(exportReference() == secondAlone) << "second opened again";
        open(first, 0);
        EXPECT_TRUE(exportReference() == firstAlone) << "first in place of second";
    }
}

TEST_F(TwoDevices, ARecordKeepsItsValuesWhateverIsOpenedBesideIt)
{
    const std::string a = write(recordA(), "a"); // voltages in kV
    const std::string b = write(recordB(), "b"); // A and V
    const std::string d = write(recordD(), "d"); // voltages first
    const ComtradeRecordSpec spec = recordB();

    // B's Ia as its file holds it, in amperes, against the text export's
    // column read without the suite's reader.
    auto checkIa = [&](const std::string& text, const char* when) {
        SCOPED_TRACE(when);
        const auto lines = linesOf(text);
        ASSERT_GT(lines.size(), 10u);
        EXPECT_EQ(words(lines[0]).at(0), "Ia");
        for (int n : {1, 5, 9}) {
            const double ia =
                testsupport::plainNumber(words(lines.at(static_cast<size_t>(n))).at(0));
            EXPECT_NEAR(ia, spec.samples[static_cast<size_t>(n - 1)].analog[0] * 0.001, 1e-6)
                << "sample " << n;
        }
    };

    fresh();
    open(b, 0);
    const std::vector<float> ownIa(state->OscFile[0].AnalogSamples.row(0).begin(),
                                   state->OscFile[0].AnalogSamples.row(0).end());
    checkIa(exportReference().text, "B alone");
    open(a, 1); // a secondary in kV beside it
    EXPECT_TRUE(
        std::equal(ownIa.begin(), ownIa.end(), state->OscFile[0].AnalogSamples.row(0).begin()));
    checkIa(exportReference().text, "B beside A");
    open(b, 0);
    checkIa(exportReference().text, "B opened again beside A");

    // B as the secondary while references of other layouts come and go.
    fresh();
    open(a, 0);
    open(b, 1);
    const std::vector<float> secondaryIa(state->OscFile[1].AnalogSamples.row(0).begin(),
                                         state->OscFile[1].AnalogSamples.row(0).end());
    EXPECT_FLOAT_EQ(secondaryIa.at(1), static_cast<float>(spec.samples[0].analog[0] * 0.001));
    for (const std::string& reference : {d, a}) {
        open(reference, 0);
        const auto row = state->OscFile[1].AnalogSamples.row(0);
        EXPECT_TRUE(std::equal(secondaryIa.begin(), secondaryIa.end(), row.begin()))
            << "after " << reference;
    }
}

// A KRV720 record opened beside a COMTRADE record: the relay's default
// boxes (no Ip, no Vs) do not untick the COMTRADE record's channels, which
// its export and plot take from the boxes.
TEST_F(TwoDevices, ARelayRecordBesideLeavesTheOthersChannelsTicked)
{
    const std::string a = write(recordA(), "a");
    fixtures::KrvRecordSpec relay;
    relay.firmwareCode = 231;
    relay.samples.resize(96);
    const auto bytes = fixtures::writeKrvRecord(relay);
    folder.write("relay.krv", std::string(bytes.begin(), bytes.end()));
    for (const int slot : {1, 0}) {
        SCOPED_TRACE(slot == 1 ? "relay record as the secondary" : "relay record as the reference");
        fresh();
        open(a, 1 - slot);
        state->SelectedFilePath = folder.file("relay.krv");
        OpenServices services{command.dialogs, command.handOff};
        const OpenOutcome outcome = Open_Data_File(*state, command.host, services, {.slot = slot});
        ASSERT_TRUE(outcome.opened);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(outcome.analogBoxes[static_cast<size_t>(c)].value, 1) << "box " << c;
        EXPECT_EQ(outcome.analogBoxes[9].value, 0); // beyond the COMTRADE record's: the relay's
    }
}
