#pragma once
// What the record model and readers ask of Quelvor32's main window and its
// analog set-up window. The window implements it; tests fake it.

#include <string>

namespace quelvor::record {

enum class TimeUnitOption { None, Cycles, Milliseconds };

class RecordHost
{
public:
    virtual ~RecordHost() = default;

    // AnalogCheckBox(index).Value: 1 ticked, 0 not.
    virtual int analogCheckBoxValue(int index) const = 0;
    // The visible window of the plot (display state).
    virtual int plotStartSample() const = 0;
    virtual int plotEndSample() const = 0;
    // CycOption / MSOption of the analog set-up window.
    virtual TimeUnitOption timeUnitOption() const = 0;
    // Text3 and Text4 of the main window: start and end of the visible window.
    virtual void setTimeRangeTexts(const std::string& start, const std::string& end) = 0;
    // Maximum of the horizontal scroll bar HScroll1.
    virtual void setScrollMaximum(int maximum) = 0;
    // Check mark of "&Detect Active Digital Channels when opening a file".
    virtual bool detectActiveDigitalChannels() const = 0;
};

} // namespace quelvor::record
