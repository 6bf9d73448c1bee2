// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/generator.h"
#include "generation/patterns_fixture.h"
#include "generation/textcells.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tombola {
namespace {

using testing::ScriptedRandom;

// In the order of the rows of a card, top, middle and bottom, so that a row's remainder by 3 can
// be the index.
constexpr CellRow kRowArrays[] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};

// The cell that shows grid cell (column, row).
struct Cell
{
    CellRow array;
    int index;
};

// Columns run from 1 to 9 and rows from 1 to 18, three to a card, while cards and indexes count
// from 0. Column 2, row 5 gives card (5 - 1) / 3 = 1 and remainder 1, hence Lbl2 with index 9 * 1
// + 2 - 1 = 10.
Cell cellOf(int column, int row)
{
    const int card = (row - 1) / 3;
    return {kRowArrays[(row - 1) % 3], 9 * card + column - 1};
}

// The two end columns are the exceptions: column 1 starts at 1 and has nine numbers, column 9 runs
// from 80 to 90 and has eleven. With seven bands of ten between them that makes 90.
int bandLow(int column)
{
    return column == 1 ? 1 : 10 * (column - 1);
}
int bandHigh(int column)
{
    return column == 9 ? 90 : 10 * (column - 1) + 9;
}

// The number a cell shows, 0 for an empty cell; fails on text that is not a
// plain decimal number without sign, blank or leading zero.
int shownNumber(const TextCells &cells, int column, int row)
{
    const Cell cell = cellOf(column, row);
    const std::string text(cells.number(cell.array, cell.index));
    if (text.empty())
        return 0;
    // Text with other characters becomes -1 instead of going to std::stoi, which could throw or
    // stop halfway. Writing the value out again catches leading zeros: "07" gives 7, and "7" is
    // not "07".
    const int value = std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })
        ? std::stoi(text)
        : -1;
    EXPECT_EQ(std::to_string(value), text) << "column " << column << ", row " << row;
    return value;
}

// Uniform values that make genera draw each band in the given order: for
// every draw the value picks the middle of the wanted number's slot.
std::vector<double> scriptFor(const std::vector<std::vector<int>> &orders)
{
    // An order of 7, 3 starts with 7 at offset 6 of nine, value 6.5 / 9 = 0.722. Without the 7, 3
    // is at offset 2 of eight, value 2.5 / 8 = 0.3125. The middle of a slot keeps rounding from
    // tipping a draw into the next one.
    std::vector<double> values;
    for (int column = 1; column <= 9; ++column) {
        std::vector<int> pool;
        for (int n = bandLow(column); n <= bandHigh(column); ++n)
            pool.push_back(n);
        for (int wanted : orders[static_cast<std::size_t>(column - 1)]) {
            // The orders must hold numbers of their own band without repeats. Otherwise find
            // returns the end, which must not be erased.
            const auto at = std::find(pool.begin(), pool.end(), wanted);
            values.push_back((static_cast<double>(at - pool.begin()) + 0.5)
                             / static_cast<double>(pool.size()));
            // Follows the generator's pool, where later items move up after a removal. If the two
            // went apart, the later values would pick other numbers.
            pool.erase(at);
        }
    }
    return values;
}

// A neutral script in which each band is drawn from its lowest number up. Tests replace the order
// of the column they look at, or shuffle them all.
std::vector<std::vector<int>> ascendingOrders()
{
    std::vector<std::vector<int>> orders(9);
    for (int column = 1; column <= 9; ++column)
        for (int n = bandLow(column); n <= bandHigh(column); ++n)
            orders[static_cast<std::size_t>(column - 1)].push_back(n);
    return orders;
}

