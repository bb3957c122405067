#pragma once
// The choice of the digital bits drawn as traces, as the digital parameter
// display window (DigitalMenuForm) makes it: the list of the record's words
// and the writes into the digital channel table DigitalTraces, which the plot,
// printing and the vector window read. The window keeps no copy of the
// choices; these functions read and write the table at once.
//
// A word index w names DigitalTraces[w]; words run from 0 to
// digitalWordsListed() - 1. Functions given a word outside that range, or a
// bit outside 0..15, change nothing.

#include "quelvor/record/RecordState.h"

#include <string>
#include <vector>

namespace quelvor::display {

// How many words the window lists: DigitalWordCount + 1, bounded by the table
// (0 for a COMTRADE record without digital channels, DigitalWordCount -1).
int digitalWordsListed(const record::RecordState& record);

// One list entry per word: "[" + letter + "] " + name, the letter the
// character with code 65 + w ("A" for word 0), the name GroupName, or
// "Group " and w + 1 while the bits come from DigitalBitSamples
// (NoDigitalDataFound set, the KRV560/562/566 records). The heading of a word
// is its entry without the first four characters.
std::vector<std::string> digitalWordEntries(const record::RecordState& record);

// The tick of one bit: Displayed = 1 or 0, and the word's AnyBitDisplayed
// True (-1) while any of its bits 0..15 is displayed, else False.
void setBitDisplayed(record::RecordState& record, int word, int bit, bool displayed);

// "Clear All Bits": every bit of the word not displayed, AnyBitDisplayed False.
void clearWordBits(record::RecordState& record, int word);

// "Set Defaults": ticks each in-use bit of the word that is set in any sample
// 1..SampleCount of the record of slot (the active one), from DigitalBitSamples
// while NoDigitalDataFound is set, else from that record's DigitalWords (bit 15
// the sign bit). Never unticks; samples the arrays do not hold count as 0.
void setDefaultBits(record::RecordState& record, int slot, int word);

// "Next" and "Previous" over words 0..lastWord, wrapping at both ends.
int nextWord(int selected, int lastWord);
int previousWord(int selected, int lastWord);

// The Digital menu's check: no open record carries digital data and the bits
// come from DigitalBitSamples. The window is then not shown.
bool noDigitalDataToShow(const record::RecordState& record);

} // namespace quelvor::display
