#include "quelvor/record/Matrix.h"

#include <gtest/gtest.h>

#include <cstdint>

using quelvor::record::Matrix;

namespace {
template <typename T>
bool rowsStartOnLines(Matrix<T>& m)
{
    for (int r = 0; r < m.rows(); ++r)
        if (reinterpret_cast<uintptr_t>(&m.at(r, 0)) % 64 != 0)
            return false;
    return true;
}
} // namespace

// Readers write runs of columns of every row with wide aligned stores: each
// row must start on a 64-byte line whatever the column count, and the rows'
// padding must never make equal contents compare unequal.
TEST(Matrix, RowsStartOnLinesAndPaddingIsInvisible)
{
    for (const int columns : {1, 15, 16, 17, 342, 2001}) {
        SCOPED_TRACE(columns);
        Matrix<float> zeroed(3, columns);
        Matrix<int16_t> words(5, columns);
        EXPECT_TRUE(rowsStartOnLines(zeroed));
        EXPECT_TRUE(rowsStartOnLines(words));

        Matrix<float> overwritten(3, columns);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < columns; ++c) {
                overwritten.at(r, c) = static_cast<float>(r * columns + c);
                zeroed.at(r, c) = static_cast<float>(r * columns + c);
            }
        EXPECT_TRUE(overwritten == zeroed);

        // Rows are whole: the last column of a row and the first of the
        // next are separate elements.
        zeroed.at(0, columns - 1) = -1.0f;
        EXPECT_EQ(zeroed.at(1, 0), static_cast<float>(columns));
    }
}

// A long record's arrays come from blocks of their own that are not written
// when made: they must still read as zero, also when the same shape is made
// again over written values (a record read again into its slot).
TEST(Matrix, LongArraysReadAsZeroWhenMadeAgain)
{
    for (const int columns : {100, 600000}) { // 1.2 kB and 7.2 MB
        SCOPED_TRACE(columns);
        Matrix<float> m(3, columns);
        EXPECT_TRUE(rowsStartOnLines(m));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < columns; c += 997)
                m.at(r, c) = 1.5f;
        m.resize(3, columns);
        int nonZero = 0;
        for (int r = 0; r < 3; ++r)
            for (const float v : m.row(r))
                nonZero += v != 0.0f;
        EXPECT_EQ(nonZero, 0);
        const Matrix<float> copy = m;
        EXPECT_TRUE(copy == m);
    }
    // Large blocks start on a 2 MB boundary, where huge pages can back them.
    void* block = quelvor::record::allocateSampleBlock(5u << 20);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (2u << 20), 0u);
    static_cast<char*>(block)[(5u << 20) - 1] = 1; // all of it is there
    quelvor::record::freeSampleBlock(block, 5u << 20);
}

TEST(Matrix, KeepsContentsAcrossShapesAndRefusesIndexesOutside)
{
    Matrix<float> m(2, 3);
    m.at(1, 2) = 7.0f;
    m.at(0, 1) = 5.0f;
    m.resizeKeepingContents(3, 40);
    EXPECT_EQ(m.at(1, 2), 7.0f);
    EXPECT_EQ(m.at(0, 1), 5.0f);
    EXPECT_EQ(m.at(2, 39), 0.0f);
    m.resizeKeepingContents(2, 2);
    EXPECT_EQ(m.at(0, 1), 5.0f);

    for (const auto& [row, column] : {std::pair{2, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
        try {
            (void)m.at(row, column);
            ADD_FAILURE() << row << ", " << column << " was accepted";
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, common::err::SubscriptOutOfRange);
        }
    }
}
