#include "quelvor/display/DigitalBitChoices.h"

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
    if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
    } else {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
    return utf8;
}

DigitalTraceGroup* groupOf(RecordState& record, int word)
{
    if (word < 0 || word >= digitalWordsListed(record))
        return nullptr;
    return &record.DigitalTraces[static_cast<std::size_t>(word)];
}

bool anyBitDisplayed(const DigitalTraceGroup& group)
{
    return std::any_of(group.Bits.begin(), group.Bits.begin() + 16,
                       [](const record::DigitalBitEntry& bit) { return bit.Displayed == 1; });
}

// The bits set in any of the active record's own samples of the word.
std::uint16_t bitsSetInRecord(RecordState& record, int slot, int word)
{
    if (slot < 0 || slot > 1)
        return 0;
    std::uint16_t seen = 0;
    if (record.NoDigitalDataFound != 0) {
        if (word >= record::kDigitalWords)
            return 0;
        const int last =
            std::min(record::lastSampleOfSlot(record, slot), record::kRelaySamples - 1);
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
    const std::size_t last =
        std::min(static_cast<std::size_t>(record::lastSampleOfSlot(record, slot)) + 1, row.size());
    for (std::size_t s = 1; s < last; ++s)
        seen |= static_cast<std::uint16_t>(row[s]);
    return seen;
}

} // namespace

int digitalWordsListed(const RecordState& record)
{
    return std::clamp(record.DigitalWordCount + 1, 0,
                      static_cast<int>(record.DigitalTraces.size()));
}

std::vector<std::string> digitalWordEntries(const RecordState& record)
{
    std::vector<std::string> entries;
    const int words = digitalWordsListed(record);
    entries.reserve(static_cast<std::size_t>(words));
    for (int w = 0; w < words; ++w) {
        const std::string name = record.NoDigitalDataFound != 0
                                     ? "Group " + std::to_string(w + 1)
                                     : record.DigitalTraces[static_cast<std::size_t>(w)].GroupName;
        entries.push_back("[" + wordLetter(w) + "] " + name);
    }
    return entries;
}

void setBitDisplayed(RecordState& record, int word, int bit, bool displayed)
{
    DigitalTraceGroup* group = groupOf(record, word);
    if (!group || bit < 0 || bit > 15)
        return;
    group->Bits[static_cast<std::size_t>(bit)].Displayed = displayed ? 1 : 0;
    group->AnyBitDisplayed = anyBitDisplayed(*group) ? -1 : 0;
}

void clearWordBits(RecordState& record, int word)
{
    DigitalTraceGroup* group = groupOf(record, word);
    if (!group)
        return;
    for (int b = 0; b < 16; ++b)
        group->Bits[static_cast<std::size_t>(b)].Displayed = 0;
    group->AnyBitDisplayed = 0;
}

void setDefaultBits(RecordState& record, int slot, int word)
{
    DigitalTraceGroup* group = groupOf(record, word);
    if (!group)
        return;
    const std::uint16_t seen = bitsSetInRecord(record, slot, word);
    for (int b = 0; b < 16; ++b) {
        auto& bit = group->Bits[static_cast<std::size_t>(b)];
        if ((seen & (1U << b)) != 0 && bit.InUse != 0) {
            bit.Displayed = 1;
            group->AnyBitDisplayed = -1;
        }
    }
}

int nextWord(int selected, int lastWord)
{
    const int k = selected + 1;
    return k > lastWord ? 0 : k;
}

int previousWord(int selected, int lastWord)
{
    const int k = selected - 1;
    return k < 0 ? lastWord : k;
}

bool noDigitalDataToShow(const RecordState& record)
{
    return record.NoDigitalData[0] != 0 && record.NoDigitalData[1] != 0 &&
           record.NoDigitalDataFound != 0;
}

} // namespace quelvor::display
