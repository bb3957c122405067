#include "common/FileIo.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using namespace common;
using testsupport::TempFolder;

namespace {
int runtimeErrorOfSave(const std::string& path, std::string_view bytes)
{
    try {
        writeFileAtomically(path, bytes, "Save");
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().source, "Save");
        return e.error().number;
    }
    return 0;
}
} // namespace

TEST(FileIo, SaveThroughASymbolicLinkReplacesTheFileItPointsAt)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    fs::create_directory(dir.file("real"));
    dir.write("real/a.bin", "old");
    fs::create_symlink("real/a.bin", dir.file("rel.bin"));          // relative to the link's folder
    fs::create_symlink(dir.file("rel.bin"), dir.file("chain.bin")); // a link to a link
    fs::create_symlink("real/new.bin", dir.file("dangling.bin"));

    writeFileAtomically(dir.file("rel.bin"), "first");
    EXPECT_EQ(dir.read("real/a.bin"), "first");
    writeFileAtomically(dir.file("chain.bin"), "second");
    EXPECT_EQ(dir.read("real/a.bin"), "second");
    writeFileAtomically(dir.file("dangling.bin"), "third");
    EXPECT_EQ(dir.read("real/new.bin"), "third");
    for (const char* link : {"rel.bin", "chain.bin", "dangling.bin"})
        EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    EXPECT_EQ(fs::read_symlink(dir.file("rel.bin")), fs::path("real/a.bin"));

    fs::create_symlink("loop2.bin", dir.file("loop1.bin"));
    fs::create_symlink("loop1.bin", dir.file("loop2.bin"));
    EXPECT_EQ(runtimeErrorOfSave(dir.file("loop1.bin"), "x"), 75);
    int count = 0; // no temporary file left in either folder
    for ([[maybe_unused]] auto& e : fs::recursive_directory_iterator(dir.path()))
        ++count;
    EXPECT_EQ(count, 8);
}

TEST(FileIo, FileWithoutAWriteBitIsRefusedAsAccessDenied)
{
    namespace fs = std::filesystem;
    using P = fs::perms;
    const struct
    {
        P mode;
        int error;
    } cases[] = {
        {P::owner_read | P::group_read | P::others_read, 70},
        {P::owner_read, 70},
        {P::none, 70},
        {P::owner_read | P::owner_write, 0},
        {P::owner_read | P::group_write, 0}, // somebody may write it
        {P::others_write, 0},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        dir.write("a.bin", "old");
        fs::permissions(dir.file("a.bin"), c.mode);
        EXPECT_EQ(runtimeErrorOfSave(dir.file("a.bin"), "new"), c.error);
        fs::permissions(dir.file("a.bin"), P::owner_all);
        EXPECT_EQ(dir.read("a.bin"), c.error ? "old" : "new");
        fs::remove(dir.file("a.bin"));
    }
    // Through a link the mode of the file it points at counts.
    dir.write("b.bin", "old");
    fs::permissions(dir.file("b.bin"), P::owner_read);
    fs::create_symlink("b.bin", dir.file("link.bin"));
    EXPECT_EQ(runtimeErrorOfSave(dir.file("link.bin"), "new"), 70);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.bin")));
}

