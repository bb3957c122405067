#pragma once
// How the two records' channels share the plot's rows. Rows go by position:
// analog row c holds channel c of each record that has one, digital row
// (word, bit) the bit of each record whose table names it alike. Each record
// keeps its own names and digital table (record::channelsOf), so a row names
// what each record draws in it:
//
// - analog: the reference's name; where the secondary's channel there has
//   another name (or the reference has none), the secondary's too, below it,
//   in the secondary's trace colour;
// - digital: first the reference's displayed channels, each with the
//   secondary's trace where its table names that bit alike; then the
//   secondary's displayed channels of other names, each in a row of its own
//   with only its trace.
//
// A table made by hand (no open committed it) is both records' description,
// so every row is shared, as it was before the records kept their own.

#include "quelvor/record/RecordState.h"

#include <array>
#include <string>
#include <vector>

namespace quelvor::display {

// Whether the record in `slot` has analog channel `channel` to draw: a
// COMTRADE record opened from a file only its own channels, a relay record
// its 21; a table made by hand every one its samples hold.
bool recordHasChannel(const record::RecordState& state, int slot, int channel);

// The names analog row `channel` shows.
struct AnalogRowNames
{
    // The reference's name; empty where the reference has no such channel.
    std::string reference;
    // The secondary's own name where it has the channel under another name
    // than the reference's, or the reference has none; empty otherwise.
    std::string secondary;
};
AnalogRowNames analogRowNames(const record::RecordState& state, int channel);

// The row's names on one line ("IP / IN"), for the analog set-up window.
std::string analogRowCaption(const record::RecordState& state, int channel);

// The record whose channel sets the row's ruler, read-outs and units: the
// reference where it has the channel, else the secondary.
int analogRowOwner(const record::RecordState& state, int channel);

// Whether the row's ruler is one of currents: its owner's channel is in "A".
bool analogRowIsCurrent(const record::RecordState& state, int channel);

// Each record's gain in row `channel` on a plot of these gains: the gain of
// its own channel's kind (the row's for a table made by hand), from its own
// units to the plot's (record::plotUnitsPerStored).
std::array<double, 2> analogRowGains(const record::RecordState& state, int channel,
                                     double currentGain, double voltageGain);

// One row of the digital picture and of the printed digital pages.
struct DigitalRow
{
    int word = 0;
    int bit = 0;
    // The record whose table names the row (0 the reference, 1 the
    // secondary); its states are read from that record's word and bit.
    int owner = 0;
    // Whose traces the row draws.
    std::array<bool, 2> records{true, true};
    std::string name;
    // The owner's states come sixteen to a sample interval
    // (DigitalBitSamples) rather than as digital words.
    bool bitSamples = false;
};

// Whether the secondary's digital channels are ticked apart from the
// reference's: a secondary is open whose own table names some bit of its
// words otherwise than the reference's table names that bit (or the
// reference has no such word). The digital window then lists its words
// after the reference's, and each record's tick, also of a channel both
// name alike, stands for its own trace only. Otherwise the reference's tick
// stands for both records' traces of the rows they share.
bool secondaryTickedApart(const record::RecordState& state);

// The rows in order: the reference's words 0 to DigitalWordCount whose
// AnyBitDisplayed is set, their displayed bits; then the secondary's
// channels that the reference does not share, likewise. A shared channel is
// displayed when either record's table displays it; it draws both records'
// traces, or, ticked apart, the trace of each record whose table displays
// it. `anyWord`: also the displayed bits of words whose AnyBitDisplayed is
// not set (the count the scroll range is made for).
std::vector<DigitalRow> digitalRows(const record::RecordState& state, bool anyWord = false);

// Whether bit `bit` of word `word` is named alike in both records' tables
// (both have the word, the names are equal): one row draws both records.
bool sharedDigitalChannel(const record::RecordState& state, int word, int bit);

} // namespace quelvor::display
