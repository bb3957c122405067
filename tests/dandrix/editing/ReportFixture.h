#pragma once
// A settings report of the KRV720 model of EditingFixture.h, written into a
// folder of the running test's own, which it removes afterwards.

#include "EditingFixture.h"

#include "common/FileIo.h"
#include "common/TextFile.h"
#include "dandrix/editing/PrintMarks.h"
#include "dandrix/editing/SettingsReport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dandrix::editing::test {

struct Report
{
    std::unique_ptr<model::test::BuiltModel> built;
    PrintChoices choices;
    std::unique_ptr<SettingsReport> report;
    std::filesystem::path dir = testFolder("dandrix_report");

    explicit Report(float version = 2.31f) : built(reportModel(version))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        slot().fullName = (dir / "Temp.bin").string();
        slot().displayName = "Temp.bin";
        choices = initialPrintChoices(built->model);
        report = std::make_unique<SettingsReport>(built->model, choices, krv720Contacts(version));
        report->fileTimeText = [](const std::string&) {
            return std::string("2024-05-06 07:08:09");
        };
    }
    ~Report() { std::filesystem::remove_all(dir); }
    model::SettingsSlot& slot() { return built->slot(); }
    model::ParamDef& entry(model::Setting s) { return built->model.entry(slot().indexOf(s)); }
    int16_t index(model::Setting s) { return slot().indexOf(s); }
    std::vector<std::string> lines(bool headers, bool stop)
    {
        MarkForPrinting(built->model, choices);
        std::vector<std::string> out;
        report->reportLines(out, headers, stop);
        return out;
    }
    // The batch form, as Dandrix32 writes it for Quelvor32, read back as lines
    // (none when no file is there); `written` keeps what the report said of itself.
    bool written = false;
    std::vector<std::string> batch()
    {
        MarkForPrinting(built->model, choices);
        written = report->Print_TextFile_To_A_File(false, true, true);
        const std::string path = (dir / "Temp.txt").string();
        return common::fileExists(path) ? common::readTextLines(path) : std::vector<std::string>{};
    }
};

} // namespace dandrix::editing::test
