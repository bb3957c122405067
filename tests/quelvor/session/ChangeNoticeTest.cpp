#include "quelvor/session/QuelvorSession.h"

#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using quelvor::session::ChangeNotice;

// Listeners are told in order; one that has stopped listening, on its own or
// because an earlier listener stopped it, is not told again.
TEST(ChangeNotice, TellsThoseStillListeningInOrder)
{
    ChangeNotice notice;
    std::vector<std::string> told;
    std::optional<ChangeNotice::Listening> second;
    ChangeNotice::Listening first = notice.listen([&] {
        told.push_back("first");
        second.reset(); // the window of the second goes
    });
    second = notice.listen([&] { told.push_back("second"); });
    ChangeNotice::Listening self;
    self = notice.listen([&] {
        told.push_back("self");
        self.stop();
    });
    notice.tell();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "self"}));
    told.clear();
    notice.tell();
    EXPECT_EQ(told, std::vector<std::string>{"first"});
    {
        ChangeNotice::Listening moved = std::move(first);
    }
    told.clear();
    notice.tell();
    EXPECT_TRUE(told.empty());
}

TEST(QuelvorSession, NotesSetAreToldAndTheActiveRecordIsASlot)
{
    common::ScriptedDialogService dialogs{"Quelvor32"};
    quelvor::session::QuelvorSession session(dialogs);
    int told = 0;
    const auto heard = session.notesChanged.listen([&] { ++told; });
    session.setNotes({"Title", "Text"});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(session.notes().text.note, "Text");
    EXPECT_EQ(session.activeFileIndex(), 0);
    session.setActiveFileIndex(1);
    EXPECT_EQ(session.activeFileIndex(), 1);
    session.setActiveFileIndex(7); // no such slot: the reference
    EXPECT_EQ(session.activeFileIndex(), 0);
}

} // namespace
