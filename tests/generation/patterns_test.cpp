// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/generator.h"
#include "generation/patterns_fixture.h"
#include "generation/textcells.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <string>

namespace tombola {
namespace {

struct PatternCase
{
    const char *name;
    void (Generator::*procedure)();
    // The table and counts are held by reference. They name inline constexpr objects that live as
    // long as the program, so copies of a case stay valid.
    const test::PatternRows &table;
    const test::CardCounts &counts;
};

const PatternCase kPatterns[] = {
    {"definisci", &Generator::definisci, test::kTableDefinisci, test::kCountsDefinisci},
    {"definisci1", &Generator::definisci1, test::kTableDefinisci1, test::kCountsDefinisci1},
    {"definisci2", &Generator::definisci2, test::kTableDefinisci2, test::kCountsDefinisci2},
};

class PatternTest : public ::testing::TestWithParam<PatternCase>
{
protected:
    TextCells m_cells;
    testing::ScriptedRandom m_random;
    // Must stay the last member: members are initialized in the order of declaration, and this one
    // is built from the two above.
    Generator m_generator{m_cells, m_random};
};

// The grid still holds a previous sheet's numbers and the markers were
// changed: the procedure must restore both markers and overwrite every cell.
TEST_P(PatternTest, WritesEveryCellOfTheTableOverAnOldSheet)
{
    const PatternCase &p = GetParam();
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 18; ++r)
            m_generator.griglia(c, r) = (c * 18 + r) % 90 + 1;
    m_generator.pieno = 7;
    m_generator.vuoto = 8;

    (m_generator.*p.procedure)();

    EXPECT_EQ(m_generator.pieno, Int16(101));
    EXPECT_EQ(m_generator.vuoto, Int16(100));
    for (int r = 1; r <= 18; ++r)
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(m_generator.griglia(c, r), Int16(test::filled(p.table, c, r) ? 101 : 100))
                << "column " << c << ", row " << r;
}

TEST_P(PatternTest, CountsPerCardRowAndColumn)
{
    const PatternCase &p = GetParam();
    (m_generator.*p.procedure)();

    int total = 0;
    for (int r = 1; r <= 18; ++r) {
        int inRow = 0;
        for (int c = 1; c <= 9; ++c)
            inRow += m_generator.griglia(c, r) == m_generator.pieno;
        EXPECT_EQ(inRow, 5) << "row " << r;
        total += inRow;
    }
    EXPECT_EQ(total, 90);

    for (int c = 1; c <= 9; ++c) {
        // Column 1 takes 9 numbers, column 9 takes 11 and the seven between take 10 each: 9 + 70 +
        // 11 = 90, the same total as 18 rows of 5.
        const int bandSize = c == 1 ? 9 : c == 9 ? 11 : 10;
        int inColumn = 0;
        for (int card = 1; card <= 6; ++card) {
            int onCard = 0;
            // A card is three successive grid rows: card 2 covers rows 4 to 6.
            for (int r = 3 * card - 2; r <= 3 * card; ++r)
                onCard += m_generator.griglia(c, r) == m_generator.pieno;
            EXPECT_EQ(onCard, p.counts[card - 1][c - 1]) << "card " << card << ", column " << c;
            EXPECT_GE(onCard, 1);
            EXPECT_LE(onCard, 3);
            inColumn += onCard;
        }
        EXPECT_EQ(inColumn, bandSize) << "column " << c;
    }
}

// The lambda makes the procedure's name the suffix of each test's name. GoogleTest needs these
// names to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(AllPatterns, PatternTest, ::testing::ValuesIn(kPatterns),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace tombola
