#pragma once
// Quelvor32's main window as the open command sees it: every call is logged.

#include "quelvor/record/OpenHost.h"

#include "support/FakeRecordHost.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct FakeOpenHost : quelvor::record::OpenHost
{
    FakeRecordHost base;
    std::vector<std::string> log;
    bool interpolation = false;
    std::string title, note;
    std::map<int, int> boxes;
    std::vector<std::pair<std::string, int>> recent;
    int visibleStart = 0, visibleEnd = 0;

    int analogCheckBoxValue(int index) const override { return base.analogCheckBoxValue(index); }
    int plotStartSample() const override { return 1; }
    int plotEndSample() const override { return 1; }
    quelvor::record::TimeUnitOption timeUnitOption() const override
    {
        return quelvor::record::TimeUnitOption::None;
    }
    void setTimeRangeTexts(const std::string&, const std::string&) override {}
    void setScrollMaximum(int m) override { log.push_back("scroll " + std::to_string(m)); }
    bool detectActiveDigitalChannels() const override { return false; }

    void Hide_Popup_Tip() override { log.push_back("tip"); }
    void Turn_Vertical_Lines_Off() override { log.push_back("bars off"); }
    void Init_Routine() override { log.push_back("init routine"); }
    void setAnalogCheckBox(int index, int value) override { boxes[index] = value; }
    void setAnalogCheckBoxVisible(int, bool) override {}
    void setAnalogCheckBoxEnabled(int, bool) override {}
    bool interpolationChecked() const override { return interpolation; }
    void setInterpolationChecked(bool checked) override { interpolation = checked; }
    std::string notesTitle() const override { return title; }
    std::string notesText() const override { return note; }
    void setNotes(const std::string& t, const std::string& n) override
    {
        title = t;
        note = n;
    }
    void Prompt_Save_Notes() override { log.push_back("prompt notes"); }
    void setNotesFlags(bool, bool) override { log.push_back("notes loaded"); }
    void mnuCloseOsc2_Click() override { log.push_back("close secondary"); }
    void setBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void hideSetupWindows() override { log.push_back("hide setup"); }
    void setVisibleWindow(int start, int end, int) override
    {
        visibleStart = start;
        visibleEnd = end;
    }
    void chooseDeltaTask() override { log.push_back("delta"); }
    void setShiftAndComtradeMenus(bool comtrade) override
    {
        log.push_back(comtrade ? "comtrade menus on" : "comtrade menus off");
    }
    void Set_Menu_Options_After_A_File_Is_Open() override { log.push_back("menus"); }
    void showSecondaryDisplayMenus() override { log.push_back("secondary menus"); }
    void plotAll() override { log.push_back("plot"); }
    void setZoomButtons(bool, bool) override { log.push_back("zoom"); }
    void addToRecentFiles(const std::string& path, int16_t code) override
    {
        recent.emplace_back(path, code);
    }
    bool showDigitalPlotsChecked() const override { return false; }
    void turnDigitalPlotsOff() override { log.push_back("digital plots off"); }
};

} // namespace testsupport
