/*
 * Checks how a relay settings report turns into two setting tables and the names of inputs and
 * outputs. Reports are mostly built in memory by batchReport and go straight to
 * parseRelaySettingsText; the last test writes a file and reads it through
 * Read_Relay_Settings_Text. The sections have to come in the order system, group 1, input map,
 * output map. Parsing replaces its results step by step, so a report that fails half-way leaves
 * the earlier steps done. Get_Setting_Value then searches the system table, and after it the group
 * table.
 */
#include "quelvor/record/RelaySettingsReport.h"

#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace quelvor::record;
using testsupport::TempFolder;

namespace {

using Lines = std::vector<std::string>;

// A line that holds three dashes in a row counts as a rule and is dropped, whatever else is on it.
const std::string kDashes(42, '-');

// The two lists must be different objects, as inserting a vector's own range into itself is not
// allowed.
void append(Lines& to, const Lines& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// A report as Dandrix32's batch mode writes it: system settings, group 1, the
// input map and the output map.
Lines batchReport(const Lines& system, const Lines& group1, const Lines& inputMap = {},
                  const Lines& outputMap = {})
{
    // The headers stand in the order the parser needs. Their exact wording matters little, since a
    // header is found by a part of the line in any case.
    Lines r{"", "", "", "System Parameters", kDashes};
    append(r, system);
    append(r, {"", "", "", "Group 1 Parameters", kDashes});
    append(r, group1);
    append(r, {"", "Input Map Settings", kDashes});
    append(r, inputMap);
    append(r, {"", "Output Map Settings", kDashes});
    append(r, outputMap);
    return r;
}

// Starts from empty settings, so nothing from an earlier report shows through. A failed parse is
// recorded but does not stop the test; the settings come back as far as they were built.
RelaySettings parsed(const Lines& lines)
{
    RelaySettings s;
    EXPECT_TRUE(parseRelaySettingsText(s, lines));
    return s;
}

std::string inputName(int k)
{
    return "Input " + std::to_string(k);
}

} // namespace

TEST(RelaySettingsReport, SettingLineSplitsIntoNameValueAndPrimaryValue)
{
    struct Case
    {
        const char* line;
        SettingsRecord record; // Name, PrimaryValue, Value
    };
    const Case cases[] = {
        {"LN_R_PU = 0.05", {"LN_R_PU", "", "0.05"}},
        {"Z1_REACH = 4.5 / 27 P - ohms", {"Z1_REACH", "27 P - ohms", "4.5"}},
        {"I_PU = 5 / 3KA / 7", {"I_PU", "3KA", "5"}},   // up to a second "/"
        {"EQ = a = b", {"EQ", "", "a"}},                // up to a second "="
        {"  SPACED  =   v w  ", {"SPACED", "", "v w"}}, // blanks trimmed
        {"\tTAB = v\t", {"\tTAB", "", "v\t"}},          // tabs are not blanks
        {"NOVALUE =", {"NOVALUE", "", ""}},
        {"A/B = 5", {"A/B", "", "5"}}, // only the value is split at "/"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line under test is the only one in the system section, so its record is entry 0.
        const RelaySettings s = parsed(batchReport({c.line}, {}));
        // One setting, the END entry, and one empty entry for the line of the next header. Stops
        // here if the size is wrong, before the entries are used.
        ASSERT_EQ(s.SystemParameterTable->size(), 3u);
        EXPECT_EQ(s.SystemParameterTable->at(0), c.record);
        EXPECT_EQ(s.SystemParameterTable->at(1).Name, "END");
    }
}

TEST(RelaySettingsReport, TablesHoldTheSectionsKeptLinesThenEnd)
{
    // Blank and dash lines are not kept, so neither takes a table entry; a
    // setting whose value holds "---" is lost with them. The bounds run to the
    // next header's kept line, leaving empty entries after END.
    const RelaySettings s = parsed(batchReport({"A = 1", "B = 2 / 3KV"}, {"C = 4", "D = x---y"}));
    const std::vector<SettingsRecord> system{
        {"A", "", "1"}, {"B", "3KV", "2"}, {"END", "", ""}, {}};
    // Of the two group lines only C is left, and END follows directly without a gap where D was.
    const std::vector<SettingsRecord> group{{"C", "", "4"}, {"END", "", ""}, {}};
    EXPECT_EQ(*s.SystemParameterTable, system);
    EXPECT_EQ(*s.Group1ParameterTable, group);
    EXPECT_EQ(Get_Setting_Value(s, "D", false), std::nullopt);
}

TEST(RelaySettingsReport, LookupFindsExactNameSystemFirst)
{
    const RelaySettings s = parsed(batchReport(
        {"STATION_NAME = Nord", "LN_R_PU = 0.05", "Z1 = 4.5 / 27 P - ohms", "DUP = system"},
        {"DUP = group", "Z1_K0_MAG = 0.7"}));
    struct Case
    {
        const char* name;
        bool primary;
        std::optional<std::string> value;
    };
    // The name asked for is trimmed but must match in case. A setting without a primary value
    // gives an empty text, not "not found", so callers can tell the two apart. DUP is in both
    // tables and the system value wins. END closes a table and cannot be looked up as a setting.
    const Case cases[] = {
        {"LN_R_PU", false, "0.05"},  {"  LN_R_PU  ", false, "0.05"},  {"ln_r_pu", false, {}},
        {"Z1", false, "4.5"},        {"Z1", true, "27 P - ohms"},     {"LN_R_PU", true, ""},
        {"Z1_K0_MAG", false, "0.7"}, {"DUP", false, "system"},        {"NOT_THERE", false, {}},
        {"END", false, {}},          {"STATION_NAME", false, "Nord"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.name + "]");
        EXPECT_EQ(Get_Setting_Value(s, c.name, c.primary), c.value);
    }
}

TEST(RelaySettingsReport, LookupStopsAtEndAndFailsWithoutTables)
{
    RelaySettings s;
    // Before any report is read there are no tables at all, which is an error and not the same as
    // an unknown name.
    try {
        (void)Get_Setting_Value(s, "LN_R_PU", false);
        FAIL() << "no error before a report was read";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, common::err::SubscriptOutOfRange);
    }

