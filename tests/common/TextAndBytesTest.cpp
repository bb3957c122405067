#include "common/ByteReader.h"
#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>

using namespace common;
using testsupport::TempFolder;

TEST(TextCodec, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    bool lossy = true;
    EXPECT_EQ(utf8ToCp1252(utf8, &lossy), all);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(cp1252ToUtf8("\x80\xB5\xE9"), "\u20AC\u00B5\u00E9");
    EXPECT_EQ(utf8ToCp1252("\u03A9", &lossy), "?");
    EXPECT_TRUE(lossy);
}

TEST(TextCodec, Cp1252RepertoireKeepsWhatWindows1252HoldsAndMarksTheRest)
{
    // Every character Windows-1252 holds stays as it is.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252Repertoire(cp1252ToUtf8(all)), cp1252ToUtf8(all));
    struct Case
    {
        const char* utf8;
        const char* held;
    };
    const Case cases[] = {
        {"\u00C5ngstr\u00F6m \u20AC", "\u00C5ngstr\u00F6m \u20AC"},
        {"\uD130\uD30C\uD06C", "???"},         // one '?' a character, not a byte
        {"\u0106\u0141 1", "?? 1"},            // Latin letters Windows-1252 lacks
        {"\u03A9 \u2603 \U0001F50C", "? ? ?"}, // two-, three- and four-byte sequences
        // C1 controls: only those of the five bytes Windows-1252 leaves undefined.
        {"\u0080\u0081", "?\u0081"},
        {"a\xC3(\xE9", "a?(?"}, // bytes outside UTF-8 sequences
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string held = utf8ToCp1252Repertoire(c.utf8);
        EXPECT_EQ(held, c.held) << c.utf8;
        bool lossy = true;
        utf8ToCp1252(held, &lossy);
        EXPECT_FALSE(lossy) << c.utf8;
    }
}

TEST(TextCodec, ValidUtf8KeepsSequencesAndReadsStrayBytesAsWindows1252)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"jos\u00E9 \u738B", "jos\u00E9 \u738B"},   // valid: unchanged
        {"caf\xE9", "caf\u00E9"},                   // a Latin-1 name
        {"\x80\x81", "\u20AC\u0081"},               // the euro sign, an undefined byte
        {"\xC3", "\u00C3"},                         // a sequence cut short
        {"\xC0\x80", "\u00C0\u20AC"},               // an overlong form
        {"\u00E9\xE9\u00E9", "\u00E9\u00E9\u00E9"}, // both in one text
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(toValidUtf8(bytes), expected) << bytes;
        EXPECT_TRUE(isValidUtf8(toValidUtf8(bytes))) << bytes;
    }
}

TEST(TextCodec, LinesAcceptCrLfLfAndEndOfFileMark)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(splitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(splitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(splitLines("a\r\n\x1A"), (V{"a"}));
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(joinLinesCrLf({"a", ""}), "a\r\n\r\n");
    EXPECT_EQ(utf8Left("\u00E9\u00E9x", 2), "\u00E9\u00E9");
    EXPECT_FALSE(isValidUtf8("\xC0\x80")); // overlong
}

TEST(ByteReader, ReadsBothByteOrdersAndRefusesPastTheEnd)
{
    const uint8_t bytes[] = {0x12, 0x34, 0xC0, 0x20, 0x00, 0x00, 0xFF};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.u16be(), 0x1234);
    EXPECT_EQ(r.f32be(), -2.5f);
    EXPECT_EQ(r.remaining(), 1u);
    EXPECT_THROW(r.i16be(), ShortDataError);
    EXPECT_EQ(r.position(), 6u); // a refused read does not move
    EXPECT_EQ(r.i8(), -1);
    EXPECT_TRUE(r.atEnd());

    ByteReader le(bytes, sizeof bytes);
    EXPECT_EQ(le.u16le(), 0x3412);
    EXPECT_THROW(le.seek(8), ShortDataError);
    EXPECT_THROW(le.bytes(SIZE_MAX), ShortDataError); // no wrap-around
    EXPECT_FALSE(le.has(SIZE_MAX, 2));
    try {
        le.skip(100);
        FAIL();
    } catch (const ShortDataError& e) {
        EXPECT_EQ(e.error().number, 62);
    }
}

TEST(ByteWriter, WritesAndPatchesInside)
{
    ByteWriter w;
    w.i16be(-2);
    w.f32be(1.0f);
    w.fixed("ab", 4);
    w.putU16beAt(0, 0x0102);
    EXPECT_EQ(w.data(), (std::vector<uint8_t>{1, 2, 0x3F, 0x80, 0, 0, 'a', 'b', 0, 0}));
    EXPECT_THROW(w.putU32beAt(8, 0), ShortDataError);
}

TEST(FileIo, AtomicWriteReplacesWholeOrNothing)
{
    TempFolder dir;
    writeFileAtomically(dir.file("a.bin"), "first");
    writeFileAtomically(dir.file("a.bin"), "second");
    EXPECT_EQ(dir.read("a.bin"), "second");
    try {
        writeFileAtomically(dir.file("missing/a.bin"), "x");
        FAIL();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 76);
    }
    try {
        readFileBytes(dir.file("none.bin"));
        FAIL();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 53);
    }
    // No temporary file is left behind.
    int count = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST(FileIo, CompanionFileFoundWhateverTheCaseOfItsExtension)
{
    TempFolder dir;
    dir.write("A.cfg", "x");
    dir.write("A.DAT", "y");
    EXPECT_EQ(findFileIgnoringExtensionCase(dir.file("A.CFG")), dir.file("A.cfg"));
    EXPECT_EQ(findFileIgnoringExtensionCase(dir.file("A.dat")), dir.file("A.DAT"));
    EXPECT_EQ(findFileIgnoringExtensionCase(dir.file("a.dat")), ""); // the name itself must match
    EXPECT_EQ(nativePath(R"(C:\data\x.krv)"), "C:/data/x.krv");
}

TEST(TextFile, WritesCp1252CrLfAndReadsItBack)
{
    TempFolder dir;
    writeTextLines(dir.file("t.txt"), {"Station = Caf\u00E9", "", "x"});
    EXPECT_EQ(dir.read("t.txt"), "Station = Caf\xE9\r\n\r\nx\r\n");
    dir.write("u.txt", "a\nb\r\nc\x1A");
    EXPECT_EQ(readTextLines(dir.file("u.txt")), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(FileIo, MissingFolderIsPathNotFound)
{
    TempFolder dir;
    try {
        readFileBytes(dir.file("no/such/x.krv"));
        FAIL();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.error().number, 76);
    }
    EXPECT_EQ(toUpperWindows1252("a\u00E9\u0161\u00FF\u00F7z"), "A\u00C9\u0160\u0178\u00F7Z");
}
