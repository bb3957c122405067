#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
struct Target
{
    const char* corpus;
    int (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"comtrade_ascii", fuzz::comtradeAsciiTarget},
    {"comtrade_binary", fuzz::comtradeBinaryTarget},
    {"comtrade_config", fuzz::comtradeConfigTarget},
    {"comments_file", fuzz::commentsFileTarget},
    {"help_texts", fuzz::helpTextsTarget},
    {"ini", fuzz::iniTarget},
    {"krv56x_record", fuzz::krv56xRecordTarget},
    {"krv_record", fuzz::krvRecordTarget},
    {"logic_710", fuzz::logic710Target},
    {"logic_ckv", fuzz::logicCkvTarget},
    {"logic_pl", fuzz::logicPlTarget},
    {"merge_file", fuzz::mergeFileTarget},
    {"qvtx_record", fuzz::qvtxRecordTarget},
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
} // namespace

TEST_P(CorpusReplay, EveryInputRunsClean)
{
    const auto dir =
        std::filesystem::path(SUITE_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().corpus;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++count;
    }
    EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.corpus); });
