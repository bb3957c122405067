/*
 * Finds the word and mask behind a map cell, then reads or flips that bit in place in the model's
 * current slot. The public calls all go through mapBit or inverterBit, which do the range checks
 * and give nothing for a cell without a word. RelayModelFlag decides whether a map word comes from
 * the group image or from the signal's own rows.
 */
#include "dandrix/editing/MapCells.h"

#include "dandrix/model/SettingsVersion.h"

namespace dandrix::editing {

using model::ParamDef;

bool BitIsSetLong(int16_t bit, int32_t word)
{
    if (bit < 0 || bit > 31)
        return false;
    // Bit 31 is the sign bit, so a negative word has it set.
    if (bit == 31)
        return word < 0;
    return (static_cast<uint32_t>(word) & (uint32_t{1} << bit)) != 0;
}

MapGeometry krv720MapGeometry(float settingsVersion)
{
    MapGeometry g;
    g.contacts = krv720Contacts(settingsVersion);
    // The limits are float literals on purpose of the comparison: 2.3 held as a float is slightly
    // below the double 2.3 and would count as older. Version 1.5 gives 16 here and 15 below.
    g.InputMapCount = settingsVersion < 1.27f ? 15 : 16;
    g.OutputMapCount = settingsVersion < 2.3f ? 15 : 23;
    return g;
}

namespace {

// The word of contact n in a KRV710 map row and its mask.
std::optional<MapBit> krv710Bit(std::vector<std::vector<int32_t>>& words, int group, int count,
                                int first, int last, int contact)
{
    // The test against 1 holds even if the range starts lower, because the word and bit arithmetic
    // below needs a contact of at least 1.
    if (contact < first || contact > last || contact < 1)
        return std::nullopt;
    if (group < 0 || group >= static_cast<int>(words.size()))
        return std::nullopt;
    auto& row = words[static_cast<std::size_t>(group)];
    const int word = (contact - 1) / 16;
    if (word >= count || word >= static_cast<int>(row.size()))
        return std::nullopt;
    MapBit b;
    b.word32 = &row[static_cast<std::size_t>(word)];
    // Contacts fill each word from bit 15 down: contact 18 is word 1, bit 14, mask 16384.
    b.mask = int32_t{1} << (15 - (contact - 1) % 16);
    return b;
}

} // namespace

// The result points straight into the slot's data, so it is meant to be used at once and not kept
// while the slot may change.
std::optional<MapBit> MapCells::mapBit(MapView view, int group, int parameter, int contact)
{
    if (group < 1 || group > model_.GroupCount || group > 8)
        return std::nullopt;
    model::SettingsSlot& s = model_.current();
    if (parameter < 0 || parameter >= model::kSpareIndex)
        return std::nullopt;
    ParamDef& e = s.table[static_cast<std::size_t>(parameter)];
    const ContactRange& c = geometry_.contacts;
    const bool input = view == MapView::Input;
    // The entry must be a signal of the map shown.
    const bool inRun =
        input ? parameter >= s.firstInputSignalIndex && parameter <= s.slotCount
              : parameter >= s.firstOutputSignalIndex && parameter < s.firstInputSignalIndex;
    if (!inRun || e.kind != (input ? model::kInputSignal : model::kOutputSignal))
        return std::nullopt;

    if (model_.RelayModelFlag != 1)
        return input ? krv710Bit(e.inputMatrix, group, s.inputMatrixSize, c.FirstContactInput,
                                 c.LastContactInput, contact)
                     : krv710Bit(e.outputMatrix, group, s.outputMatrixSize, c.FirstOutputRelay,
                                 c.LastOutputRelay, contact);

    auto& image = s.image.groups[static_cast<std::size_t>(group)];
    MapBit b;
    if (input) {
        // A signal's place within the input run is also its InputMap entry.
        const int k = parameter - s.firstInputSignalIndex;
        if (k < 0 || k > 16 || contact < c.FirstContactInput || contact > c.LastContactInput ||
            contact < 1 || contact > 12)
            return std::nullopt;
        b.word16 = &image.inputMap[static_cast<std::size_t>(k)];
        // Input 1 has mask 2048 and input 12 has mask 1.
        b.mask = int32_t{1} << (12 - contact);
        return b;
    }
    if (contact < c.FirstOutputRelay || contact > c.LastOutputRelay)
        return std::nullopt;
    int bit = 0;
    try {
        // The signal's default value serves as its bit number. One that does not convert to a
        // number leaves the cell without a word.
        bit = model::valueToInt32(e.defaultValue);
    } catch (...) {
        return std::nullopt;
    }
    if (bit < 0 || bit > 63)
        return std::nullopt;
    // Each relay has two words, the last relay first. With LastOutputRelay 8, relay 7 and bit 35
    // this gives entry 3, and the mask is bit 3, or 8.
    const int entry = (c.LastOutputRelay - contact) * 2 + (bit >= 32 ? 1 : 0);
    if (entry < 0 || entry > geometry_.OutputMapCount ||
        entry >= static_cast<int>(image.outputMap.size()))
        return std::nullopt;
    b.word32 = &image.outputMap[static_cast<std::size_t>(entry)];
    // The shift is unsigned because bit 31 would not fit a signed one.
    b.mask = static_cast<int32_t>(uint32_t{1} << (bit % 32));
    return b;
}

std::optional<MapBit> MapCells::inverterBit(int group, int input)
{
    if (group < 1 || group > 8 || input < 1 || input > 12)
        return std::nullopt;
    MapBit b;
    b.word16 = &model_.current().image.groups[static_cast<std::size_t>(group)].inputInverter;
    // Same bit order as the input map: input 3 is bit 9, mask 512.
    b.mask = int32_t{1} << (12 - input);
    return b;
}

namespace {

bool isSet(const MapBit& b)
{
    // A negative 16-bit word widens with its sign, which does not matter here, as its masks go no
    // higher than 2048.
    return b.word32 ? (static_cast<uint32_t>(*b.word32) & static_cast<uint32_t>(b.mask)) != 0
                    : (*b.word16 & b.mask) != 0;
}

// Exclusive-or changes only the masked bit, so a second flip restores the word.
void flip(const MapBit& b)
{
    if (b.word32)
        *b.word32 =
            static_cast<int32_t>(static_cast<uint32_t>(*b.word32) ^ static_cast<uint32_t>(b.mask));
    else
        *b.word16 = static_cast<int16_t>(*b.word16 ^ b.mask);
}

} // namespace

std::optional<bool> MapCells::mapCell(MapView view, int group, int parameter, int contact)
{
    const auto b = mapBit(view, group, parameter, contact);
    if (!b)
        return std::nullopt;
    return isSet(*b);
}

// Changes the map word alone; the slot's modified flag is not set here.
bool MapCells::toggleMapCell(MapView view, int group, int parameter, int contact)
{
    const auto b = mapBit(view, group, parameter, contact);
    if (!b)
        return false;
    flip(*b);
    return true;
}

std::optional<bool> MapCells::inverterCell(int group, int input)
{
    const auto b = inverterBit(group, input);
    if (!b)
        return std::nullopt;
    return isSet(*b);
}

bool MapCells::toggleInverterCell(int group, int input)
{
    const auto b = inverterBit(group, input);
    if (!b)
        return false;
    flip(*b);
    return true;
}

} // namespace dandrix::editing
