#include "quelvor/display/DigitalBitChoices.h"
#include "quelvor/display/IoNamesTables.h"

#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/RecordModel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace quelvor::display;
using quelvor::record::RecordState;

namespace {

// Words 0..words-1 named "W<w>", every bit in use and not displayed, and the
// digital words of both slots over samples 0..samples.
RecordState wordsRecord(int words, int samples)
{
    RecordState r;
    r.SampleCount = samples;
    r.DigitalWordCount = static_cast<int16_t>(words - 1);
    r.DigitalTraces.assign(static_cast<size_t>(words), {});
    for (int w = 0; w < words; ++w) {
        auto& g = r.DigitalTraces[static_cast<size_t>(w)];
        g.GroupName = "W" + std::to_string(w);
        for (int b = 0; b < 16; ++b)
            g.Bits[static_cast<size_t>(b)].InUse = -1;
    }
    for (auto& f : r.OscFile)
        f.DigitalWords.resize(words, samples + 1);
    return r;
}

std::vector<int> displayedBits(const RecordState& r, int word)
{
    std::vector<int> bits;
    for (int b = 0; b <= 16; ++b)
        if (r.DigitalTraces[static_cast<size_t>(word)].Bits[static_cast<size_t>(b)].Displayed == 1)
            bits.push_back(b);
    return bits;
}

} // namespace

TEST(DigitalBitChoices, EntriesLetterTheWordsAndNameThem)
{
    RecordState relay = wordsRecord(17, 1);
    const auto entries = digitalWordEntries(relay);
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[0], "[A] W0");
    EXPECT_EQ(entries[16], "[Q] W16");

    // Bits from DigitalBitSamples: the words are numbered groups.
    RecordState ascii = wordsRecord(3, 1);
    ascii.NoDigitalDataFound = -1;
    EXPECT_EQ(digitalWordEntries(ascii),
              (std::vector<std::string>{"[A] Group 1", "[B] Group 2", "[C] Group 3"}));

    // A COMTRADE record without status channels lists nothing; a word count
    // past the table lists the table only.
    RecordState none = wordsRecord(0, 1);
    none.DigitalWordCount = -1;
    EXPECT_TRUE(digitalWordEntries(none).empty());
    RecordState shortTable = wordsRecord(2, 1);
    shortTable.DigitalWordCount = 16;
    EXPECT_EQ(digitalWordEntries(shortTable).size(), 2u);

    // A recorder with hundreds of status words runs past "Z": the letters are
    // the characters that follow, and always one character.
    RecordState many = wordsRecord(200, 1);
    const auto lettered = digitalWordEntries(many);
    EXPECT_EQ(lettered[26], "[[] W26");
    EXPECT_EQ(lettered[190], "[\xC3\xBF] W190"); // code 255
    EXPECT_EQ(lettered[191], "[\xC4\x80] W191"); // code 256
}

TEST(DigitalBitChoices, TickWritesTheBitAndTheWordsFlag)
{
    RecordState r = wordsRecord(2, 1);
    // Entry 16 is no bit of the word: it never makes the word count as shown.
    r.DigitalTraces[1].Bits[16].Displayed = 1;
    setBitDisplayed(r, 1, 15, true);
    setBitDisplayed(r, 1, 3, true);
    EXPECT_EQ(displayedBits(r, 1), (std::vector<int>{3, 15, 16}));
    EXPECT_EQ(r.DigitalTraces[1].AnyBitDisplayed, -1);
    setBitDisplayed(r, 1, 3, false);
    EXPECT_EQ(r.DigitalTraces[1].AnyBitDisplayed, -1);
    setBitDisplayed(r, 1, 15, false);
    EXPECT_EQ(r.DigitalTraces[1].AnyBitDisplayed, 0);
    EXPECT_EQ(r.DigitalTraces[0].AnyBitDisplayed, 0);

    // Outside the words and bits: nothing.
    const auto before = r.DigitalTraces;
    for (auto [word, bit] :
         std::initializer_list<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, 16}, {0, -1}})
        setBitDisplayed(r, word, bit, true);
    EXPECT_EQ(displayedBits(r, 0), std::vector<int>{});
    EXPECT_EQ(r.DigitalTraces[1].Bits[16].Displayed, before[1].Bits[16].Displayed);

    setBitDisplayed(r, 0, 4, true);
    setBitDisplayed(r, 1, 4, true);
    clearWordBits(r, 1);
    EXPECT_EQ(displayedBits(r, 1), std::vector<int>{16});
    EXPECT_EQ(r.DigitalTraces[1].AnyBitDisplayed, 0);
    EXPECT_EQ(displayedBits(r, 0), std::vector<int>{4}); // only the chosen word
}