// Every property a shown sheet must have, given the pattern it was made with.
void expectValidSheet(const TextCells &cells, const test::PatternRows &pattern)
{
    // 91 places, so that a number is its own index; place 0 stays unused.
    std::vector<int> seen(91, 0);
    for (int card = 1; card <= 6; ++card) {
        // The rows of one card: card 2 has rows 4 to 6.
        for (int r = 3 * card - 2; r <= 3 * card; ++r) {
            int inRow = 0;
            for (int c = 1; c <= 9; ++c)
                inRow += shownNumber(cells, c, r) != 0;
            EXPECT_EQ(inRow, 5) << "row " << r;
        }
        for (int c = 1; c <= 9; ++c) {
            int inColumn = 0;
            for (int r = 3 * card - 2; r <= 3 * card; ++r) {
                const int n = shownNumber(cells, c, r);
                // Checks both ways: a number where the pattern has none fails, and so does a gap
                // where it wants one.
                EXPECT_EQ(n != 0, test::filled(pattern, c, r)) << "column " << c << ", row " << r;
                if (n == 0)
                    continue;
                ++inColumn;
                EXPECT_GE(n, bandLow(c));
                EXPECT_LE(n, bandHigh(c));
                // Guards the index, since shownNumber may give -1 for bad text. The band checks
                // above have recorded that failure already.
                if (n >= 1 && n <= 90)
                    ++seen[static_cast<std::size_t>(n)];
            }
            EXPECT_GE(inColumn, 1) << "card " << card << ", column " << c;
            EXPECT_LE(inColumn, 3) << "card " << card << ", column " << c;
        }
    }
    // Eighteen rows of five are 90 cells, so the six cards together must use each number exactly
    // once.
    for (int n = 1; n <= 90; ++n)
        EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << "number " << n;
}

// The comma after every cell keeps the places apart: without it, 1 and 23 would read the same as
// 12 and 3, and an empty cell would leave no trace.
std::string numbersOf(const TextCells &cells)
{
    std::string all;
    for (CellRow array : kRowArrays)
        for (int i = 0; i < kCellsPerRow; ++i) {
            all += cells.number(array, i);
            all += ',';
        }
    return all;
}

// Thousands of sheets with the real source cover all three patterns many
// times over; no two of them should be alike.
TEST(GeneraTest, EverySheetIsValidWithTheClockSource)
{
    TextCells cells;
    ClockRandomSource random;
    Generator generator(cells, random);
    std::set<std::string> sheets;
    // A thousand sheets of each pattern. The 18000 serial numbers stay well below the Int16 limit.
    constexpr int kSheets = 3000;
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        generator.genera();
        expectValidSheet(cells, test::patternForSheet(sheet));
        sheets.insert(numbersOf(cells));
        // The EXPECT checks in the helper do not end the test, so without this stop one fault
        // could be reported thousands of times.
        if (::testing::Test::HasFailure())
            FAIL() << "sheet " << sheet;
    }
    EXPECT_EQ(sheets.size(), static_cast<std::size_t>(kSheets));
}

TEST(GeneraTest, SerialNumbersAndPatternRotation)
{
    struct Expected
    {
        int firstSerial;
        const test::PatternRows &pattern;
    };
    // The fourth sheet proves the cycle: its serials go on at 19 while its pattern is that of the
    // first.
    const Expected sheets[] = {
        {1, test::kTableDefinisci},
        {7, test::kTableDefinisci1},
        {13, test::kTableDefinisci2},
        {19, test::kTableDefinisci},
    };
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    int number = 0;
    for (const Expected &e : sheets) {
        generator.genera();
        ++number;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(cells.serial(k), std::to_string(e.firstSerial + k)) << "sheet " << number;
        // After a sheet, seriale holds the next number to give out, not the last one shown.
        EXPECT_EQ(generator.seriale, Int16(e.firstSerial + 6));
        EXPECT_EQ(generator.fogli, Int16(number));
        expectValidSheet(cells, e.pattern);
    }
}

// The reseed comes before each of the 90 draws, never once per sheet.
TEST(GeneraTest, ReseedsBeforeEveryDraw)
{
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    generator.genera();
    std::string expected;
    // The source logs its calls: one R and then one U for each draw, 180 characters in all. A
    // single reseed for the whole sheet would leave one R.
    for (int draw = 0; draw < 90; ++draw)
        expected += "RU";
    EXPECT_EQ(random.calls, expected);
}

