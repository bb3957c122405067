#pragma once
// Bounds-checked reading of numbers and fixed-layout records from a byte
// buffer. Every read checks the bytes are there first: a read past the end
// throws ShortDataError (run-time error 62, input past end of file), so a short
// or hostile file is refused, never read beyond. The reader does not own the
// bytes; they must outlive it.

#include "common/RuntimeError.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace common {

class ShortDataError : public RuntimeException
{
public:
    ShortDataError(size_t offset, size_t wanted, size_t size)
        : RuntimeException(runtimeError(err::InputPastEndOfFile)), offset_(offset), wanted_(wanted),
          size_(size)
    {
    }
    size_t offset() const { return offset_; }
    size_t wanted() const { return wanted_; }
    size_t size() const { return size_; }

private:
    size_t offset_, wanted_, size_;
};

class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data), size) {}

    size_t size() const { return data_.size(); }
    size_t position() const { return pos_; }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    // Whether count bytes from offset lie inside the buffer (no overflow).
    bool has(size_t offset, size_t count) const
    {
        return offset <= data_.size() && count <= data_.size() - offset;
    }

    void seek(size_t offset)
    {
        if (offset > data_.size())
            throw ShortDataError(offset, 0, data_.size());
        pos_ = offset;
    }
    void skip(size_t count) { pos_ = checked(count); }

    uint8_t u8() { return data_[advance(1)]; }
    int8_t i8() { return static_cast<int8_t>(u8()); }

    uint16_t u16be() { return static_cast<uint16_t>(load<uint16_t>(advance(2), true)); }
    uint16_t u16le() { return static_cast<uint16_t>(load<uint16_t>(advance(2), false)); }
    int16_t i16be() { return static_cast<int16_t>(u16be()); }
    int16_t i16le() { return static_cast<int16_t>(u16le()); }
    uint32_t u32be() { return load<uint32_t>(advance(4), true); }
    uint32_t u32le() { return load<uint32_t>(advance(4), false); }
    int32_t i32be() { return static_cast<int32_t>(u32be()); }
    int32_t i32le() { return static_cast<int32_t>(u32le()); }
    float f32be() { return std::bit_cast<float>(u32be()); }
    float f32le() { return std::bit_cast<float>(u32le()); }
    double f64le() { return std::bit_cast<double>(load<uint64_t>(advance(8), false)); }
    double f64be() { return std::bit_cast<double>(load<uint64_t>(advance(8), true)); }

    std::span<const uint8_t> bytes(size_t count)
    {
        const size_t at = advance(count);
        return data_.subspan(at, count);
    }
    // count raw bytes as a string (no conversion, NULs kept).
    std::string raw(size_t count)
    {
        auto b = bytes(count);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }
    // A sub-reader over the next count bytes (for a record of known length).
    ByteReader record(size_t count) { return ByteReader(bytes(count)); }

private:
    size_t checked(size_t count) const
    {
        if (!has(pos_, count))
            throw ShortDataError(pos_, count, data_.size());
        return pos_ + count;
    }
    size_t advance(size_t count)
    {
        const size_t at = pos_;
        pos_ = checked(count);
        return at;
    }
    template <typename T>
    T load(size_t at, bool bigEndian) const
    {
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            const size_t k = bigEndian ? i : sizeof(T) - 1 - i;
            v = static_cast<T>((v << 8) | data_[at + k]);
        }
        return v;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// Builds a byte image: appends, or writes at an offset inside what is there
// (an offset past the end throws, so fixed layouts cannot silently grow).
class ByteWriter
{
public:
    ByteWriter() = default;
    explicit ByteWriter(size_t size) : data_(size, 0) {}

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t> take() { return std::move(data_); }
    size_t size() const { return data_.size(); }

    void u8(uint8_t v) { data_.push_back(v); }
    void u16be(uint16_t v) { put(v, 2, true); }
    void u16le(uint16_t v) { put(v, 2, false); }
    void i16be(int16_t v) { u16be(static_cast<uint16_t>(v)); }
    void i16le(int16_t v) { u16le(static_cast<uint16_t>(v)); }
    void u32be(uint32_t v) { put(v, 4, true); }
    void u32le(uint32_t v) { put(v, 4, false); }
    void i32be(int32_t v) { u32be(static_cast<uint32_t>(v)); }
    void i32le(int32_t v) { u32le(static_cast<uint32_t>(v)); }
    void f32be(float v) { u32be(std::bit_cast<uint32_t>(v)); }
    void f32le(float v) { u32le(std::bit_cast<uint32_t>(v)); }
    void bytes(std::span<const uint8_t> b) { data_.insert(data_.end(), b.begin(), b.end()); }
    void raw(const std::string& s) { data_.insert(data_.end(), s.begin(), s.end()); }
    // s cut or padded with fill to exactly width bytes.
    void fixed(const std::string& s, size_t width, uint8_t fill = 0)
    {
        for (size_t i = 0; i < width; ++i)
            data_.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : fill);
    }

    // Overwrites inside the image.
    void putU16beAt(size_t offset, uint16_t v) { putAt(offset, v, 2, true); }
    void putU32beAt(size_t offset, uint32_t v) { putAt(offset, v, 4, true); }
    void putU8At(size_t offset, uint8_t v) { putAt(offset, v, 1, true); }

private:
    void put(uint64_t v, size_t n, bool bigEndian)
    {
        for (size_t i = 0; i < n; ++i) {
            const size_t shift = bigEndian ? 8 * (n - 1 - i) : 8 * i;
            data_.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    void putAt(size_t offset, uint64_t v, size_t n, bool bigEndian)
    {
        if (offset > data_.size() || n > data_.size() - offset)
            throw ShortDataError(offset, n, data_.size());
        for (size_t i = 0; i < n; ++i) {
            const size_t shift = bigEndian ? 8 * (n - 1 - i) : 8 * i;
            data_[offset + i] = static_cast<uint8_t>(v >> shift);
        }
    }

    std::vector<uint8_t> data_;
};

} // namespace common