TEST(FileIo, SaveRemovesTheTemporaryFilesOfKilledSaves)
{
    TempFolder dir;
    dir.write("a.bin", "old");
    const char* const left[] = {".a.bin.Ab3xY9", ".a.bin.zzzzzz", ".a.bin.000000"};
    const char* const others[] = {".a.bin.backup1", ".a.bin.Ab3x",   ".b.bin.Ab3xY9",
                                  "a.bin.Ab3xY9",   ".a.bin.Ab3-Y9", ".A.BIN.Ab3xY9"};
    for (const char* name : left)
        dir.write(name, "half");
    for (const char* name : others)
        dir.write(name, "keep");
    // A save running in another program holds a lock on its temporary file.
    dir.write(".a.bin.Runnin", "busy");
    const int busy = ::open(dir.file(".a.bin.Runnin").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    writeFileAtomically(dir.file("a.bin"), "new");
    EXPECT_EQ(dir.read("a.bin"), "new");
    for (const char* name : left)
        EXPECT_FALSE(dir.exists(name)) << name;
    for (const char* name : others)
        EXPECT_EQ(dir.read(name), "keep") << name;
    EXPECT_TRUE(dir.exists(".a.bin.Runnin"));
    ::close(busy);

    // A failed save removes nothing.
    dir.write(".a.bin.Qw12er", "half");
    std::filesystem::permissions(dir.file("a.bin"), std::filesystem::perms::owner_read);
    EXPECT_THROW(writeFileAtomically(dir.file("a.bin"), "x"), RuntimeException);
    EXPECT_TRUE(dir.exists(".a.bin.Qw12er"));
}

TEST(FileIo, StreamedSaveReplacesTheFileOnlyAtItsCommit)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    dir.write("big.bin", "old contents, longer than the new ones");
    const auto entries = [&] {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path()))
            ++n;
        return n;
    };
    {
        // Chunks of 4 bytes: pieces smaller and larger than a chunk, and
        // room reserved for formatting in place.
        AtomicFileWriter writer(dir.file("big.bin"), "Save", 4);
        writer.append("ab");
        writer.append("cdefghij");
        char* room = writer.reserve(6);
        std::copy_n("123456", 6, room);
        writer.commitReserved(3);
        writer.append("");
        EXPECT_EQ(dir.read("big.bin"), "old contents, longer than the new ones");
        EXPECT_EQ(entries(), 2); // the target and the temporary file
        writer.commit();
        EXPECT_THROW(writer.append("x"), RuntimeException);
    }
    EXPECT_EQ(dir.read("big.bin"), "abcdefghij123");
    EXPECT_EQ(entries(), 1);

    // Dropped without a commit (a failed export): the old file stays whole
    // and the temporary file goes.
    {
        AtomicFileWriter writer(dir.file("big.bin"), "Save", 4);
        writer.append("half written");
    }
    EXPECT_EQ(dir.read("big.bin"), "abcdefghij123");
    EXPECT_EQ(entries(), 1);

    try {
        AtomicFileWriter writer(dir.file("missing/big.bin"), "Save");
        FAIL() << "a missing folder was accepted";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 76);
        EXPECT_EQ(e.error().source, "Save");
    }
}

TEST(FileIo, PreparedSaveIsOnTheDiskButReplacesTheFileOnlyAtItsCommit)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    dir.write("a.bin", "old");
    AtomicFileWriter writer(dir.file("a.bin"), "Save", 4);
    writer.append("new contents");
    writer.prepare();
    writer.prepare(); // a second time changes nothing
    EXPECT_EQ(dir.read("a.bin"), "old");
    std::string temp;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "a.bin")
            temp = e.path().filename().string();
    EXPECT_EQ(dir.read(temp), "new contents");
    try {
        writer.append("late");
        FAIL() << "an append after prepare was accepted";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 54);
    }
    writer.commit();
    EXPECT_EQ(dir.read("a.bin"), "new contents");
    EXPECT_FALSE(dir.exists(temp));
}

// The test budget fails the write past it as a full disk does, wherever it
// falls among the chunks, and a failed save leaves the old file and no
// temporary file.
TEST(FileIo, FullDiskLeavesTheOldFileWhole)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    for (const uint64_t budget : {0u, 3u, 4u, 5u, 11u}) {
        SCOPED_TRACE(budget);
        dir.write("a.bin", "old");
        const AtomicWriteBudgetForTests full(budget);
        try {
            AtomicFileWriter writer(dir.file("a.bin"), "Save", 4);
            writer.append("new contents");
            writer.prepare();
            FAIL() << "the save went through";
        } catch (const RuntimeException& e) {
            EXPECT_EQ(e.error().number, 61);
            EXPECT_EQ(e.error().description, "Disk full");
        }
        EXPECT_EQ(dir.read("a.bin"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
    }
    {
        const AtomicWriteBudgetForTests exact(12);
        writeFileAtomically(dir.file("a.bin"), "new contents");
    }
    EXPECT_EQ(dir.read("a.bin"), "new contents");
}

TEST(FileIo, RemovingAFileNeverRemovesAFolder)
{
    testsupport::TempFolder dir;
    std::filesystem::create_directory(dir.file("empty"));
    dir.write("plain", "x");
    EXPECT_FALSE(common::removeFileIfExists(dir.file("empty")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("empty")));
    EXPECT_TRUE(common::removeFileIfExists(dir.file("plain")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("plain")));
    EXPECT_TRUE(common::removeFileIfExists(dir.file("missing")));
}
