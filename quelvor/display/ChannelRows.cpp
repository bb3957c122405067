/*
 * Works out which of two records names, owns and draws each analog or digital row, and with what
 * gain. Slot 0 is the reference record and slot 1 the secondary one. Analog rows pair up by
 * channel number, digital ones by word, bit and trimmed name. Both slots may resolve to one
 * channel table, which the digital functions detect by comparing addresses. The state is only
 * read, and each call works its answer out afresh.
 */
#include "quelvor/display/ChannelRows.h"

#include "quelvor/record/ChannelUnits.h"

#include <algorithm>
#include <string_view>

namespace quelvor::display {

using record::RecordChannels;
using record::RecordState;

namespace {

std::string_view trimmed(std::string_view text)
{
    // Only spaces are cut, not tabs. The result is a view into the caller's text, which must
    // outlive it.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool secondaryOpen(const RecordState& state)
{
    return !state.OscFile[1].isEmpty();
}

std::string channelName(const RecordState& state, int slot, int channel)
{
    if (channel < 0 || channel >= record::kAnalogChannels)
        return {};
    return record::channelsOf(state, slot).AnalogChannelNames[static_cast<std::size_t>(channel)];
}

int wordsOf(const RecordChannels& table)
{
    // DigitalWordCount serves as the highest word index: -1 means no words, 0 means one. The clamp
    // keeps loops inside DigitalTraces whatever the record holds.
    return std::clamp(table.DigitalWordCount + 1, 0, static_cast<int>(table.DigitalTraces.size()));
}

const record::DigitalBitEntry* bitOf(const RecordChannels& table, int word, int bit)
{
    // Loops bounded by wordsOf and 16 bits never get null here, so they may dereference the result
    // unchecked.
    if (word < 0 || word >= wordsOf(table) || bit < 0 || bit > 15)
        return nullptr;
    return &table.DigitalTraces[static_cast<std::size_t>(word)].Bits[static_cast<std::size_t>(bit)];
}

bool displayedIn(const RecordChannels& table, int word, int bit, bool anyWord)
{
    // With anyWord the word's AnyBitDisplayed flag is ignored, so a ticked bit counts even where
    // that flag is 0.
    const record::DigitalBitEntry* entry = bitOf(table, word, bit);
    return entry != nullptr &&
           (anyWord || table.DigitalTraces[static_cast<std::size_t>(word)].AnyBitDisplayed != 0) &&
           entry->Displayed == 1;
}

} // namespace

bool recordHasChannel(const RecordState& state, int slot, int channel)
{
    if (slot < 0 || slot > 1 || channel < 0 || channel >= record::kAnalogChannels)
        return false;
    const record::OscFileRecord& r = state.OscFile[static_cast<std::size_t>(slot)];
    // Such a slot counts as having every channel in range, even when it is empty, so callers
    // asking about slot 1 test secondaryOpen as well.
    if (r.OpenGeneration == 0)
        return true;
    // A relay record's further channels (reference and auxiliary inputs)
    // are its own too, though the set-up window has no box for them.
    if (r.FileType != "CFG")
        return !r.isEmpty();
    return channel < record::analogChannelCount(state, slot);
}

AnalogRowNames analogRowNames(const RecordState& state, int channel)
{
    AnalogRowNames names;
    const bool reference = recordHasChannel(state, 0, channel);
    if (reference)
        names.reference = channelName(state, 0, channel);
    if (secondaryOpen(state) && recordHasChannel(state, 1, channel)) {
        // The secondary name is kept only where it adds something: "IA" against "IA " leaves it
        // empty, as the two match once trimmed.
        const std::string own = channelName(state, 1, channel);
        if (!reference || trimmed(own) != trimmed(names.reference))
            names.secondary = own;
    }
    return names;
}

std::string analogRowCaption(const RecordState& state, int channel)
{
    const AnalogRowNames names = analogRowNames(state, channel);
    const std::string_view reference = trimmed(names.reference);
    const std::string_view secondary = trimmed(names.secondary);
    // A lone reference name is returned with its spaces, a lone secondary one trimmed. Names "IA"
    // and "IB" give "IA / IB".
    if (secondary.empty())
        return names.reference;
    if (reference.empty())
        return std::string(secondary);
    return std::string(reference) + " / " + std::string(secondary);
}

int analogRowOwner(const RecordState& state, int channel)
{
    // Falls back to slot 0 when neither record has the channel, so the result is always a valid
    // slot.
    if (recordHasChannel(state, 0, channel) || !secondaryOpen(state))
        return 0;
    return recordHasChannel(state, 1, channel) ? 1 : 0;
}

bool analogRowIsCurrent(const RecordState& state, int channel)
{
    if (channel < 0 || channel >= record::kAnalogChannels)
        return false;
    return record::channelsOf(state, analogRowOwner(state, channel))
               .AnalogChannelUnits[static_cast<std::size_t>(channel)] == "A";
}

std::array<double, 2> analogRowGains(const RecordState& state, int channel, double currentGain,
                                     double voltageGain)
{
    const bool row = analogRowIsCurrent(state, channel);
    std::array<double, 2> gains{};
    for (int slot = 0; slot < 2; ++slot) {
        // An empty slot borrows the row's kind. Open records are judged separately, so a channel
        // that is a current in one and a voltage in the other gets currentGain and voltageGain,
        // each times its own record's plotUnitsPerStored factor.
        const bool current = state.OscFile[static_cast<std::size_t>(slot)].isEmpty()
                                 ? row
                                 : record::isCurrentChannel(state, slot, channel);
        gains[static_cast<std::size_t>(slot)] = (current ? currentGain : voltageGain) *
                                                record::plotUnitsPerStored(state, slot, current);
    }
    return gains;
}

bool sharedDigitalChannel(const RecordState& state, int word, int bit)
{
    const RecordChannels& reference = record::channelsOf(state, 0);
    const RecordChannels& secondary = record::channelsOf(state, 1);
    // With one table for both slots, a bit is shared as soon as it exists.
    if (&reference == &secondary)
        return bitOf(reference, word, bit) != nullptr;
    const record::DigitalBitEntry* a = bitOf(reference, word, bit);
    const record::DigitalBitEntry* b = bitOf(secondary, word, bit);
    // Two blank names compare equal, so unnamed bits at the same place are shared.
    return a != nullptr && b != nullptr && trimmed(a->BitName) == trimmed(b->BitName);
}

bool secondaryTickedApart(const RecordState& state)
{
    const RecordChannels& reference = record::channelsOf(state, 0);
    const RecordChannels& secondary = record::channelsOf(state, 1);
    if (!secondaryOpen(state) || &reference == &secondary)
        return false;
    for (int w = 0; w < wordsOf(secondary); ++w)
        for (int b = 0; b < 16; ++b) {
            const record::DigitalBitEntry* bit = bitOf(secondary, w, b);
            // One used or named bit without a counterpart in the reference is enough to set the
            // whole record apart.
            if ((bit->InUse != 0 || !bit->BitName.empty()) && !sharedDigitalChannel(state, w, b))
                return true;
        }
    return false;
}

std::vector<DigitalRow> digitalRows(const RecordState& state, bool anyWord)
{
    std::vector<DigitalRow> rows;
    const RecordChannels& reference = record::channelsOf(state, 0);
    const RecordChannels& secondary = record::channelsOf(state, 1);
    const bool own = &reference != &secondary;
    const bool apart = secondaryTickedApart(state);
    for (int w = 0; w < wordsOf(reference); ++w)
        for (int b = 0; b < 16; ++b) {
            const bool shared = sharedDigitalChannel(state, w, b);
            const bool referenceTicked = displayedIn(reference, w, b, anyWord);
            // Without a table of its own the secondary has no separate ticks, so the reference's
            // tick alone decides.
            const bool secondaryTicked = own && shared && displayedIn(secondary, w, b, anyWord);
            if (!referenceTicked && !secondaryTicked)
                continue;
            // Ticked apart, each record's trace follows its own tick.
            const std::array<bool, 2> drawn =
                apart ? std::array<bool, 2>{referenceTicked, secondaryTicked}
                      : std::array<bool, 2>{true, shared};
            rows.push_back({w, b, 0, drawn, bitOf(reference, w, b)->BitName,
                            reference.NoDigitalDataFound != 0});
        }
    if (!own || !secondaryOpen(state))
        return rows;
    // Adds only bits the first pass could not pair, after all reference rows. The same word and
    // bit can therefore appear twice, once per record, when the names differ.
    for (int w = 0; w < wordsOf(secondary); ++w)
        for (int b = 0; b < 16; ++b)
            if (displayedIn(secondary, w, b, anyWord) && !sharedDigitalChannel(state, w, b))
                rows.push_back({w,
                                b,
                                1,
                                {false, true},
                                bitOf(secondary, w, b)->BitName,
                                secondary.NoDigitalDataFound != 0});
    return rows;
}

} // namespace quelvor::display
