// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/int16.h"

#include <gtest/gtest.h>

#include <functional>

namespace tombola {
namespace {

// Each sum is worked out while the table below is built, so an operation that threw inside the
// range would end the test before the first comparison.
TEST(Int16Test, ArithmeticInsideTheRange)
{
    struct Case
    {
        Int16 result;
        int expected;
    };
    const Case cases[] = {
        {Int16(32766) + 1, 32767},
        {Int16(-32767) - 1, -32768},
        {Int16(32767) + Int16(-32768), -1},
        {++Int16(-1), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result.value(), c.expected);
}

TEST(Int16Test, LeavingTheRangeOverflows)
{
    // Each overflow sits in its own callable, so that it throws inside EXPECT_THROW and not while
    // the table is built. In the chained case -1 - 32767 gives -32768, still in range, and only
    // the last - 1 leaves it.
    const std::function<void()> cases[] = {
        [] {
            Int16 n = 32767;
            ++n;
        },
        [] {
            Int16 n = 32767;
            n += 1;
        },
        [] {
            Int16 n = -32768;
            n -= 1;
        },
        [] { (void)(Int16(-32768) - Int16(1)); },
        [] { (void)(Int16(-1) - Int16(32767) - Int16(1)); },
        [] {
            // Construction itself must throw: 32768 is one above the largest 16-bit value.
            Int16 n(32768);
            (void)n;
        },
        [] {
            Int16 n(-32769);
            (void)n;
        },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(cases[i](), OverflowError) << "case " << i;
}

TEST(Int16Test, DecimalText)
{
    struct Case
    {
        int value;
        const char *text;
    };
    const Case cases[] = {{5, "5"}, {90, "90"}, {0, "0"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const Case &c : cases)
        EXPECT_EQ(Int16(c.value).toString(), c.text);
}

} // namespace
} // namespace tombola