    // A system table only (a read that stopped at group 1): a name it holds is
    // found, any other reaches the missing group table.
    s.SystemParameterTable = {{"A", "", "1"}, {"END", "", ""}, {"B", "", "2"}};
    EXPECT_EQ(Get_Setting_Value(s, "A", false), "1");
    EXPECT_THROW((void)Get_Setting_Value(s, "B", false), common::RuntimeException);
    // An empty table is enough to turn the error into "not found".
    s.Group1ParameterTable.emplace();
    EXPECT_EQ(Get_Setting_Value(s, "B", false), std::nullopt);
}

TEST(RelaySettingsReport, InputMapNamesInputsWithUntrimmedSignalNames)
{
    const RelaySettings s = parsed(batchReport({}, {}, {"P = Inp1, Inp3", "Q = Inp3"}));
    // The blank before "=" stays part of the name. Several signals on one input are joined with a
    // comma in the order of the report, which gives "P ,Q " for input 3.
    EXPECT_EQ(s.InputNames[1], "P ");
    EXPECT_EQ(s.InputNames[3], "P ,Q ");
    // Inputs that no signal uses keep their default names.
    for (int k : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(s.InputNames[k], inputName(k));

    // Items ignore case but must be exactly "Inp" and the number; a third "="
    // ends the list; an item listed twice adds the name twice.
    const RelaySettings t = parsed(batchReport({}, {},
                                               {"R = inp5,INP6", "S = Inp13, Inp07, Inp 8, Inp9x",
                                                "U = Inp10 = Inp11", "V = Inp12, Inp12"}));
    EXPECT_EQ(t.InputNames[5], "R ");
    EXPECT_EQ(t.InputNames[6], "R ");
    // The text behind the second "=" of that line is not read, so input 10 gets the name and input
    // 11 below keeps its default.
    EXPECT_EQ(t.InputNames[10], "U ");
    EXPECT_EQ(t.InputNames[12], "V ,V ");
    // Inp07, Inp 8 and Inp9x resemble valid items but do not match exactly, and 13 is past the
    // last input; none of them changes a name.
    for (int k : {1, 7, 8, 9, 11})
        EXPECT_EQ(t.InputNames[k], inputName(k));
}

TEST(RelaySettingsReport, OutputMapKeepsTheFixedOutputNames)
{
    const RelaySettings s = parsed(batchReport(
        {}, {}, {},
        {"A = RLY1, RLY2", "B = rly2, RLY14, RLY18", "C = RLY19", "D = No Connections"}));
    // Signal A lists output 1, but its name is fixed, as are those of 14 and 18, so the map cannot
    // replace them. Output 2 is free and collects both signals.
    EXPECT_EQ(s.OutputNames[1], "In Service");
    EXPECT_EQ(s.OutputNames[2], "A ,B ");
    EXPECT_EQ(s.OutputNames[14], "Stop (pilot)");
    EXPECT_EQ(s.OutputNames[18], "Trip (C)");
    // Output 19 does not exist and "No Connections" names no output, so neither line has an
    // effect.
    EXPECT_EQ(s.OutputNames[3], "Output 3");
    EXPECT_EQ(s.OutputNames[13], "Output 13");
}

TEST(RelaySettingsReport, HeadersDecideWhetherTheReportReads)
{
    struct Case
    {
        const char* what;
        Lines lines;
        bool ok;
    };
    // At least one line must be left after blanks and dashes are dropped, and headers must not
    // come out of order. Headers that are missing altogether do not make the read fail.
    const Case cases[] = {
        {"empty", {}, false},
        {"blank and dash lines only", {"", kDashes, "", "  ---  "}, false},
        {"group before system",
         {"Group 1 Parameters", "A = 1", "System Parameters", "B = 2", "Input Map", "Output Map"},
         false},
        {"input map before group",
         {"System Parameters", "Input Map", "Group 1 Parameters", "Output Map"},
         false},
        {"headers in any case, anywhere in the line",
         {"== system parameters ==", "A = 1", "[GROUP 1 PARAMETERS]", "input map", "OUTPUT MAP"},
         true},
        {"no headers at all", {"A = 1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelaySettings s;
        EXPECT_EQ(parseRelaySettingsText(s, c.lines), c.ok);
    }

    // A header met twice counts at its last place, and a section starts on
    // the line after its header, so a header holding "=" is no record.
    const RelaySettings s =
        parsed({"System Parameters", "A = 1", "== System Parameters ==", "B = 2",
                "Group 1 Parameters", "Input Map", "Output Map"});
    // A = 1 lies before the last system header and is left out; the table begins with B.
    const std::vector<SettingsRecord> system{{"B", "", "2"}, {"END", "", ""}, {}};
    EXPECT_EQ(*s.SystemParameterTable, system);
}

TEST(RelaySettingsReport, FailedReadKeepsWhatWasBuiltBeforeTheFailingStep)
{
    // Fills both tables and both name lists, so that each part shows whether a later failed read
    // touched it.
    RelaySettings s = parsed(batchReport({"A = 1"}, {"G = 2"}, {"P = Inp1"}, {"Q = RLY2"}));
    const RelaySettings before = s;

    TempFolder dir;
    // A file that is not there gives false, not an exception.
    EXPECT_FALSE(Read_Relay_Settings_Text(s, dir.file("missing.txt")));
    EXPECT_FALSE(parseRelaySettingsText(
        s, {"Group 1 Parameters", "System Parameters", "NEW = 1", "Input Map", "Output Map"}));
    // Here the order is already wrong at the first section, so nothing has been replaced yet.
    EXPECT_EQ(s, before);

    // The system table is replaced; the group table and the names are not.
    EXPECT_FALSE(parseRelaySettingsText(
        s, {"System Parameters", "NEW = 1", "Input Map", "Group 1 Parameters", "Output Map"}));
    // The system section was complete before the wrong order of group and input map was noticed.
    // The settings are now a mix of two reports: NEW comes from the second, the group table and
    // names from the first.
    EXPECT_EQ(Get_Setting_Value(s, "NEW", false), "1");
    EXPECT_EQ(Get_Setting_Value(s, "A", false), std::nullopt);
    EXPECT_EQ(s.Group1ParameterTable, before.Group1ParameterTable);
    EXPECT_EQ(s.InputNames, before.InputNames);
    EXPECT_EQ(s.OutputNames, before.OutputNames);
}

TEST(RelaySettingsReport, DefaultNames)
{
    RelaySettings s;
    // Names left from an earlier report must be overwritten, not only empty ones filled.
    s.InputNames[4] = "old";
    s.OutputNames[2] = "old";
    Set_Default_IO_Names(s);
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(s.InputNames[k], inputName(k));
    // Entry 0 is unused, so that the index equals the output number; 1 and 14 to 18 carry fixed
    // names.
    const std::array<std::string, 19> outputs{
        "",          "In Service", "Output 2",     "Output 3",           "Output 4",  "Output 5",
        "Output 6",  "Output 7",   "Output 8",     "Output 9",           "Output 10", "Output 11",
        "Output 12", "Output 13",  "Stop (pilot)", "Start (Pilot)(SND)", "Trip (A)",  "Trip (B)",
        "Trip (C)"};
    EXPECT_EQ(s.OutputNames, outputs);
    // Only names are set; the missing tables stay missing, so a lookup would still raise its
    // error.
    EXPECT_FALSE(s.SystemParameterTable.has_value());
}

TEST(RelaySettingsReport, ReadsTheBatchReportFileWithEitherLineEnd)
{
    // Byte for byte as the batch mode writes Temp.txt (8-bit text), with the
    // inverter section of newer settings versions.
    const Lines lines = batchReport(
        {"STATION_NAME = S\xFC"
         "d",
         "BAY_NAME = Bay 4", "LINE_NAME = Sud-Elm 2", "CT_RATIO = 600", "VT_RATIO = 2000",
         "LN_LGTH_UNITS = KILOMETERS", "SYS_PHASE_SEQ = ACB"},
        {"Z1_K0_MAG = 0.7", "Z1_K0_ANG = -3.5", "LN_R_PU = 0.05", "LN_X_PU = 0.6",
         "Z1_REACH = 2.5 / 8.333333 P - ohms", "I_PICKUP = 5 / 3KA", "", "Input Inverter Settings",
         kDashes, "Inputs Inverted = None"},
        {"BLOCK_TRIP = Inp1, Inp3", "RESET_TARGETS = Inp3", "EXT_TRIGGER = No Connections"},
        {"TRIP_ALARM = RLY1, RLY2", "BREAKER_FAIL = RLY2, RLY13", "SPARE = No Connections"});

    // The same report is written with both line ends and must give the same results.
    for (const char* eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + eol;
        TempFolder dir;
        dir.write("Temp.txt", bytes);
        common::setProgramFolder(dir.path());
        RelaySettings s;
        const bool ok = Read_Relay_Settings_Text(s, ""); // the program folder's Temp.txt
        // The program folder is shared by the whole program, so it is reset before the ASSERT
        // below, which would leave the test on a failure.
        common::setProgramFolder("");
        ASSERT_TRUE(ok);

        // The file holds the single byte FC, which comes back as the character U+00FC: the 8-bit
        // text is converted on reading. In the literal above, the "d" stands apart because it
        // would otherwise be read as a further hex digit.
        EXPECT_EQ(Get_Setting_Value(s, "STATION_NAME", false), "S\u00FCd");
        EXPECT_EQ(Get_Setting_Value(s, "LINE_NAME", false), "Sud-Elm 2");
        EXPECT_EQ(Get_Setting_Value(s, "LN_LGTH_UNITS", false), "KILOMETERS");
        EXPECT_EQ(Get_Setting_Value(s, "SYS_PHASE_SEQ", false), "ACB");
        EXPECT_EQ(Get_Setting_Value(s, "Z1_K0_ANG", false), "-3.5");
        EXPECT_EQ(Get_Setting_Value(s, "LN_X_PU", false), "0.6");
        EXPECT_EQ(Get_Setting_Value(s, "Z1_REACH", true), "8.333333 P - ohms");
        // The inverter heading does not contain "Input Map", so it does not end group 1, and the
        // line below it can be looked up like any other setting.
        EXPECT_EQ(Get_Setting_Value(s, "Inputs Inverted", false), "None");
        EXPECT_EQ(s.InputNames[1], "BLOCK_TRIP ");
        EXPECT_EQ(s.InputNames[3], "BLOCK_TRIP ,RESET_TARGETS ");
        EXPECT_EQ(s.InputNames[2], "Input 2");
        EXPECT_EQ(s.OutputNames[1], "In Service");
        EXPECT_EQ(s.OutputNames[2], "TRIP_ALARM ,BREAKER_FAIL ");
        EXPECT_EQ(s.OutputNames[13], "BREAKER_FAIL ");

        // Read again from its full path: the tables are replaced, not added to.
        const RelaySettings first = s;
        ASSERT_TRUE(Read_Relay_Settings_Text(s, dir.file("Temp.txt")));
        EXPECT_EQ(s, first);
    }
}
