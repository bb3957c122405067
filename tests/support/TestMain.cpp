#include "support/RunPrintServer.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    // The programs run in the user's locale (Qt takes it from the environment
    // at start): so do the tests, so that a number read or written through the
    // C library's locale fails here under a decimal-comma locale, as it would
    // for the user.
    std::setlocale(LC_ALL, "");
    testsupport::useTheRunsPrintServer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
