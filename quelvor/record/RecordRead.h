#pragma once
// What every record reader takes and gives. A reader is a function from the
// file's bytes, a RecordRead about to start (the open-record table that
// prepareSlotForRead made, and the slot it is for) and a small read context
// to a RecordRead: the table with the slot read, the messages to show and what the open command
// does after the commit. No reader shows anything or calls back into a window.
//
// A file that cannot be read at all (file errors, a file that is short,
// truncated or not a record) throws common::RuntimeException for the open
// command's general message; nothing is returned then.

#include "quelvor/record/RecordState.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quelvor::record {

// The analog boxes ticked while a record is read: the set-up window's
// reset ticks these before the new record is shown.
inline constexpr std::bitset<kAnalogChannels> kDefaultTickedChannels{0b101'1101'0111};

struct ReadContext
{
    // "Interpolate Data Samples When Opening Files", as the open command settled it.
    bool interpolate = false;
    // Analog boxes ticked: channel 3 counts for the current peak only when ticked.
    std::bitset<kAnalogChannels> ticked = kDefaultTickedChannels;
    // "Detect Active Digital Channels when opening a file".
    bool detectActiveDigitalChannels = false;
    // The year of a record whose file carries none; 0 for this computer's.
    int year = 0;
};

// A text for the user. The open command shows each in its form.
struct ReadMessage
{
    enum class Kind {
        Error,   // OK, exclamation mark, the program's title
        Warning, // OK, exclamation mark, titled "Warning"
        Note,    // OK, no icon, titled "Warning"
        Refusal, // OK and Cancel, exclamation mark: a secondary record that cannot join
    };
    Kind kind = Kind::Error;
    std::string text;
    bool operator==(const ReadMessage&) const = default;
};

struct RecordRead
{
    RecordRead() = default;
    // A read about to start: the table prepareSlotForRead made for the slot.
    RecordRead(RecordState table, int slotRead) : record(std::move(table)), slot(slotRead) {}

    // The table with the slot read. When refused, it holds what the read had
    // reached and must not be committed.
    RecordState record;
    // The slot read: 0 the reference record, 1 the secondary.
    int slot = 0;
    bool refused = false;
    std::vector<ReadMessage> messages;
    // The horizontal scroll bar's new maximum; -1 leaves it.
    int scrollMaximum = -1;
    // A KRV720 record's settings and logic images, for the settings hand-off
    // that the open command runs after the commit.
    bool hasSettingsImages = false;
    std::vector<uint8_t> settingsImage;
    std::vector<uint8_t> logicImage;

    void refuse(ReadMessage::Kind kind, std::string text)
    {
        messages.push_back({kind, std::move(text)});
        refused = true;
    }
};

// The computer's year, or ctx.year when one is given.
int readYear(const ReadContext& ctx);

} // namespace quelvor::record