TEST(DigitalBitChoices, SetDefaultsTicksTheInUseBitsActiveInTheRecord)
{
    RecordState r = wordsRecord(2, 10);
    auto& words = r.OscFile[0].DigitalWords;
    words.at(1, 0) = 1 << 0;                        // sample 0 is before the record
    words.at(1, 1) = 1 << 2;                        // first sample
    words.at(1, 10) = static_cast<int16_t>(0x8000); // last sample, sign bit
    words.at(1, 5) = 1 << 6;                        // bit 6 is not in use
    r.OscFile[0].DigitalWords.at(0, 4) = 1 << 9;    // another word
    r.OscFile[1].DigitalWords.at(1, 3) = 1 << 11;   // the other record
    r.DigitalTraces[1].Bits[6].InUse = 0;
    r.DigitalTraces[1].Bits[8].Displayed = 1; // ticked before: stays
    setDefaultBits(r, 0, 1);
    EXPECT_EQ(displayedBits(r, 1), (std::vector<int>{2, 8, 15}));
    EXPECT_EQ(r.DigitalTraces[1].AnyBitDisplayed, -1);
    EXPECT_EQ(displayedBits(r, 0), std::vector<int>{});

    // The secondary record when it is the active one.
    setDefaultBits(r, 1, 1);
    EXPECT_EQ(displayedBits(r, 1), (std::vector<int>{2, 8, 11, 15}));

    // A word whose bits never change from 0 keeps its ticks and its flag.
    RecordState quiet = wordsRecord(1, 10);
    quiet.DigitalTraces[0].Bits[1].Displayed = 1;
    setDefaultBits(quiet, 0, 0);
    EXPECT_EQ(displayedBits(quiet, 0), std::vector<int>{1});
    EXPECT_EQ(quiet.DigitalTraces[0].AnyBitDisplayed, 0);

    // A table longer than the record's arrays: nothing to read, nothing ticked.
    RecordState wide = wordsRecord(3, 10);
    wide.OscFile[0].DigitalWords.resize(1, 11);
    setDefaultBits(wide, 0, 2);
    EXPECT_EQ(displayedBits(wide, 2), std::vector<int>{});
}

TEST(DigitalBitChoices, SetDefaultsReadsTheBitSamplesOfTheAsciiRecords)
{
    RecordState r = wordsRecord(2, 96);
    r.NoDigitalDataFound = -1;
    // The words hold a bit the bit samples do not: it is not read.
    r.OscFile[0].DigitalWords.at(1, 5) = 1 << 0;
    r.digitalBitSample(0, 1, 3, 96) = 0x00F0; // a pattern, not only -1
    r.digitalBitSample(0, 1, 4, 0) = -1;      // before the record
    r.digitalBitSample(1, 1, 5, 7) = -1;      // the other record
    setDefaultBits(r, 0, 1);
    EXPECT_EQ(displayedBits(r, 1), std::vector<int>{3});

    // A count past the bit-sample arrays reads as far as they go.
    r.SampleCount = 100000;
    r.digitalBitSample(0, 1, 9, quelvor::record::kRelaySamples - 1) = -1;
    setDefaultBits(r, 0, 1);
    EXPECT_EQ(displayedBits(r, 1), (std::vector<int>{3, 9}));
}

TEST(DigitalBitChoices, NextAndPreviousWrap)
{
    struct Case
    {
        int selected, last, next, previous;
    };
    for (const Case c :
         {Case{0, 16, 1, 16}, Case{16, 16, 0, 15}, Case{7, 16, 8, 6}, Case{0, 0, 0, 0}}) {
        EXPECT_EQ(nextWord(c.selected, c.last), c.next) << c.selected << "/" << c.last;
        EXPECT_EQ(previousWord(c.selected, c.last), c.previous) << c.selected << "/" << c.last;
    }
}

