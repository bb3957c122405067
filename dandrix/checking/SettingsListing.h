#pragma once
// The text settings listing: NAME = value statements, one or more a line,
// with "//" line comments, "/* */" block comments over several lines and an
// END line. Reads and writes the listing of ParameterModel::TextLines and
// maps each statement to a setting of the current slot, recording name and
// value problems as it goes. Reading a listing changes no value of the slot:
// a value is held in its setting only while it is checked.

#include "dandrix/checking/SettingsChecker.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dandrix::checking {

// One completed name and value pair; a statement "NAME = a, b" gives two,
// with valueIndex 0 and 1. A name without "=" has no value.
struct ListingStatement
{
    std::string name;
    std::string value;
    bool hasEquals = false;
    int valueIndex = 0;
};

// Every tab replaced by five blanks (no tab stops); the argument is changed too.
std::string Expand_Tabs(std::string& line);

// Trims the line in place and gives its completed statements; keeps
// InBlockComment between calls and sets ListingEndFound at an END line.
std::vector<ListingStatement> Analyze_Line(CheckingState& state, std::string& line);

// The lines of a merge file joined, each followed by CR LF, and their count.
struct MergeFileContent
{
    std::string text;
    int16_t lineCount = 0;
};
MergeFileContent parseMergeFile(std::span<const uint8_t> bytes);

class SettingsListing
{
public:
    explicit SettingsListing(SettingsChecker& checker) : checker_(checker) {}

    SettingsChecker& checker() { return checker_; }

    // What FileOpen_Click asks of the window that shows the problems.
    enum class ProblemListChoice { None, NameList, ValueList };
    struct OpenResult
    {
        bool read = false; // false: cancelled or failed, nothing shown
        ProblemListChoice select = ProblemListChoice::None;
    };

    // The menu commands; the caller refreshes the title, the menus and shows
    // the problem window from the result.
    OpenResult FileOpen_Click();
    // True when the listing was written (the caller then refreshes the title
    // and enables Save).
    bool FileSave_Click();
    bool FileSaveAs_Click();
    void Open_Merge_File();
    void Search_Set();
    void Warn_No_Active_Group();

    // Steps 5 to 9 of the open command over a file's bytes: the lines stored
    // and analysed up to END; an "END" line added when the file has none.
    // Throws common::RuntimeException (subscript out of range) when the file
    // holds more lines than the listing has room for or a problem list
    // overflows; the listing, counts, group lines and problem lists are then
    // as they were before.
    void readListing(std::span<const uint8_t> bytes);

    // The problem window's re-test: the held lines from 0 to TextLineCount
    // analysed again from the system part and outside any comment, with the
    // counts of group indices 0 to GroupCount, the group lines and both
    // problem lists made anew and the group captions black first. Stops at
    // the last line held. Throws as readListing when a problem list
    // overflows.
    void retestListing();

    // Maps one statement of a line to its setting: a "GROUP = n" statement
    // begins group part n; a known name has its value checked under the
    // current group (in a listing without GROUP lines, the group its built
    // layout gives) and is counted; anything else is a name problem.
    void processStatement(const ListingStatement& statement, int16_t line);

    // After the last line: a listing without ACTIVE_GROUP gets the problem at
    // its END line and NoActiveGroupFlag.
    void finishListing();

    // The listing text as saved: lines 0 to TextLineCount, CR LF each.
    std::string listingText() const;

    // After the builders of the model filled lines 1 to TextLineCount - 1 from
    // the defaults or a settings file: line 0 emptied and "END" at
    // TextLineCount, so that a save carries nothing of an earlier listing.
    void finishBuiltListing();

private:
    // Where a group setting's group comes from: "GROUP = n" lines; without
    // them, the layouts of the built listings: the n-th line of a group
    // setting (from a settings file), or the "ACTIVE_GROUP = g" line that
    // starts each part (from the defaults, whose first part is group index 0).
    enum class GroupLayout { Marked, ByOccurrence, ByActiveGroupParts };

    void resetForOpen();
    void writeListing(const std::string& path);
    int16_t findSetting(const std::string& name) const;
    void parseListing(std::span<const uint8_t> bytes);
    GroupLayout layoutOf(const std::vector<std::string>& lines) const;
    bool startsPart(int16_t p, const ListingStatement& statement, int16_t line);
    std::vector<ListingStatement> joinCommaChoices(std::vector<ListingStatement> statements) const;
    void takeGroupFromOccurrence(int16_t p, int16_t line);

    SettingsChecker& checker_;
    GroupLayout layout_ = GroupLayout::Marked;
    std::vector<int16_t> occurrences_; // per table index, ByOccurrence only
};

} // namespace dandrix::checking
