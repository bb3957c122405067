#pragma once
// A two-dimensional array of record data, [row, column] as the record tables
// are indexed ([channel, sample], [word, sample]). Element access is checked:
// an index outside the array throws run-time error 9 (subscript out of range)
// instead of touching memory that is not there.

#include "common/RuntimeError.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelvor::record {

// Default-initialises what a vector makes without a value, so that numbers
// about to be overwritten are not zeroed first.
template <typename T>
struct DefaultInitAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T>
class Matrix
{
public:
    Matrix() = default;
    Matrix(int rows, int columns) { resize(rows, columns); }

    // All elements zero.
    void resize(int rows, int columns)
    {
        rows_ = rows < 0 ? 0 : rows;
        columns_ = columns < 0 ? 0 : columns;
        data_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), T{});
    }
    void clear() { resize(0, 0); }

    // The new shape with unspecified contents, for a reader that writes
    // every element itself (large records are not zeroed twice).
    void resizeForOverwrite(int rows, int columns)
    {
        rows_ = rows < 0 ? 0 : rows;
        columns_ = columns < 0 ? 0 : columns;
        data_.clear();
        data_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
    }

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
    const T& at(int row, int column) const { return data_[offset(row, column)]; }

    bool operator==(const Matrix&) const = default;

private:
    size_t offset(int row, int column) const
    {
        if (!contains(row, column))
            throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T, DefaultInitAllocator<T>> data_;
};

} // namespace quelvor::record
