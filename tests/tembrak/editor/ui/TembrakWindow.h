#pragma once
// Tembrak32's main window under test with everything the new commands reach
// outside it replaced: scripted dialogs, two fake printers, a fixed clock, a
// pause that records instead of waiting, an opener that starts nothing and
// modal dialogs driven by the test.

#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "support/FakeInstalledPrinters.h"
#include "support/PlainNumber.h"
#include "support/WindowTestFolder.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"
#include "tembrak/program/ui/TembrakProgram.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct TembrakWindow : ::testing::Test
{
    WindowTestFolder window;
    TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Tembrak32"};
    FakeInstalledPrinters printers;
    std::unique_ptr<tembrak::program::ui::TembrakProgram> program;
    tembrak::editor::ui::formPLG* form = nullptr; // the program's main window

    std::vector<int> pauses;
    std::function<void(int)> onPause;
    std::function<void(QDialog&)> onDialog;
    std::vector<std::string> opened; // what the browser was given
    bool openerSucceeds = true;
    bool desktopBrowser = false; // the desktop's opener, not the test's
    // Qt's own dialogs, as the program shows them, in place of the scripted
    // ones (testsupport::QtDialogSteps answers them).
    bool qtDialogs = false;

    TembrakWindow()
    {
        printers.printers = {{"Laser", {"Symbol", "Times New Roman", "Arial"}},
                             {"Plotter", {"Courier New"}}};
        printers.defaultName = "Laser";
    }

    tembrak::editor::ui::formPLG& start(std::vector<std::string> arguments = {})
    {
        tembrak::editor::ui::formPLG::Options o;
        o.arguments = std::move(arguments);
        o.dialogs = qtDialogs ? nullptr : &dialogs;
        o.printers = &printers;
        o.pause = [this](int ms) {
            pauses.push_back(ms);
            if (onPause)
                onPause(ms);
        };
        o.now = [] {
            std::tm t{};
            t.tm_year = 126;
            t.tm_mon = 11;
            t.tm_mday = 13;
            t.tm_hour = 15;
            t.tm_min = 45;
            return t;
        };
        o.runDialog = [this](QDialog& d) {
            if (onDialog)
                onDialog(d);
        };
        if (!desktopBrowser)
            o.openExternal = [this](const std::string& address) {
                opened.push_back(address);
                return openerSucceeds;
            };
        program = std::make_unique<tembrak::program::ui::TembrakProgram>(o);
        form = &program->mainWindow();
        form->Form_Load();
        return *form;
    }

    // A KRV720 logic of version 2.30 whose groups differ: group g's input 5
    // of timer 1 holds signal 2 + g, its pick-up time g * 100 ms and its
    // slot 1 relay 2.
    static tembrak::logic::LogicState sampleLogic(float version = tembrak::logic::kVersion230)
    {
        using namespace tembrak::logic;
        LogicState s;
        s.PlcVersion = version;
        Init_Logic_Signal_Labels(s);
        Init_Logic_Categories(s);
        Clear_Logic_Data(s);
        for (int g = 1; g <= 8; ++g) {
            s.LogicData.group(g).input(5, 1) = 2 + g;
            s.LogicData.group(g).timer(1, 1) = g * 100;
            s.LogicData.group(g).outputMap(1, 1) = 1 << 16;
        }
        return s;
    }
    std::string writeSample(const std::string& name = "Feeder.pl")
    {
        const std::string path = folder.file(name);
        tembrak::logic::writeLogicFile(path, sampleLogic());
        return path;
    }

    // A signal database of a KRV710 settings version and option number, with
    // a category, three signals and `groups` groups.
    void writeDatabase(const std::string& version, int option, int groups = 6)
    {
        const std::string digits =
            std::to_string(static_cast<int>(testsupport::plainNumber(version) * 100 + 0.5));
        const std::string optionText = std::to_string(option);
        const std::string name = "PLC" + std::string(5 - digits.size(), '0') + digits + "_OPT" +
                                 std::string(5 - optionText.size(), '0') + optionText + ".710";
        folder.write(name, common::joinLinesCrLf(
                               {"KRV710 PLC", "1.00", version, " " + optionText + " ",
                                " " + std::to_string(groups) + " ", " 6 ", " 2 ", " 3 ", " 1 ",
                                " 256 ", "1,20", " 255 ", "<CATEGORY INFO>", "1,Zone,Zone Window",
                                "<LABEL INFO>", "1,2,Z1 TRIP,Z1,False,True",
                                "0,255,FALSE,FALSE,True,True", "0,1,TRUE,TRUE,True,True"}));
    }
};

} // namespace testsupport
