#include "common/ui/TextQt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using common::ui::fromQString;
using common::ui::nameFilterDescriptions;
using common::ui::toQString;
using common::ui::toQtLineBreaks;
using common::ui::toQtNameFilters;

struct FilterCase
{
    const char* name;
    std::string filter;
    QStringList expected;
};
// GoogleTest names a failing case's parameter with this, not with its bytes.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilterConversion : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterConversion, GivesOneQtFilterPerEntryFilteringByThePatternField)
{
    EXPECT_EQ(toQtNameFilters(GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterConversion,
    ::testing::Values(
        FilterCase{"TwoEntries",
                   "Text (*.txt)|*.txt|All Files (*.*)|*.*",
                   {"Text (*.txt) (*.txt)", "All Files (*.*) (*.*)"}},
        // The description says one thing, the pattern field decides.
        FilterCase{"SeveralPatterns",
                   "Settings Files (*.bin)|*.bin;*.BIN",
                   {"Settings Files (*.bin) (*.bin *.BIN)"}},
        FilterCase{"EmptyPiecesBetweenSemicolons", "X|*.a;;*.b;", {"X (*.a *.b)"}},
        FilterCase{"TrailingBarEndsTheList",
                   "Binary data Files (*.krv)|*.krv|QVTX data files (*.osc)|*.osc|",
                   {"Binary data Files (*.krv) (*.krv)", "QVTX data files (*.osc) (*.osc)"}},
        FilterCase{"BlanksAroundPatternsDropped",
                   "Binary File (*.bin)|*.bin|Krv710 Setting (*.SKV)| *.SKV|Text File "
                   "(*.txt)|*.txt ",
                   {"Binary File (*.bin) (*.bin)", "Krv710 Setting (*.SKV) (*.SKV)",
                    "Text File (*.txt) (*.txt)"}},
        FilterCase{"NameWithPrefix",
                   "Comment Files (KRV720_*.cmt)|KRV720_*.cmt",
                   {"Comment Files (KRV720_*.cmt) (KRV720_*.cmt)"}},
        FilterCase{"EmptyEntryEndsTheList", "A|*.a||B|*.b", {"A (*.a)"}},
        FilterCase{"DescriptionWithoutPattern", "Only a description", {}},
        FilterCase{"Empty", "", {}},
        // Characters Qt cannot carry in a pattern group become "?".
        FilterCase{"BlankInsidePattern", "Two words|my file.txt", {"Two words (my?file.txt)"}},
        FilterCase{"ParenthesesInPattern", "Copies|a(1).txt", {"Copies (a?1?.txt)"}},
        FilterCase{"NonAsciiPattern",
                   "Mesures (\xC3\xA9*.txt)|\xC3\xA9*.txt",
                   {QString::fromUtf8("Mesures (\xC3\xA9*.txt) (?*.txt)")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterDescriptions, AreTheDescriptionsAsShownWithBlanksSimplified)
{
    EXPECT_EQ(nameFilterDescriptions("  Text   Files (*.txt) |*.txt|All Files (*.*)|*.*|"),
              (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
    EXPECT_EQ(nameFilterDescriptions("A|*.a||B|*.b"), QStringList{"A"});
}

TEST(TextConversion, KeepsNonAsciiTextBothWays)
{
    const std::string omega = "\xCE\xA9";          // U+03A9
    const std::string eAcute = "\xC3\xA9";         // U+00E9
    const std::string astral = "\xF0\x9D\x84\x9E"; // U+1D11E, two UTF-16 units
    EXPECT_EQ(toQString(omega), QString(QChar(0x03A9)));
    EXPECT_EQ(toQString(eAcute), QString(QChar(0x00E9)));
    EXPECT_EQ(toQString(astral).toUcs4(), QList<uint>{0x1D11E});
    EXPECT_EQ(fromQString(QString(QChar(0x03A9))), omega);
    for (const std::string& s : {omega, eAcute, astral, std::string("Relay \xCE\xA9 caf\xC3\xA9")})
        EXPECT_EQ(fromQString(toQString(s)), s);
}

TEST(TextConversion, KeepsEmbeddedNulAndMarksInvalidUtf8)
{
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(toQString(withNul).size(), 3);
    EXPECT_EQ(fromQString(toQString(withNul)), withNul);
    EXPECT_EQ(toQString("a\xFF"), QString::fromUtf8("a\xEF\xBF\xBD"));
}

TEST(TextConversion, LineBreaksBecomeNewlines)
{
    EXPECT_EQ(toQtLineBreaks("Line 1\r\nLine 2"), "Line 1\nLine 2");
    EXPECT_EQ(toQtLineBreaks("a\r\n\r\nb"), "a\n\nb");
    EXPECT_EQ(toQtLineBreaks("a\rb\nc"), "a\nb\nc");
}

} // namespace