// With a scripted order of drawing, the j-th number drawn from a band must
// stand in the j-th filled cell of its column, counted from the top.
TEST(GeneraTest, PlacesNumbersInDrawingOrder)
{
    // A fixed seed, so a failure comes back with the same orders on the same standard library.
    std::mt19937 shuffle(20261218);
    for (int fogliBefore : {0, 1, 2}) {
        auto orders = ascendingOrders();
        for (auto &order : orders)
            std::shuffle(order.begin(), order.end(), shuffle);
        TextCells cells;
        ScriptedRandom random(scriptFor(orders));
        Generator generator(cells, random);
        // The count of sheets already made picks the pattern, so setting it reaches the second and
        // third patterns without making sheets first, which would use up the script.
        generator.fogli = fogliBefore;
        generator.genera();

        const test::PatternRows &pattern = test::patternForSheet(fogliBefore + 1);
        for (int c = 1; c <= 9; ++c) {
            // Collected by row from 1 to 18, across the card borders: a column is filled as one
            // run through all six cards.
            std::vector<int> shownTopDown;
            for (int r = 1; r <= 18; ++r)
                if (test::filled(pattern, c, r))
                    shownTopDown.push_back(shownNumber(cells, c, r));
            EXPECT_EQ(shownTopDown, orders[static_cast<std::size_t>(c - 1)])
                << "pattern after fogli " << fogliBefore << ", column " << c;
        }
    }
}

TEST(GeneraTest, KeepsALargerNumberAboveASmallerOne)
{
    auto orders = ascendingOrders();
    // Column 2 under definisci fills rows 1, 5, 6, ...: the second and third
    // draws land in card 2's middle and bottom rows.
    orders[1] = {10, 17, 12, 11, 13, 14, 15, 16, 18, 19};
    TextCells cells;
    ScriptedRandom random(scriptFor(orders));
    Generator generator(cells, random);
    generator.genera();
    // Index 10 is column 2 of the second card. 17 stands above 12 there, so numbers are not sorted
    // within a card; sorting them would break the order of drawing.
    EXPECT_EQ(cells.number(CellRow::Lbl2, 10), "17");
    EXPECT_EQ(cells.number(CellRow::Lbl3, 10), "12");
    EXPECT_EQ(cells.number(CellRow::LblC, 10), "");
}

TEST(GeneraTest, ColumnOneDestinationsUnderDefinisci)
{
    auto orders = ascendingOrders();
    orders[0] = {7, 3, 9, 1, 5, 2, 8, 4, 6};
    // Written out by hand rather than with cellOf, so that a mistake in that helper cannot hide
    // one in the generator. The entries are rows 2, 5, 7, 8, 10, 12, 13, 14 and 16; in column 1
    // the index is nine times the card.
    const Cell destinations[] = {
        {CellRow::Lbl2, 0},  {CellRow::Lbl2, 9},  {CellRow::LblC, 18},
        {CellRow::Lbl2, 18}, {CellRow::LblC, 27}, {CellRow::Lbl3, 27},
        {CellRow::LblC, 36}, {CellRow::Lbl2, 36}, {CellRow::LblC, 45},
    };
    TextCells cells;
    ScriptedRandom random(scriptFor(orders));
    Generator generator(cells, random);
    generator.genera();
    for (std::size_t j = 0; j < std::size(destinations); ++j)
        EXPECT_EQ(cells.number(destinations[j].array, destinations[j].index), std::to_string(orders[0][j]))
            << "draw " << j + 1;
}

