#pragma once
// The choice of the digital bits drawn as traces, as the digital parameter
// display window (DigitalMenuForm) makes it: the list of the records' words
// and the writes into each record's own digital channel table
// (record::channelsOf(...).DigitalTraces), which the plot and printing read;
// the program-wide table follows the record it describes. The window keeps
// no copy of the choices; these functions read and write the tables at once.
//
// A word index w names DigitalTraces[w] of the table of a slot; words run
// from 0 to that table's DigitalWordCount. Functions given a word outside
// that range, or a bit outside 0..15, change nothing.

#include "quelvor/record/RecordState.h"

#include <string>
#include <vector>

namespace quelvor::display {

// How many words of the reference's table the window lists:
// DigitalWordCount + 1, bounded by the table (0 for a COMTRADE record without
// digital channels, DigitalWordCount -1).
int digitalWordsListed(const record::RecordState& record);

// Whether the window lists the secondary's words too: the secondary's
// channels are ticked apart (secondaryTickedApart, ChannelRows.h). Its
// channels of other names are then rows of their own, and each of its
// words' ticks, also of a channel the reference names alike, its own.
bool secondaryWordsListed(const record::RecordState& record);

// One entry of the window's list: a word of one record's table.
struct DigitalWordChoice
{
    int slot = 0; // whose table: 0 the reference, 1 the secondary
    int word = 0;
    std::string text;
};

// The reference's words, then, when secondaryWordsListed, the secondary's.
// Entry text: "[" + letter + "] " + name, the letter the character with code
// 65 + w ("A" for word 0), the name GroupName, or "Group " and w + 1 while the
// table's bits come from DigitalBitSamples (NoDigitalDataFound set, the
// KRV560/562/566 records); with both records' words listed, the name follows
// "Ref. " or "Sec. ". The heading of a word is its entry without the first
// four characters.
std::vector<DigitalWordChoice> digitalWordChoices(const record::RecordState& record);
// Their texts.
std::vector<std::string> digitalWordEntries(const record::RecordState& record);

// Bit `bit` of word `word` of the table of `slot`; null outside it.
const record::DigitalBitEntry* digitalBitEntry(const record::RecordState& record, int slot,
                                               int word, int bit);

// The tick the window shows: the bit displayed in the table of `slot`, or,
// where the other record's table names it alike and the secondary's words
// are not listed apart (the reference's tick stands for both), in that one.
bool bitDisplayed(const record::RecordState& record, int slot, int word, int bit);

// The tick of one bit in the table of `slot` (and in the other record's,
// where it names the bit alike and the secondary's words are not listed
// apart): Displayed = 1 or 0, and the word's AnyBitDisplayed True (-1) while
// any of its bits 0..15 is displayed, else False. The program-wide table
// follows the record it describes.
void setBitDisplayed(record::RecordState& record, int slot, int word, int bit, bool displayed);
// The same in the reference's table.
void setBitDisplayed(record::RecordState& record, int word, int bit, bool displayed);

// "Clear All Bits": every bit of the word not displayed, AnyBitDisplayed
// False; as the ticks, in the other record's table too only where the
// secondary's words are not listed apart.
void clearWordBits(record::RecordState& record, int slot, int word);
void clearWordBits(record::RecordState& record, int word);

// "Set Defaults": ticks, in the table of tableSlot, each in-use bit of the
// word that is set in any sample 1..SampleCount of the record of sampleSlot
// (the active one), from DigitalBitSamples while that record's
// NoDigitalDataFound is set, else from its DigitalWords (bit 15 the sign
// bit). Never unticks; samples the arrays do not hold count as 0.
void setDefaultBits(record::RecordState& record, int tableSlot, int sampleSlot, int word);
// The same in the reference's table.
void setDefaultBits(record::RecordState& record, int slot, int word);

// "Next" and "Previous" over words 0..lastWord, wrapping at both ends.
int nextWord(int selected, int lastWord);
int previousWord(int selected, int lastWord);

// The Digital menu's check: no open record carries digital data and the bits
// come from DigitalBitSamples. The window is then not shown.
bool noDigitalDataToShow(const record::RecordState& record);

} // namespace quelvor::display
