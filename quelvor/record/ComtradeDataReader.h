#pragma once
// Reading of a COMTRADE data file (.dat) into the slot the table of a record
// read names (RecordRead::slot), after its configuration has been read
// (Read_COMTRADE_Config).
//
// The file is read once, front to back, in chunks; no second copy of it is
// held. The slot's AnalogSamples (channels 0 to max(20, AnalogCount), samples
// 0 to LastSample), DigitalWords (words 0 to Words, samples 0 to LastSample)
// and SampleTimeAxis (milliseconds, samples 0 to LastSample) are sized to the
// record only when the file can hold it, and filled once. The n-th record
// (or line) of the file is sample n, whatever its sample number says; column
// 0 holds no sample and stays zero. A data file that holds fewer samples
// than the configuration says or a number that does not read (the sample
// number included) refuses the read with a message in read.messages
// (false); a short ASCII line ends the read with the data-format message,
// keeping the samples before it (true). File errors throw
// common::RuntimeException.
//
// Missing values: in the 1999 and later forms (ComtradeConfig::laterForm())
// an analog value of 99999 (ASCII) or the most negative number (BINARY,
// BINARY32) is missing, in the 1991 form it is a value; in FLOAT32 data any
// value that is not finite is missing. A missing value holds the channel's
// last good value, those before its first good value take that one, and a
// channel without any good value is 0: every stored value is one the file
// gives (or 0), and no missing value enters the peaks.

#include "quelvor/record/RecordRead.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace quelvor::record {

// Where the data bytes come from: a file or memory.
class ComtradeByteSource
{
public:
    virtual ~ComtradeByteSource() = default;
    // Total size in bytes.
    virtual uint64_t size() const = 0;
    // Up to count bytes into destination; fewer only at the end.
    virtual size_t read(uint8_t* destination, size_t count) = 0;
};

class ComtradeFileSource : public ComtradeByteSource
{
public:
    // Throws common::RuntimeException (file not found, permission ...).
    explicit ComtradeFileSource(const std::string& path);
    ~ComtradeFileSource() override;
    ComtradeFileSource(const ComtradeFileSource&) = delete;
    ComtradeFileSource& operator=(const ComtradeFileSource&) = delete;
    uint64_t size() const override { return size_; }
    size_t read(uint8_t* destination, size_t count) override;

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

class ComtradeMemorySource : public ComtradeByteSource
{
public:
    explicit ComtradeMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    size_t read(uint8_t* destination, size_t count) override;

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Lines of "n,timestamp,analog values...,digital values..." (LF or CR LF);
// n must be a number, neither it nor the time stamp is used.
bool Read_COMTRADE_ASCII_Data(RecordRead& read, ComtradeByteSource& source);

// Records of n and timestamp (32-bit, not used), the analog values (16-bit,
// or 32-bit for BINARY32 and FLOAT32) and the digital words (16-bit),
// little-endian.
bool Read_COMTRADE_Binary_Data(RecordRead& read, ComtradeByteSource& source);

// The vector instructions the binary reader stores 16-bit records with, from
// none to the widest. Every path gives the same values; tests compare them.
enum class ComtradeVectorPath { Scalar, Avx2, Avx512 };

// The widest path this processor runs (the one used unless set otherwise).
ComtradeVectorPath comtradeWidestVectorPath();

// Uses path from now on, or the widest this processor runs if path is wider;
// gives the path now used.
ComtradeVectorPath setComtradeVectorPath(ComtradeVectorPath path);

// The bytes the binary reader reads at once (a chunk, by default 1 MiB) and
// works through channel by channel (a block, by default 32 KiB). Tests and
// the fuzz target make them small so that short records cross several; a
// block holds 16 records at least and a chunk one block. Gives the sizes
// used before.
struct ComtradeReadSizes
{
    size_t chunkBytes;
    size_t blockBytes;
};
ComtradeReadSizes setComtradeReadSizes(ComtradeReadSizes sizes);

// Bytes of one binary sample record: 8 + 2 x AnalogCount + 2 x Words for
// BINARY, 8 + 4 x AnalogCount + 2 x Words for BINARY32 and FLOAT32.
size_t comtradeBinaryRecordSize(const ComtradeConfig& config);

} // namespace quelvor::record
