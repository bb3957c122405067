/*
 * Reads and writes the ticks that choose which digital bits are drawn, straight in the records'
 * channel tables, with nothing kept here between calls. A tick goes through setBitDisplayed, which
 * writes the bit and its word's flag, repeats both in the other record's table where one tick
 * stands for the two, and last brings the program-wide table into line. Clearing a word and
 * setting its defaults loop over that function, so they follow the same sharing rule. Indexes are
 * checked in groupOf for writing and digitalBitEntry for reading, whose null result means no
 * change or no tick.
 */
#include "quelvor/display/DigitalBitChoices.h"

#include "quelvor/display/ChannelRows.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quelvor::display {

using record::DigitalTraceGroup;
using record::RecordState;

namespace {

// The character with code 65 + w: the program's code page up to 255; the
// Unicode character of that number for the rare record with more words.
std::string wordLetter(int w)
{
    const int code = 65 + w;
    if (code <= 255)
        return common::cp1252ToUtf8(std::string(1, static_cast<char>(code)));
    std::string utf8;
    // UTF-8 takes two bytes below 0x800 and three from there on. Word 191 has code 256, which
    // gives the bytes C4 80.
    if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
    } else {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
    return utf8;
}

int wordsOf(const record::RecordChannels& table)
{
    // The count is the last word's index, hence the + 1. The upper bound matters because groupOf
    // and digitalBitEntry index DigitalTraces on the strength of this result alone.
    return std::clamp(table.DigitalWordCount + 1, 0, static_cast<int>(table.DigitalTraces.size()));
}

bool validSlot(int slot)
{
    return slot == 0 || slot == 1;
}

// The pointer leads into the live table, so writing through it changes the record itself.
DigitalTraceGroup* groupOf(RecordState& record, int slot, int word)
{
    if (!validSlot(slot))
        return nullptr;
    record::RecordChannels& table = record::channelsOf(record, slot);
    if (word < 0 || word >= wordsOf(table))
        return nullptr;
    return &table.DigitalTraces[static_cast<std::size_t>(word)];
}

bool anyBitDisplayed(const DigitalTraceGroup& group)
{
    // Just bits 0 to 15 count, the ones setBitDisplayed accepts; an entry beyond them does not
    // keep the word's flag set.
    return std::any_of(group.Bits.begin(), group.Bits.begin() + 16,
                       [](const record::DigitalBitEntry& bit) { return bit.Displayed == 1; });
}

// The tables differ: a bit shared by name is ticked in both.
bool ownTables(const RecordState& record)
{
    // Addresses are compared, not contents: two separate tables with equal entries still need each
    // shared tick written twice.
    return &record::channelsOf(record, 0) != &record::channelsOf(record, 1);
}

// Checks slot and word but not the bit, which the caller must have kept within 0..15.
void writeBit(RecordState& record, int slot, int word, int bit, bool displayed)
{
    DigitalTraceGroup* group = groupOf(record, slot, word);
    if (!group)
        return;
    group->Bits[static_cast<std::size_t>(bit)].Displayed = displayed ? 1 : 0;
    // Worked out afresh from the whole word, since unticking one bit must leave the flag at -1
    // while another is still displayed.
    group->AnyBitDisplayed = anyBitDisplayed(*group) ? -1 : 0;
}

// The program-wide table takes the ticks of the record it describes.
void followDescribedRecord(RecordState& record)
{
    const int slot = record::describedSlot(record);
    if (slot < 0)
        return;
    const auto& own = record.OscFile[static_cast<std::size_t>(slot)].Channels.DigitalTraces;
    auto& wide = record.DigitalTraces;
    // The two tables may differ in length, so only words present in both are copied. Names and the
    // other fields stay as they are.
    for (std::size_t w = 0; w < std::min(own.size(), wide.size()); ++w) {
        wide[w].AnyBitDisplayed = own[w].AnyBitDisplayed;
        for (std::size_t b = 0; b < own[w].Bits.size(); ++b)
            wide[w].Bits[b].Displayed = own[w].Bits[b].Displayed;
    }
}

// The bits set in any of the record's own samples of the word.
std::uint16_t bitsSetInRecord(RecordState& record, int slot, int word)
{
    // setDefaultBits has checked the table's slot and the word by now, but not the slot the
    // samples come from.
    if (!validSlot(slot))
        return 0;
    std::uint16_t seen = 0;
    if (record::channelsOf(record, slot).NoDigitalDataFound != 0) {
        if (word >= record::kDigitalWords)
            return 0;
        const int last =
            std::min(record::lastSampleOfSlot(record, slot), record::kRelaySamples - 1);
        // One nonzero sample settles a bit, so the search moves on to the next bit at once.
        for (int b = 0; b < 16; ++b)
            for (int s = 1; s <= last; ++s)
                if (record.digitalBitSample(slot, word, b, s) != 0) {
                    seen |= static_cast<std::uint16_t>(1U << b);
                    break;
                }
        return seen;
    }
    auto& words = record.OscFile[static_cast<std::size_t>(slot)].DigitalWords;
    if (word >= words.rows())
        return 0;
    const auto row = words.row(word);
    // An exclusive end, one past the record's last sample and never beyond the row. Sample 0 is
    // left out.
    const std::size_t last =
        std::min(static_cast<std::size_t>(record::lastSampleOfSlot(record, slot)) + 1, row.size());
    for (std::size_t s = 1; s < last; ++s)
        seen |= static_cast<std::uint16_t>(row[s]);
    return seen;
}

} // namespace

int digitalWordsListed(const RecordState& record)
{
    return wordsOf(record::channelsOf(record, 0));
}

