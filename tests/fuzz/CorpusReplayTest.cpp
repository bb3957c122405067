#include "CorpusReplay.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
struct Target
{
    const char* corpus;
    fuzz::TargetFunction run;
};

const Target kTargets[] = {
    {"comtrade_ascii", fuzz::comtradeAsciiTarget},
    {"comtrade_binary", fuzz::comtradeBinaryTarget},
    {"comtrade_config", fuzz::comtradeConfigTarget},
    {"comments_file", fuzz::commentsFileTarget},
    {"help_texts", fuzz::helpTextsTarget},
    {"ini", fuzz::iniTarget},
    {"krv56x_record", fuzz::krv56xRecordTarget},
    {"krv710_download", fuzz::krv710DownloadTarget},
    {"krv710_info", fuzz::krv710InfoTarget},
    {"krv_record", fuzz::krvRecordTarget},
    {"logic_710", fuzz::logic710Target},
    {"logic_ckv", fuzz::logicCkvTarget},
    {"logic_pl", fuzz::logicPlTarget},
    {"merge_file", fuzz::mergeFileTarget},
    {"notes_file", fuzz::notesFileTarget},
    {"qvtx_record", fuzz::qvtxRecordTarget},
    {"release_notes", fuzz::releaseNotesTarget},
    {"settings_bin", fuzz::settingsBinTarget},
    {"settings_listing", fuzz::settingsListingTarget},
    {"settings_report", fuzz::settingsReportTarget},
};

// GoogleTest names a failing case's parameter with this, not with its bytes.
void PrintTo(const Target& t, std::ostream* os)
{
    *os << t.corpus;
}

class CorpusReplay : public ::testing::TestWithParam<Target>
{
};

// A target for the replay itself: an input may not start with "bad", and one
// that starts with "throw" lets an exception out.
int pickyTarget(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("throw"))
        throw std::out_of_range("index 7");
    FUZZ_CHECK(!input.starts_with("bad"), "an input never starts with bad");
    return 0;
}
} // namespace

TEST_P(CorpusReplay, EveryInputRunsClean)
{
    const auto dir =
        std::filesystem::path(SUITE_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().corpus;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    const fuzz::ReplayResult result = fuzz::replayCorpus(dir, GetParam().run);
    for (const fuzz::ReplayFailure& f : result.failures)
        ADD_FAILURE() << "fuzz/corpus/" << GetParam().corpus << "/" << f.input << ": " << f.problem;
    EXPECT_GT(result.inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.corpus); });

TEST(CorpusReplayReport, NamesEachFailingInputWithWhatItBrokeAndGoesOn)
{
    testsupport::TempFolder corpus;
    corpus.write("a-good", "fine");
    corpus.write("b-bad", "bad input");
    corpus.write("c-throws", "throw");
    corpus.write("d-good", "");
    corpus.write("e-bad", "bad again");

    const fuzz::ReplayResult result = fuzz::replayCorpus(corpus.path(), pickyTarget);

    EXPECT_EQ(result.inputs, 5);
    ASSERT_EQ(result.failures.size(), 3u);
    const auto brokeTheInvariant =
        AllOf(StartsWith("CorpusReplayTest.cpp:"),
              HasSubstr(": broken invariant: an input never starts with bad"));
    EXPECT_EQ(result.failures[0].input, "b-bad");
    EXPECT_THAT(result.failures[0].problem, brokeTheInvariant);
    EXPECT_EQ(result.failures[1].input, "c-throws");
    EXPECT_EQ(result.failures[1].problem, "let an exception out: index 7");
    EXPECT_EQ(result.failures[2].input, "e-bad");
    EXPECT_THAT(result.failures[2].problem, brokeTheInvariant);
}
