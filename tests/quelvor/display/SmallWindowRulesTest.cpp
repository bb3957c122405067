// The rules behind the release notes, help screen and feature list windows.

#include "quelvor/display/HelpScreenLayout.h"
#include "quelvor/display/QuelvorProFeatures.h"
#include "quelvor/display/ReleaseNotes.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quelvor::display;
using common::PrimitiveKind;

// CR LF, a lone LF and a lone CR count as one line end apiece, so "a\nb\rc\r\n\r\nd" shows five
// lines, the fourth empty. A missing last line end is added, but empty input stays empty, and the
// end-of-file mark goes without leaving a line of its own.
TEST(ReleaseNotes, EachLineEndsInCrLfWhateverEndedItInTheFile)
{
    const struct
    {
        std::string bytes, shown;
    } cases[] = {
        {"", ""},
        {"one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n"},
        {"one\r\ntwo\r\nthree", "one\r\ntwo\r\nthree\r\n"}, // the last line unended
        {"a\nb\rc\r\n\r\nd", "a\r\nb\r\nc\r\n\r\nd\r\n"},
        {"notes\r\n\x1A", "notes\r\n"},                       // end-of-file mark
        {"caf\xE9 \x80\r\n", "caf\xC3\xA9 \xE2\x82\xAC\r\n"}, // Windows-1252
    };
    for (const auto& c : cases)
        EXPECT_EQ(releaseNotesText(c.bytes), c.shown) << c.bytes;
}

// At 15 twips a pixel the window is 768 x 576 pixels. Its top, 1440, halves the height left over,
// but its left is a fifth of the screen width, 3072, and not the 1920 that would centre it.
TEST(HelpScreen, ThreeQuartersOfTheScreenAndATextBoxWithinItsMargins)
{
    // 1024 x 768 pixels.
    EXPECT_EQ(helpScreenWindow(15360, 11520), (TwipsRect{3072, 1440, 11520, 8640}));
    const struct
    {
        // On this screen the margins take 192 twips across and 640 down: 11520 - 192 = 11328 and
        // 8640 - 640 = 8000. Width and height stop at zero independently, so 5000 x 300 keeps a
        // width of 4808.
        double width, height;
        TwipsRect box;
    } cases[] = {
        {11520, 8640, {0, 0, 11328, 8000}},
        {192, 640, {0, 0, 0, 0}},     // exactly the margins
        {100, 300, {0, 0, 0, 0}},     // smaller: no negative size
        {5000, 300, {0, 0, 4808, 0}}, // one way only
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpScreenTextBox(c.width, c.height, 15360, 11520), c.box) << c.width;
}

TEST(QuelvorProFeatures, EveryActivationPrintsTheListOnce)
{
    common::RecordingSurface picture(268, 118);
    printQuelvorProFeatures(picture);
    printQuelvorProFeatures(picture);
    // What the second printing left: a clear, then the five lines at 10 points
    // below an empty one.
    const auto& all = picture.primitives();
    // The recording keeps what was drawn before a clear, so the second printing is found by its
    // position after the last one.
    size_t lastClear = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == PrimitiveKind::Clear)
            lastClear = i;
    std::vector<std::string> lines;
    for (size_t i = lastClear; i < all.size(); ++i)
        if (all[i].kind == PrimitiveKind::Text) {
            lines.push_back(all[i].text);
            // 10 points are 13.33 pixels at 96 dpi; 13 pixels make 13 x 72 / 96 = 9.75 points.
            EXPECT_EQ(all[i].font.size, 9.75); // 10 points as 13 whole pixels
        }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"    -  Analysing multiple files simultaneously",
                                        "    -  Two terminal fault location",
                                        "    -  Analysis of QVTX and KRV 401/2 files",
                                        "    -  Impedance plotting", "    -  Harmonic Analysis"}));
    const auto texts = picture.primitivesOf(PrimitiveKind::Text);
    // front() needs a non-empty list, so the test stops here if nothing was printed.
    ASSERT_FALSE(texts.empty());
    EXPECT_GT(texts.front().user.from.y, 0); // after the empty line
    EXPECT_EQ(quelvorProDescription(), "QUELVOR PRO extends the features of QUELVOR\r\n"
                                       "with more fault analysis and presentation capabilites\r\n"
                                       "It is designed for the professional fault analysist.");
}
