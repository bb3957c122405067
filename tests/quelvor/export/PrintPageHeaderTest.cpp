// The page header: its lines with and without the secondary record shown,
// and where it starts in its caller's coordinate system.

#include "quelvor/export/PrintPageHeader.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

using quelvor::exporting::PrintPageHeader;
using quelvor::record::RecordState;

namespace {

RecordState twoRecords()
{
    RecordState r;
    r.OscFile[0].FileName = "REF.KRV";
    r.OscFile[1].FileName = "SEC.KRV";
    r.OscFile[0].TriggerTimeText = "01/02/26 10:00:00.000";
    r.OscFile[0].StationName = "North           ";
    r.OscFile[0].BayName = "                ";
    r.OscFile[0].LineName = "Line 7          ";
    r.OscFile[1].TriggerTimeText = "01/02/26 10:00:00.125";
    r.OscFile[1].StationName = "South           ";
    return r;
}

std::vector<std::string> texts(const common::RecordingSurface& s)
{
    std::vector<std::string> out;
    for (const auto& t : s.primitivesOf(common::PrimitiveKind::Text))
        out.push_back(t.text);
    return out;
}

} // namespace

TEST(PrintPageHeader, LinesAndPlace)
{
    RecordState r = twoRecords();
    struct Case
    {
        bool secondaryShown;
        int16_t activeFile;
        int16_t page;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false,
         0,
         1,
         {"Page: 1", "File: REF.KRV", "01/02/26 10:00:00.000", "North           ",
          "                ", "Line 7          "}},
        {true,
         1,
         12,
         {"Page: 12", "File: SEC.KRV  (Lower Line)", "File: REF.KRV  (Upper Line)",
          "01/02/26 10:00:00.125", "South           ", "", ""}},
        // The secondary analysed but not shown: the reference heads the page.
        {false,
         1,
         2,
         {"Page: 2", "File: REF.KRV", "01/02/26 10:00:00.000", "North           ",
          "                ", "Line 7          "}},
    };
    for (const Case& k : cases) {
        common::RecordingSurface s(800, 1000);
        s.setScale(-100, -1800, 1000, 12000);
        s.setFontBold(true);
        PrintPageHeader(s, k.page, r, k.activeFile, k.secondaryShown);
        auto lines = texts(s);
        // Empty fields draw no text; the others stand in their order.
        std::vector<std::string> expected;
        for (const auto& l : k.lines)
            if (!l.empty())
                expected.push_back(l);
        EXPECT_EQ(lines, expected);
        const auto first = s.primitivesOf(common::PrimitiveKind::Text).front();
        EXPECT_DOUBLE_EQ(first.user.from.x, -30);
        EXPECT_DOUBLE_EQ(first.user.from.y, -1800);
        EXPECT_FALSE(first.font.bold);
        EXPECT_NEAR(s.fontSize(), 7, 0.5); // rounded to whole pixels
        // Every line starts at x -30, one line below the last.
        const double line = s.textHeight();
        const auto all = s.primitivesOf(common::PrimitiveKind::Text);
        for (const auto& t : all)
            EXPECT_DOUBLE_EQ(t.user.from.x, -30);
        EXPECT_NEAR(s.currentY(), -1800 + line * static_cast<double>(k.lines.size()), 1e-6);
    }
}

// Left of the coordinate system's edge lies off the printable area: there
// the header starts at the edge (the harmonic print's twips; a scale whose
// left is right of -30).
TEST(PrintPageHeader, StartsInsideTheCoordinateSystem)
{
    const RecordState r = twoRecords();
    for (const double left : {0.0, 50.0}) {
        common::RecordingSurface s(800, 1000);
        if (left != 0)
            s.setScale(left, -1800, 1000, 12000);
        PrintPageHeader(s, 1, r, 0, false);
        for (const auto& t : s.primitivesOf(common::PrimitiveKind::Text))
            EXPECT_DOUBLE_EQ(t.user.from.x, left) << t.text;
    }
}