bool secondaryWordsListed(const RecordState& record)
{
    return secondaryTickedApart(record);
}

std::vector<DigitalWordChoice> digitalWordChoices(const RecordState& record)
{
    std::vector<DigitalWordChoice> choices;
    const bool both = secondaryWordsListed(record);
    for (int slot = 0; slot < (both ? 2 : 1); ++slot) {
        const record::RecordChannels& table = record::channelsOf(record, slot);
        // With both records listed, word 1 of a secondary whose bits come from bit samples reads
        // "[B] Sec. Group 2".
        const std::string prefix = !both ? "" : slot == 0 ? "Ref. " : "Sec. ";
        for (int w = 0; w < wordsOf(table); ++w) {
            const std::string name =
                table.NoDigitalDataFound != 0
                    ? "Group " + std::to_string(w + 1)
                    : table.DigitalTraces[static_cast<std::size_t>(w)].GroupName;
            choices.push_back({slot, w, "[" + wordLetter(w) + "] " + prefix + name});
        }
    }
    return choices;
}

std::vector<std::string> digitalWordEntries(const RecordState& record)
{
    std::vector<std::string> entries;
    // The temporary list lives until the loop ends, so its texts can be moved out rather than
    // copied.
    for (DigitalWordChoice& choice : digitalWordChoices(record))
        entries.push_back(std::move(choice.text));
    return entries;
}

const record::DigitalBitEntry* digitalBitEntry(const RecordState& record, int slot, int word,
                                               int bit)
{
    if (!validSlot(slot) || bit < 0 || bit > 15)
        return nullptr;
    const record::RecordChannels& table = record::channelsOf(record, slot);
    if (word < 0 || word >= wordsOf(table))
        return nullptr;
    return &table.DigitalTraces[static_cast<std::size_t>(word)].Bits[static_cast<std::size_t>(bit)];
}

bool bitDisplayed(const RecordState& record, int slot, int word, int bit)
{
    const record::DigitalBitEntry* own = digitalBitEntry(record, slot, word, bit);
    if (own == nullptr)
        return false;
    if (own->Displayed == 1)
        return true;
    // Ticked apart, the slot's own table has the last word. Otherwise a bit unticked here still
    // shows as ticked when the other record displays it under the same name.
    if (secondaryTickedApart(record))
        return false;
    const record::DigitalBitEntry* other = digitalBitEntry(record, 1 - slot, word, bit);
    return ownTables(record) && !record.OscFile[1].isEmpty() && other != nullptr &&
           other->Displayed == 1 && sharedDigitalChannel(record, word, bit);
}

void setBitDisplayed(RecordState& record, int slot, int word, int bit, bool displayed)
{
    // Both indexes are checked before anything is written, as writeBit relies on the bit being in
    // range.
    if (!groupOf(record, slot, word) || bit < 0 || bit > 15)
        return;
    writeBit(record, slot, word, bit, displayed);
    if (ownTables(record) && sharedDigitalChannel(record, word, bit) &&
        !secondaryTickedApart(record))
        writeBit(record, 1 - slot, word, bit, displayed);
    // Comes after both writes, because the program-wide table may describe either record.
    followDescribedRecord(record);
}

void setBitDisplayed(RecordState& record, int word, int bit, bool displayed)
{
    setBitDisplayed(record, 0, word, bit, displayed);
}

void clearWordBits(RecordState& record, int slot, int word)
{
    DigitalTraceGroup* group = groupOf(record, slot, word);
    if (!group)
        return;
    // Going bit by bit lets each one be cleared in the other record's table too where the names
    // match.
    for (int b = 0; b < 16; ++b)
        setBitDisplayed(record, slot, word, b, false);
    group->AnyBitDisplayed = 0;
    followDescribedRecord(record);
}

void clearWordBits(RecordState& record, int word)
{
    clearWordBits(record, 0, word);
}

void setDefaultBits(RecordState& record, int tableSlot, int sampleSlot, int word)
{
    DigitalTraceGroup* group = groupOf(record, tableSlot, word);
    if (!group)
        return;
    // Names and InUse come from tableSlot, the samples from sampleSlot. If the samples set bits 0
    // and 2 (0x0005) and bit 2 is not in use in the table, only bit 0 is ticked.
    const std::uint16_t seen = bitsSetInRecord(record, sampleSlot, word);
    for (int b = 0; b < 16; ++b)
        if ((seen & (1U << b)) != 0 && group->Bits[static_cast<std::size_t>(b)].InUse != 0)
            setBitDisplayed(record, tableSlot, word, b, true);
}

void setDefaultBits(RecordState& record, int slot, int word)
{
    // Here slot is the record whose samples are read, not the table written, unlike the slot of
    // setBitDisplayed and clearWordBits.
    setDefaultBits(record, 0, slot, word);
}

int nextWord(int selected, int lastWord)
{
    const int k = selected + 1;
    // With lastWord 3, word 3 is followed by 0, and previousWord goes from 0 back to 3. Both need
    // at least one word: for lastWord -1, previousWord returns -1 from word 0.
    return k > lastWord ? 0 : k;
}

int previousWord(int selected, int lastWord)
{
    const int k = selected - 1;
    return k < 0 ? lastWord : k;
}

bool noDigitalDataToShow(const RecordState& record)
{
    // All three flags must be set, so one record with digital data is enough for the window to be
    // shown. The last is the program-wide flag, not that of either record's table.
    return record.NoDigitalData[0] != 0 && record.NoDigitalData[1] != 0 &&
           record.NoDigitalDataFound != 0;
}

} // namespace quelvor::display
