// The tests' check that every printed word lies on its page, on a PDF drawn
// here with words inside, across and wholly past each edge: pdftotext alone
// leaves out the letters that start off the page. Reading the file fails the
// test that reads it.

#include "support/PdfPages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

TEST(PdfWordCheck, ListsEveryWordOffItsPageThoughPdftotextLeavesItOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("edges.pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(72); // a unit a point
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        QPainter p(&writer);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        p.setFont(font);
        const double right = writer.pageLayout().fullRectPoints().width();
        const double edge = right - QFontMetricsF(font).horizontalAdvance("Edge") - 1;
        p.drawText(QPointF(100, 100), "Inside");
        p.drawText(QPointF(edge, 150), "Edge        "); // blanks past the edge
        p.drawText(QPointF(right - 15, 200), "Across");
        p.drawText(QPointF(-80, 250), "Left");
        p.drawText(QPointF(100, 900), "Below");
        writer.newPage();
        p.drawText(QPointF(right + 100, 100), "Beyond");
    }
    const std::string pdf = path.toStdString();

    std::vector<testsupport::PdfPageWords> pages;
    EXPECT_NONFATAL_FAILURE(pages = testsupport::pdfWordBoxes(pdf),
                            "5 words and texts lie outside their page in " + pdf +
                                ":\n"
                                "  page 1, word \"Acr");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].width, 595, 0.5); // A4 in points
    EXPECT_NEAR(pages[0].height, 842, 0.5);
    ASSERT_FALSE(pages[0].words.empty());
    EXPECT_EQ(pages[0].words[0].text, "Inside");
    EXPECT_NEAR(pages[0].words[0].xMin, 100, 0.5);
    EXPECT_TRUE(pages[1].words.empty()) << "pdftotext does not see a word past the edge";

    const std::vector<std::string> off = testsupport::wordsOffPage(pdf);
    const auto listed = [&off](const std::string& start) {
        return std::count_if(off.begin(), off.end(),
                             [&](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_EQ(listed("page 1, text \"Across\": x "), 1);
    EXPECT_EQ(listed("page 1, word \"Acr"), 1) << "the part pdftotext reads";
    EXPECT_EQ(listed("page 1, text \"Left\": x -80.00 to "), 1);
    EXPECT_EQ(listed("page 1, text \"Below\": x 100.00 to "), 1);
    EXPECT_EQ(listed("page 2, text \"Beyond\": x "), 1);
    EXPECT_EQ(off.size(), 5u) << "neither Inside nor Edge with its blanks";
}
