#pragma once
// One entry point per reader of outside files. libFuzzer drives them through
// the builds of fuzz/build.sh; the normal test run replays fuzz/corpus/<name>/
// through the same functions, so every input that once crashed stays fixed.
// Each returns 0 and states its invariants with FUZZ_CHECK (FuzzCheck.h).
// Each input starts afresh: a target keeps no state from one call to the next,
// so that a replayed input fails or passes on its own.

#include <cstddef>
#include <cstdint>

namespace fuzz {

int comtradeAsciiTarget(const uint8_t* data, size_t size);
int comtradeBinaryTarget(const uint8_t* data, size_t size);
int comtradeConfigTarget(const uint8_t* data, size_t size);
int commentsFileTarget(const uint8_t* data, size_t size);
int helpTextsTarget(const uint8_t* data, size_t size);
int iniTarget(const uint8_t* data, size_t size);
int krv56xRecordTarget(const uint8_t* data, size_t size);
int krv710DownloadTarget(const uint8_t* data, size_t size);
int krv710InfoTarget(const uint8_t* data, size_t size);
int krvRecordTarget(const uint8_t* data, size_t size);
int logic710Target(const uint8_t* data, size_t size);
int logicCkvTarget(const uint8_t* data, size_t size);
int logicPlTarget(const uint8_t* data, size_t size);
int mergeFileTarget(const uint8_t* data, size_t size);
int notesFileTarget(const uint8_t* data, size_t size);
int qvtxRecordTarget(const uint8_t* data, size_t size);
int releaseNotesTarget(const uint8_t* data, size_t size);
int settingsBinTarget(const uint8_t* data, size_t size);
int settingsListingTarget(const uint8_t* data, size_t size);
int settingsReportTarget(const uint8_t* data, size_t size);

} // namespace fuzz