// Serial numbers 1..32766 fit 5461 sheets; the next one shows 32767 on its
// first card and fails before touching anything else.
TEST(GeneraTest, OverflowsOnThe5462ndSheet)
{
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    // 5461 * 6 = 32766, which leaves 32767, the largest Int16, as the next serial.
    for (int sheet = 1; sheet <= 5461; ++sheet)
        generator.genera();
    EXPECT_EQ(cells.serial(0), "32761");
    EXPECT_EQ(cells.serial(5), "32766");
    // Copied before the failing call, because the cells must afterwards still show the previous
    // sheet apart from the first serial.
    const TextCells before = cells;
    const std::size_t drawsBefore = random.calls.size();

    // 32767 can still be shown, but adding one to it for the second card does not fit.
    EXPECT_THROW(generator.genera(), OverflowError);

    EXPECT_EQ(cells.serial(0), "32767");
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(cells.serial(k), before.serial(k));
    EXPECT_EQ(numbersOf(cells), numbersOf(before));
    // The failed addition leaves the counter at its last value. The sheet is not counted, and
    // below no draw has been made.
    EXPECT_EQ(generator.seriale, Int16(32767));
    EXPECT_EQ(generator.fogli, Int16(5461));
    EXPECT_EQ(random.calls.size(), drawsBefore);
}

// A source that breaks its promise of [0, 1) must not reach outside the pool.
TEST(GeneraTest, RandomValueOutsideTheUnitRangeIsAnIndexFailure)
{
    // 1.0 is the nearest miss: with nine numbers it points one past the last. The huge values,
    // infinity and NaN cannot be converted to an integer in a defined way, so the range must be
    // checked without relying on such a conversion.
    const double bad[] = {1.0,
                          1.5,
                          -0.5,
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double value : bad) {
        TextCells cells;
        ScriptedRandom random({value});
        Generator generator(cells, random);
        EXPECT_THROW(generator.genera(), std::out_of_range) << value;
        // The nine numbers of the first band are all still there: the failure comes before
        // anything is removed.
        EXPECT_EQ(generator.urna.count(), 9) << value;
    }
}

TEST(CreaTest, FillsThePoolInAscendingOrder)
{
    struct Case
    {
        int lo, hi;
    };
    // {6, 5} is an empty range and must leave an empty pool. 32766 is the highest upper bound that
    // works, because the counter ends one above it, at 32767.
    const Case cases[] = {{1, 9}, {80, 90}, {5, 5}, {6, 5}, {-3, 2}, {32760, 32766}};
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    for (const Case &c : cases) {
        // A leftover from before. crea has to empty the pool first, or 55 would stand ahead of the
        // new numbers.
        generator.urna.add(55);
        generator.crea(c.lo, c.hi);
        std::vector<int> items;
        for (int p = 1; p <= generator.urna.count(); ++p)
            items.push_back(generator.urna.item(p).value());
        std::vector<int> expected;
        for (int n = c.lo; n <= c.hi; ++n)
            expected.push_back(n);
        EXPECT_EQ(items, expected) << c.lo << ".." << c.hi;
        // The loop leaves its counter one past the upper bound, 10 after 1..9. A range that runs
        // backwards by more than one would leave it at lo, hence the max.
        EXPECT_EQ(generator.numero, Int16(std::max(c.lo, c.hi + 1)));
    }
}

// hi may be the loop counter itself; it is read once, before the loop.
TEST(CreaTest, ReadsTheUpperBoundOnce)
{
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    generator.numero = 5;
    // The counter starts at 1. If the bound were read again on each pass, the counter would be
    // compared with itself and the loop would run on to the overflow; five items show that the
    // bound stayed 5.
    generator.crea(1, generator.numero);
    EXPECT_EQ(generator.urna.count(), 5);
    EXPECT_EQ(generator.urna.item(5), Int16(5));
}

TEST(CreaTest, CountingPastTheTopOverflows)
{
    TextCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    // Both bounds fit an Int16, but to leave the loop the counter would have to reach 32768.
    EXPECT_THROW(generator.crea(32766, 32767), OverflowError);
}

