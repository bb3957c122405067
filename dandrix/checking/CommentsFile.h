#pragma once
// The user's comments on each setting and group of a settings file, kept in
// a companion comments file (KRV720_<name>.cmt or KRV710_<name>.cmt) beside
// the settings file, or in the program folder once a KRV710 file was read.
//
// File layout: blocks of a header "GROUP,n" or "SETTING,n", the comment's
// lines (or "NONE" for no comment) and "*****". A comment line that would read
// as "NONE" or "*****" is written with a "\" in front, and one "\" is taken
// off such a line when read, so every comment reads back as it was written.

#include "common/RuntimeError.h"
#include "dandrix/model/ParameterModel.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace dandrix::checking {

struct CommentTables
{
    // Per settings slot (index 0 = slot 1): entries 0-380 and groups 0-8.
    std::array<std::array<std::string, model::kTableSize>, 2> SettingComments;
    std::array<std::array<std::string, model::kGroupIndexCount>, 2> GroupComments;
    // -1 while comments files lie beside their settings files; cleared for
    // the rest of the run by the first KRV710 help-file read.
    int16_t CommentsInSettingsFolder = -1;
    // Per slot: the comments file that holds the slot's comments as they are
    // (read from it or written to it); empty once a comment is changed.
    std::array<std::string, 2> SavedIn;
    // Per slot: the comments (as the file would hold them) whose failed save
    // was told; a close with the same comments tries again without a word.
    // Cleared whenever the slot's comments are read anew.
    std::array<std::string, 2> ToldUnsaved;
};

// The comments of one slot as read from a file.
struct SlotComments
{
    std::array<std::string, model::kTableSize> settings;
    std::array<std::string, model::kGroupIndexCount> groups;
};

// Reads the blocks of a comments file. Blocks may come in any order; a block
// whose header number is not a whole number in range ends the read, keeping
// the blocks before it; a block cut by the end of the file keeps its lines.
SlotComments parseCommentsFile(std::span<const uint8_t> bytes);

class CommentsFile
{
public:
    CommentsFile(model::ParameterModel& model, CommentTables& tables)
        : model_(model), tables_(tables)
    {
    }

    // The comments file of a settings file (empty: the current slot's file).
    // Empty when there is no settings file name to form it from.
    std::string commentsFileName(const std::string& settingsPath) const;

    // The file's text for the current slot, CR LF lines, Windows-1252.
    std::string commentsText() const;

    // Writes the current slot's comments; false when the slot has no file
    // name or the file cannot be written (the comments stay in memory, the
    // file as it was). A file that cannot be written puts its error into
    // failure, when given, for the caller to tell.
    bool Save_Comments_File(std::string& settingsPath, common::RuntimeError* failure = nullptr);

    // True when the current slot's own comments file does not hold its
    // comments as they are: a comment was changed (and not changed back), or
    // they came from another file (a comments file loaded by hand, the folder
    // rule changed). A missing file holds no comments.
    bool commentsUnsaved() const;

    // Whether the failed save of the comments as they are was told already,
    // and the mark that it was.
    bool unsavedTold() const;
    void markUnsavedTold();

    // Replaces the current slot's comments by those of the file (empty name:
    // the slot's own comments file). A missing or unreadable file leaves the
    // slot without comments.
    void Load_Comments_File(std::string& path);

private:
    std::size_t slotIndex() const;
    // What a comments file of these comments holds.
    std::string blocksText(const std::array<std::string, model::kTableSize>& settings,
                           const std::array<std::string, model::kGroupIndexCount>& groups) const;

    model::ParameterModel& model_;
    CommentTables& tables_;
};

} // namespace dandrix::checking
