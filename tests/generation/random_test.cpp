// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/generator.h"
#include "generation/random.h"
#include "generation/textcells.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace tombola {
namespace {

TEST(ToUniformTest, StaysBelowOneForEveryBitPattern)
{
    struct Case
    {
        std::uint64_t bits;
        double expected;
    };
    // Without its low 11 bits a 64-bit value keeps 53, as many as a double holds exactly. So 0x800
    // counts as 1 and gives 1 * 2^-53, and all ones give (2^53 - 1) * 2^-53, the largest result
    // and still below 1.0. Every expected value is exact, which is why the test can compare with
    // EXPECT_EQ.
    const Case cases[] = {
        {0, 0.0},
        {0x7FF, 0.0}, // the low 11 bits do not count
        {0x800, 0x1.0p-53},
        {1ULL << 63, 0.5},
        {0xFFFFFFFFFFFFF800ULL, 1.0 - 0x1.0p-53},
        {~0ULL, 1.0 - 0x1.0p-53},
    };
    for (const Case &c : cases) {
        const double value = ClockRandomSource::toUniform(c.bits);
        EXPECT_EQ(value, c.expected) << std::hex << c.bits;
        EXPECT_LT(value, 1.0);
    }
}

// Reseeding before every draw with a clock that has not moved must not repeat
// the previous draw, and the values must still spread evenly over [0, 1).
TEST(ClockRandomSourceTest, FrozenClockStillGivesVaryingEvenDraws)
{
    ClockRandomSource source([] { return std::uint64_t{123456789}; });
    constexpr int kDraws = 100000;
    std::array<int, 10> buckets{};
    std::set<double> distinct;
    for (int i = 0; i < kDraws; ++i) {
        source.reseedFromClock();
        const double value = source.uniform();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        // The two assertions above keep the index within 0..9.
        ++buckets[static_cast<std::size_t>(value * 10)];
        distinct.insert(value);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kDraws));
    // An even spread puts 10000 draws in each bucket with a standard deviation of about 95, so a
    // margin of 1000 fails only on a real bias.
    for (int count : buckets) {
        EXPECT_GT(count, kDraws / 10 - 1000);
        EXPECT_LT(count, kDraws / 10 + 1000);
    }
}

// The reading is part of the seed: the same readings repeat the draws, a
// different reading changes them.
TEST(ClockRandomSourceTest, EachReseedTakesInTheClockReading)
{
    auto readingsOf = [](std::uint64_t second) {
        // The count is shared, so copies of the callable go on counting together. The first
        // reading is 1000 for all three sources; only the later ones can differ, by 1.
        auto reads = std::make_shared<int>(0);
        return [reads, second] { return (*reads)++ == 0 ? std::uint64_t{1000} : second; };
    };
    ClockRandomSource a(readingsOf(1000));
    ClockRandomSource same(readingsOf(1000));
    ClockRandomSource later(readingsOf(1001));
    for (int i = 0; i < 5; ++i) {
        a.reseedFromClock();
        same.reseedFromClock();
        later.reseedFromClock();
        const double value = a.uniform();
        EXPECT_EQ(same.uniform(), value);
        EXPECT_NE(later.uniform(), value);
    }
}

TEST(ClockRandomSourceTest, SheetsDifferWhileTheClockStandsStill)
{
    TextCells cells;
    ClockRandomSource source([] { return std::uint64_t{0}; });
    Generator generator(cells, source);
    std::set<std::string> sheets;
    for (int sheet = 0; sheet < 4; ++sheet) {
        generator.genera();
        // The whole sheet as one string, so that the set counts different sheets. The commas keep
        // 1,12 apart from 11,2.
        std::string numbers;
        for (int i = 0; i < kCellsPerRow; ++i)
            for (CellRow array : {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3}) {
                numbers += cells.number(array, i);
                numbers += ',';
            }
        sheets.insert(numbers);
    }
    EXPECT_EQ(sheets.size(), 4u);
}

} // namespace
} // namespace tombola
