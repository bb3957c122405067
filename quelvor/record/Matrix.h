#pragma once
// A two-dimensional array of record data, [row, column] as the record tables
// are indexed ([channel, sample], [word, sample]). Element access is checked:
// an index outside the array throws run-time error 9 (subscript out of range)
// instead of touching memory that is not there.
//
// Each row is contiguous and starts on a 64-byte line (rows are padded to
// whole lines), so a reader can write a run of columns of every row with
// aligned wide stores that fill whole lines.

#include "common/RuntimeError.h"
#include "quelvor/record/SampleStorage.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace quelvor::record {

template <typename T>
class Matrix
{
public:
    Matrix() = default;
    Matrix(int rows, int columns) { resize(rows, columns); }

    // All elements zero, in fresh storage: a long record's arrays are not
    // written here, so the reader's values are the first to touch them.
    void resize(int rows, int columns)
    {
        shape(rows, columns);
        data_ = zeroedSamples<T>(static_cast<size_t>(rows_) * stride_);
    }
    void clear() { resize(0, 0); }

    // Element (r, c) keeps its value where it lies inside both the old and
    // the new shape; elements new to the array are zero, the rest dropped.
    void resizeKeepingContents(int rows, int columns)
    {
        Matrix grown(rows, columns);
        const int keptRows = rows_ < grown.rows_ ? rows_ : grown.rows_;
        const int keptColumns = columns_ < grown.columns_ ? columns_ : grown.columns_;
        for (int r = 0; r < keptRows; ++r)
            for (int c = 0; c < keptColumns; ++c)
                grown.at(r, c) = at(r, c);
        *this = std::move(grown);
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return data_.empty(); }
    bool contains(int row, int column) const
    {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    T& at(int row, int column) { return data_[offset(row, column)]; }
    // Row r's columns, checked once: for loops over a whole row.
    std::span<T> row(int r)
    {
        if (r < 0 || r >= rows_)
            throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
        return {data_.data() + static_cast<size_t>(r) * stride_, static_cast<size_t>(columns_)};
    }
    std::span<const T> row(int r) const { return const_cast<Matrix*>(this)->row(r); }
    const T& at(int row, int column) const { return data_[offset(row, column)]; }

    bool operator==(const Matrix&) const = default;

private:
    size_t offset(int row, int column) const
    {
        if (!contains(row, column))
            throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
        return static_cast<size_t>(row) * stride_ + static_cast<size_t>(column);
    }
    void shape(int rows, int columns)
    {
        rows_ = rows < 0 ? 0 : rows;
        columns_ = columns < 0 ? 0 : columns;
        constexpr size_t perLine = 64 % sizeof(T) == 0 ? 64 / sizeof(T) : 1;
        stride_ = (static_cast<size_t>(columns_) + perLine - 1) / perLine * perLine;
    }

    int rows_ = 0;
    int columns_ = 0;
    size_t stride_ = 0; // elements from the start of one row to the next
    SampleVector<T> data_;
};

} // namespace quelvor::record
