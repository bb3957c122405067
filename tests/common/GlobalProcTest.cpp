#include "common/GlobalProc.h"

#include "support/FakeWindow.h"

#include <gtest/gtest.h>

using namespace common;
using testsupport::FakeWindow;

TEST(CenterForm, UpperMiddleOfTheScreenSizeUnchanged)
{
    FakeWindow w;
    Center_Form(w);
    EXPECT_EQ(w.l, 4680);
    EXPECT_EQ(w.t, 1880);
    EXPECT_EQ(w.w, 6000);
    EXPECT_EQ(w.h, 4000);

    FakeWindow wide;
    wide.w = 20000;
    Center_Form(wide);
    EXPECT_EQ(wide.l, 0); // only the direction that does not fit
    EXPECT_EQ(wide.t, 1880);

    FakeWindow tall;
    tall.h = 20000;
    Center_Form(tall);
    EXPECT_EQ(tall.t, 0);
    EXPECT_EQ(tall.l, 4680);
}

TEST(BitRoutines, SignBitAndMasks)
{
    EXPECT_TRUE(Bit_Is_Set_In_Integer(15, -32768));
    EXPECT_FALSE(Bit_Is_Set_In_Integer(15, 32767));
    EXPECT_TRUE(Bit_Is_Set_In_Integer(0, 1));
    EXPECT_TRUE(Bit_Is_Set_In_Integer(14, 16384));
    EXPECT_FALSE(Bit_Is_Set_In_Integer(16, -1));

    int16_t w = 0;
    Set_Bit_In_Integer(15, w);
    EXPECT_EQ(w, -32768);
    w = 1;
    Set_Bit_In_Integer(3, w);
    EXPECT_EQ(w, 9);
    for (int bit = 0; bit < 16; ++bit) {
        int16_t v = 0;
        Set_Bit_In_Integer(bit, v);
        for (int other = 0; other < 16; ++other)
            EXPECT_EQ(Bit_Is_Set_In_Integer(other, v), other == bit);
    }
}

TEST(SingleToLongBits, IeeePatterns)
{
    EXPECT_EQ(Single_To_Long_Bits(1.0f), 0x3F800000);
    EXPECT_EQ(Single_To_Long_Bits(-2.5f), -1071644672);
    EXPECT_EQ(Single_To_Long_Bits(0.0f), 0);
    EXPECT_EQ(Single_To_Long_Bits(-0.0f), 0);
    EXPECT_EQ(Single_To_Long_Bits(0.1f), 0x3DCCCCCD);
}
