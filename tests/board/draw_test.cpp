// SPDX-License-Identifier: GPL-3.0-or-later
// The board's own draws: uniform among the numbers left, whatever the
// source, and the operating system's source drawing whole games.
#include "board/drawsource.h"

#include "board/seeded_source.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace tombola::board {
namespace {

std::vector<int> wholeGame(DrawSource &source)
{
    std::array<bool, 91> drawn{};
    std::vector<int> order;
    for (int i = 0; i < 90; ++i) {
        const int number = drawUndrawn(source, [&drawn](int n) { return drawn[n]; });
        drawn[static_cast<std::size_t>(number)] = true;
        order.push_back(number);
    }
    return order;
}

// Over many games each number must come out equally often at every place
// of the order: a chi-squared statistic for each of the 90 places (89
// degrees of freedom, mean 89, deviation 13.3) and for the whole table.
TEST(Draw, EveryNumberEquallyLikelyAtEveryPlace)
{
    constexpr int kGames = 18000; // 200 expected in every cell
    testing::SeededDrawSource source(20261218);
    std::vector<std::array<int, 91>> counts(90);
    for (int game = 0; game < kGames; ++game) {
        const std::vector<int> order = wholeGame(source);
        ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 90u);
        for (int place = 0; place < 90; ++place)
            ++counts[static_cast<std::size_t>(place)][static_cast<std::size_t>(order[place])];
    }
    const double expected = kGames / 90.0;
    double whole = 0;
    for (int place = 0; place < 90; ++place) {
        double chi2 = 0;
        for (int number = 1; number <= 90; ++number) {
            const double d
                = counts[static_cast<std::size_t>(place)][static_cast<std::size_t>(number)] - expected;
            chi2 += d * d / expected;
        }
        whole += chi2;
        // Six deviations either side: wide, and still far from any bias that
        // matters (a number never drawn last would add 200 here).
        EXPECT_GT(chi2, 89 - 6 * 13.3) << "place " << place + 1;
        EXPECT_LT(chi2, 89 + 6 * 13.3) << "place " << place + 1;
    }
    // Each place's statistic averages 89, so the sum averages 8010; with
    // every number once in each game the table has 89 x 89 = 7921 degrees
    // of freedom, a deviation of about 126.
    EXPECT_LT(whole, 8010 + 6 * 126);
    EXPECT_GT(whole, 8010 - 6 * 126);
}

// The words of the top partial range are drawn again, so that no value
// comes out more often; the others map straight onto the range.
TEST(Draw, UniformBelowRejectsTheTopPartialRange)
{
    // 2^32 = 47721858 * 90 + 76: words 0..75 are refused.
    constexpr std::uint32_t kSkip = 76;
    testing::ScriptedDrawSource source({0, kSkip - 1, kSkip, kSkip + 89, kSkip + 90, 0xFFFFFFFFu});
    EXPECT_EQ(uniformBelow(source, 90), 0u); // two words refused, the third taken
    EXPECT_EQ(source.used(), 3u);
    EXPECT_EQ(uniformBelow(source, 90), 89u);
    EXPECT_EQ(uniformBelow(source, 90), 0u);
    EXPECT_EQ(uniformBelow(source, 90), 89u); // the very last word
    EXPECT_EQ(source.used(), 6u);
    // A range of one needs no word at all.
    EXPECT_EQ(uniformBelow(source, 1), 0u);
    EXPECT_EQ(source.used(), 6u);
}

TEST(Draw, OnlyNumbersNotYetDrawnAndNoneWhenAllAreOut)
{
    testing::SeededDrawSource source(7);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(drawUndrawn(source, [](int n) { return n != 47; }), 47);
    EXPECT_EQ(drawUndrawn(source, [](int) { return true; }), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(drawUndrawn(source, [](int n) { return n > 3; }));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(Draw, SystemEntropyDrawsNinetyDistinctNumbers)
{
    SystemDrawSource source;
    for (int game = 0; game < 20; ++game) {
        const std::vector<int> order = wholeGame(source);
        const std::set<int> distinct(order.begin(), order.end());
        EXPECT_EQ(distinct.size(), 90u);
        EXPECT_EQ(*distinct.begin(), 1);
        EXPECT_EQ(*distinct.rbegin(), 90);
    }
    // Two games from the system's entropy in the same order would mean it
    // repeats itself; the chance is 1 in 90!.
    EXPECT_NE(wholeGame(source), wholeGame(source));
}

} // namespace
} // namespace tombola::board