TEST(DigitalBitChoices, DigitalMenuRefusesOnlyWhenNoRecordHasDigitalData)
{
    struct Case
    {
        int16_t reference, secondary, bitSamples;
        bool refused;
    };
    for (const Case c : {Case{-1, -1, -1, true}, Case{0, -1, -1, false}, Case{-1, 0, -1, false},
                         Case{-1, -1, 0, false}}) {
        RecordState r;
        r.NoDigitalData = {c.reference, c.secondary};
        r.NoDigitalDataFound = c.bitSamples;
        EXPECT_EQ(noDigitalDataToShow(r), c.refused) << c.reference << c.secondary << c.bitSamples;
    }
}

TEST(IoNamesTables, KindAndHeightFollowTheTag)
{
    struct Case
    {
        const char* tag;
        const char* caption;
        const char* kindWord;
        int count;
        int height;
    };
    for (const Case c : {Case{"INPUT", "Input Names", "Input", 12, 4735},
                         Case{"OUTPUT", "Output Names", "Output", 18, 6535},
                         Case{"", "Output Names", "Output", 18, 6535}}) {
        const IoNamesKind kind = ioNamesKind(c.tag);
        EXPECT_EQ(kind.caption, c.caption);
        EXPECT_EQ(kind.kindWord, c.kindWord);
        EXPECT_EQ(kind.count, c.count);
        EXPECT_EQ(ioNamesWindowHeight(kind.count), c.height) << c.tag;
    }
}

TEST(IoNamesTables, StoredNamesRenameOnlyTheInputAndOutputBits)
{
    RecordState r;
    quelvor::record::Reset_Digital_Traces_For_COMTRADE(r);
    quelvor::record::Dimension_Record_Arrays(r, 0, quelvor::record::kDefaultTickedChannels);
    r.FileTypeCode = quelvor::record::filetype::Krv;
    r.RelayFirmwareVersion = 2.31f;
    for (int i = 1; i <= 12; ++i)
        r.Settings.InputNames[static_cast<size_t>(i)] = "in" + std::to_string(i);
    for (int i = 1; i <= 18; ++i)
        r.Settings.OutputNames[static_cast<size_t>(i)] = "out" + std::to_string(i);
    quelvor::record::Init_Digital_Traces(r);
    EXPECT_EQ(storedIoNames(r, "INPUT").size(), 12u);
    EXPECT_EQ(storedIoNames(r, "OUTPUT").back(), "out18");

    // What the open set must stay: ticks, the rate, the word count.
    r.DigitalTraces[13].Bits[0].Displayed = 1;
    r.SamplesPerCycle = 32;
    r.DigitalWordCount = 4;
    std::vector<std::string> inputs = storedIoNames(r, "INPUT");
    inputs[11] = "Breaker 52a"; // input 12, word 13 bit 0
    inputs[0] = "";             // input 1, word 13 bit 11
    storeIoNames(r, "INPUT", inputs);
    EXPECT_EQ(r.Settings.InputNames[12], "Breaker 52a");
    EXPECT_EQ(r.Settings.InputNames[1], "");
    EXPECT_EQ(r.DigitalTraces[13].Bits[0].BitName, "Breaker 52a");
    EXPECT_EQ(r.DigitalTraces[13].Bits[11].BitName, "");
    EXPECT_EQ(r.DigitalTraces[13].Bits[11].InUse, -1);
    EXPECT_EQ(r.DigitalTraces[13].Bits[0].Displayed, 1);
    EXPECT_EQ(r.SamplesPerCycle, 32);
    EXPECT_EQ(r.DigitalWordCount, 4);
    EXPECT_EQ(r.Settings.OutputNames[1], "out1"); // the other table untouched

    std::vector<std::string> outputs = storedIoNames(r, "OUTPUT");
    outputs[17] = "Trip coil";
    storeIoNames(r, "OUTPUT", outputs);
    EXPECT_EQ(r.DigitalTraces[15].Bits[0].BitName, "Trip coil"); // output 18
    EXPECT_EQ(r.Settings.InputNames[12], "Breaker 52a");
}