TEST(UrnaTest, RemovingMovesTheLaterItemsUp)
{
    struct Case
    {
        std::vector<int> removals;
        std::vector<int> left;
    };
    // Positions count from 1 and refer to the pool as it is at that moment: removing 3 twice takes
    // out 3 and then 4, which has moved up.
    const Case cases[] = {
        {{1}, {2, 3, 4, 5}}, {{5}, {1, 2, 3, 4}},   {{3, 3}, {1, 2, 5}},
        {{2, 1, 2}, {3, 5}}, {{1, 1, 1, 1, 1}, {}},
    };
    for (const Case &c : cases) {
        Urna urna;
        for (int n = 1; n <= 5; ++n)
            urna.add(n);
        for (int p : c.removals)
            urna.remove(p);
        std::vector<int> left;
        for (int p = 1; p <= urna.count(); ++p)
            left.push_back(urna.item(p).value());
        EXPECT_EQ(left, c.left);
    }
}

TEST(UrnaTest, PositionsOutsideThePoolFail)
{
    Urna urna;
    EXPECT_THROW(urna.item(1), std::out_of_range);
    EXPECT_THROW(urna.remove(1), std::out_of_range);
    for (int n = 10; n <= 12; ++n)
        urna.add(n);
    // Zero, a negative position, one past the end and the largest Int16; the count checked
    // afterwards shows that failed removals took nothing out.
    for (int p : {0, -1, 4, 32767}) {
        EXPECT_THROW(urna.item(p), std::out_of_range) << p;
        EXPECT_THROW(urna.remove(p), std::out_of_range) << p;
    }
    EXPECT_EQ(urna.count(), 3);
}

// Records every text written, in order.
class RecordingCells : public SheetCells
{
public:
    using Write = std::tuple<char, int, std::string>;

    void setNumberText(CellRow row, int index, std::string_view text) override
    {
        // The letters stand for the top, middle and bottom rows, picked by the enum's value. LblC,
        // Lbl2 and Lbl3 must therefore stay 0, 1 and 2. The text is copied because a string_view
        // may point at something that is gone after the call.
        writes.emplace_back("CML"[static_cast<int>(row)], index, std::string(text));
    }
    void setSerialText(int card, std::string_view text) override
    {
        writes.emplace_back('S', card, std::string(text));
    }

    std::vector<Write> writes;
};

TEST(SvuotaTest, EmptiesThePoolAndEveryNumberCellInOrder)
{
    for (int poolSize : {0, 1, 11}) {
        RecordingCells cells;
        ScriptedRandom random;
        Generator generator(cells, random);
        generator.crea(1, poolSize);
        generator.svuota();
        EXPECT_EQ(generator.urna.count(), 0);
        std::vector<RecordingCells::Write> expected;
        // The order is by index first and then by array, so the three arrays are emptied side by
        // side. Cells already empty are written as well: 54 * 3 = 162 writes whatever the pool
        // held.
        for (int i = 0; i < 54; ++i)
            for (char array : {'C', 'M', 'L'})
                expected.emplace_back(array, i, "");
        EXPECT_EQ(cells.writes, expected) << "pool of " << poolSize;
    }
}

// The cells see the six serial numbers first, then all 162 number cells
// emptied after each of the nine bands, then the 90 numbers of the sheet.
TEST(GeneraTest, WritesSerialsThenEmptiesAfterEveryBandThenTheNumbers)
{
    RecordingCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    generator.seriale = 31;
    generator.genera();

    std::vector<RecordingCells::Write> expected;
    for (int k = 0; k < 6; ++k)
        expected.emplace_back('S', k, std::to_string(31 + k));
    for (int band = 0; band < 9; ++band)
        for (int i = 0; i < 54; ++i)
            for (char array : {'C', 'M', 'L'})
                expected.emplace_back(array, i, "");
    // 6 + 9 * 162 = 1464 writes come before the numbers, 1554 in all. This has to be an ASSERT:
    // with fewer writes the iterator below would run past the end.
    ASSERT_EQ(cells.writes.size(), expected.size() + 90);
    const auto numbersFrom = cells.writes.begin() + static_cast<std::ptrdiff_t>(expected.size());
    EXPECT_EQ(std::vector<RecordingCells::Write>(cells.writes.begin(), numbersFrom), expected);
    for (auto write = numbersFrom; write != cells.writes.end(); ++write)
        EXPECT_NE(std::get<2>(*write), "") << std::get<0>(*write) << std::get<1>(*write);
}

