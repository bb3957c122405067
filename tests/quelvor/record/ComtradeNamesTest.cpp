// The names and units of a COMTRADE configuration in the text encodings
// writers use: UTF-8 (the 2013 revision) and Windows-1252.
#include "quelvor/record/ComtradeConfigReader.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include "tools/fixtures/quelvor/ComtradeFixture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace quelvor::record;

namespace {
// What the file's bytes hold and what the record shows of them.
struct Names
{
    // The brace lists in kCases fill these by position, so their order matters.
    std::string station, device, analog, units, digital;
};

struct Case
{
    const char* what;
    std::string byteOrderMark;
    Names written;           // bytes
    Names shown;             // the suite's text (UTF-8)
    std::string slotStation; // the slot's 16-character station name
    // The first character of the shown units in upper case: "k?" gives "K".
    std::string unitLetter;
};

// Some literals are split after a hex escape because the escape takes in every hex digit that
// follows: unsplit, "\xBC" and "d" would be read as one number.
const Case kCases[] = {
    {"ASCII",
     "",
     {"North Yard", "Relay 7", "IA", "A", "TRIP"},
     {"North Yard", "Relay 7", "IA", "A", "TRIP"},
     "North Yard      ",
     "A"},
    {"UTF-8 that Windows-1252 holds",
     "",
     {"Z\xC3\xBCrich S\xC3\xBC"
      "d",
      "Rel\xC3\xA9 \xE2\x82\xAC", "I\xC3\xB8",
      "\xC2\xB5"
      "A",
      "D\xC3\xA9"
      "clench\xC3\xA9"},
     {"Z\u00FCrich S\u00FCd", "Rel\u00E9 \u20AC", "I\u00F8", "\u00B5A", "D\u00E9clench\u00E9"},
     "Z\u00FCrich S\u00FCd      ",
     "\u00B5"},
    {"UTF-8 beyond Windows-1252: one ? a character",
     "",
     {"\xED\x84\xB0\xED\x8C\x8C\xED\x81\xAC \xEB\xB3\x80\xEC\xA0\x84\xEC\x86\x8C",
      "\xE7\x94\xB5\xE6\xB5\x81", "\xCE\xA9", "k\xCE\xA9", "\xD0\x9E\xD0\xA2\xD0\x9A\xD0\x9B"},
     {"??? ???", "??", "?", "k?", "????"},
     "??? ???         ",
     "K"},
    {"UTF-8 with a byte-order mark",
     "\xEF\xBB\xBF",
     {"Ni\xC5\xA1", "Relay", "IA", "A", "TRIP"},
     {"Ni\u0161", "Relay", "IA", "A", "TRIP"},
     "Ni\u0161             ",
     "A"},
    {"Windows-1252",
     "",
     {"Z\xFCrich", "Rel\xE9 \x80", "I\xF8",
      "\xB5"
      "A",
      "Tr\xE9p"},
     {"Z\u00FCrich", "Rel\u00E9 \u20AC", "I\u00F8", "\u00B5A", "Tr\u00E9p"},
     "Z\u00FCrich          ",
     "\u00B5"},
    // One byte that is no UTF-8 makes the whole file Windows-1252, as before.
    {"UTF-8 and Windows-1252 mixed",
     "",
     {"Z\xC3\xBCrich", "Relay", "IA",
      "\xB5"
      "A",
      "TRIP"},
     {"Z\u00C3\u00BCrich", "Relay", "IA", "\u00B5A", "TRIP"},
     "Z\u00C3\u00BCrich         ",
     "\u00B5"},
};

// GoogleTest finds this through the namespace of Case, so it must stay beside the type; failures
// then show the description instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class ComtradeNames : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P(ComtradeNames, AreTheSuitesTextWhicheverEncodingTheFileHas)
{
    const Case& c = GetParam();
    fixtures::ComtradeRecordSpec spec;
    // The station is the first field of the configuration, so a mark put before it becomes the
    // first bytes of the file.
    spec.station = c.byteOrderMark + c.written.station;
    spec.device = c.written.device;
    // The second channel is plain ASCII in every case and shows that an encoded neighbour does not
    // disturb it.
    spec.analogs = {{c.written.analog, c.written.units, "1", "0"}, {"VA", "kV", "1", "0"}};
    spec.digitals = {{c.written.digital, 0}};
    // Each sample holds its number, then one value for each analog channel and one for each
    // digital channel.
    spec.samples = {{1, {1, 2}, {1}}, {2, {3, 4}, {0}}};
    testsupport::TempFolder folder;
    folder.write("rec.cfg", fixtures::comtradeConfigText(spec));
    folder.write("rec.dat", fixtures::comtradeDataBytes(spec));
    RecordState onShow;
    const RecordRead read = Open_COMTRADE_File(
        folder.file("rec.cfg"), RecordRead(prepareSlotForRead(onShow, 0, "rec.cfg"), 0));
    // Stops the case here, since the checks below index channels that a refused read may not have
    // filled.
    ASSERT_FALSE(read.refused) << (read.messages.empty() ? "" : read.messages[0].text);

    const RecordState& state = read.record;
    EXPECT_EQ(state.Comtrade.Station, c.shown.station);
    EXPECT_EQ(state.Comtrade.DeviceId, c.shown.device);
    EXPECT_EQ(state.OscFile[0].StationName, c.slotStation);
    EXPECT_EQ(state.AnalogChannelNames[0], c.shown.analog);
    // This table is keyed by channel number from 1, while the name and unit lists count from 0;
    // both lines look at the same channel.
    EXPECT_EQ(state.ComtradeAnalogChannels[1].Units, c.shown.units);
    EXPECT_EQ(state.AnalogChannelUnits[0], c.unitLetter);
    EXPECT_EQ(state.AnalogChannelNames[1], "VA");
    EXPECT_EQ(state.DigitalTraces[0].Bits[0].BitName, c.shown.digital);
    // The rest of the file reads the same in either encoding.
    EXPECT_EQ(state.Comtrade.RevisionYear, "1999");
    // The spec sets no revision, stamps or rates, so these expected values follow the fixture's
    // defaults and change with them.
    EXPECT_EQ(state.Comtrade.TriggerTime, "10:00:00.036667");
    EXPECT_EQ(state.SamplesPerCycle, 20);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ComtradeNames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest wants names of letters, digits and underscores, without
                             // duplicates. "UTF-8 with a byte-order mark" becomes
                             // "UTF8withabyteordermark", so two descriptions must differ in more
                             // than punctuation.
                             std::string name;
                             for (const char ch : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });
