/*
 * Lets a test play the main window through plain fields: the record code's questions are answered
 * from values set beforehand, and what it hands back overwrites fields the test can read
 * afterwards.
 */
#pragma once
// Quelvor32's main window as the record code sees it, for tests.

#include "quelvor/record/RecordHost.h"

#include <set>
#include <string>
#include <utility>

namespace testsupport {

struct FakeRecordHost : quelvor::record::RecordHost
{
    std::set<int> ticked{0, 1, 2, 4, 6, 7, 8, 10};
    int start = 1, end = 1;
    quelvor::record::TimeUnitOption unit = quelvor::record::TimeUnitOption::Cycles;
    std::pair<std::string, std::string> texts;
    // Stays -1 until setScrollMaximum is called, which tells no call from a maximum of 0.
    int scrollMaximum = -1;
    bool detectActive = false;

    // With the default set, index 4 gives 1 and index 3 gives 0.
    int analogCheckBoxValue(int index) const override { return ticked.count(index) ? 1 : 0; }
    int plotStartSample() const override { return start; }
    int plotEndSample() const override { return end; }
    quelvor::record::TimeUnitOption timeUnitOption() const override { return unit; }
    void setTimeRangeTexts(const std::string& s, const std::string& e) override { texts = {s, e}; }
    void setScrollMaximum(int maximum) override { scrollMaximum = maximum; }
    bool detectActiveDigitalChannels() const override { return detectActive; }
};

} // namespace testsupport