class SistemaTest : public ::testing::Test
{
protected:
    // sistema looks for a free cell of the pattern, so the pattern must be in the grid before the
    // first call.
    void SetUp() override { m_generator.definisci(); }

    TextCells m_cells;
    ScriptedRandom m_random;
    // Built from the two members above it, so it has to be declared after them.
    Generator m_generator{m_cells, m_random};
};

// Column 1 under definisci is filled in rows 2, 5, 7, 8, 10, 12, 13, 14, 16.
TEST_F(SistemaTest, FillsTheUppermostFreeCellAndStopsAtRow19WhenFull)
{
    const int rows[] = {2, 5, 7, 8, 10, 12, 13, 14, 16};
    const Int16 column = 1;
    for (int j = 0; j < 9; ++j) {
        // The numbers 90 down to 82 do not belong to column 1. sistema places what estratto holds
        // and does not check the band, and the distinct values show which call filled which cell.
        m_generator.estratto = 90 - j;
        m_generator.sistema(column);
        EXPECT_EQ(m_generator.riga, Int16(rows[j]));
        EXPECT_EQ(m_generator.griglia(1, rows[j]), Int16(90 - j));
    }
    const Griglia full = m_generator.griglia;
    m_generator.estratto = 1;
    m_generator.sistema(column);
    // Row 19 lies outside the grid: the search has run past the last row, and the loop below shows
    // that nothing was overwritten.
    EXPECT_EQ(m_generator.riga, Int16(19));
    for (int r = 1; r <= 18; ++r)
        EXPECT_EQ(m_generator.griglia(1, r), full(1, r)) << "row " << r;

    // The other eight columns still hold the pattern as definisci wrote it.
    Generator pattern{m_cells, m_random};
    pattern.definisci();
    for (int c = 2; c <= 9; ++c)
        for (int r = 1; r <= 18; ++r)
            EXPECT_EQ(m_generator.griglia(c, r), pattern.griglia(c, r)) << "column " << c << ", row " << r;
}

TEST_F(SistemaTest, ColumnOutsideTheGridIsAnIndexFailure)
{
    m_generator.estratto = 5;
    // The two neighbours of the valid range 1 to 9, a negative column and both ends of Int16,
    // where index arithmetic would be most likely to go wrong.
    for (int column : {0, 10, -1, 32767, -32768}) {
        EXPECT_THROW(m_generator.sistema(Int16(column)), std::out_of_range) << column;
    }
}

TEST(ScriviTest, WritesEveryCellThatIsNotEmptyInCardOrder)
{
    RecordingCells cells;
    ScriptedRandom random;
    Generator generator(cells, random);
    // Puts the empty marker everywhere, so that the five cells set below are the only ones scrivi
    // may write.
    for (int c = 1; c <= 9; ++c)
        for (int r = 1; r <= 18; ++r)
            generator.griglia(c, r) = generator.vuoto;
    // An unfilled marker is shown as it is: scrivi does not judge the grid.
    generator.griglia(3, 4) = 101;
    generator.griglia(9, 18) = 90;
    generator.griglia(2, 2) = 12;
    generator.griglia(1, 1) = 5;
    generator.griglia(1, 6) = 77;
    generator.scrivi();
    // Within a card the writing goes column by column: 77 in column 1, row 6 comes before 101 in
    // column 3, row 4, although its row is lower down. Index 11 is 9 * 1 + 3 - 1, the third column
    // of the second card.
    const std::vector<RecordingCells::Write> expected = {
        {'C', 0, "5"}, {'M', 1, "12"}, {'L', 9, "77"}, {'C', 11, "101"}, {'L', 53, "90"},
    };
    EXPECT_EQ(cells.writes, expected);
}

} // namespace
} // namespace tombola
