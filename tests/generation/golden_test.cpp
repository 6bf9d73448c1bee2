#include "generation/golden_sheets.h"
#include "generation/textcells.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tombola {
namespace {

std::string fileText(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The generator makes, draw for draw, the sheets it made when the golden file
// was written: same patterns, same draws, same places.
TEST(GoldenSheetsTest, TwoSeedsGiveTheSheetsOfTheGoldenFile)
{
    const std::string golden = fileText(TOMBOLA_GOLDEN_SHEETS);
    ASSERT_FALSE(golden.empty()) << TOMBOLA_GOLDEN_SHEETS;
    const std::string made = test::goldenSheets();
    std::istringstream want(golden), got(made);
    std::string wantLine, gotLine;
    int line = 0;
    while (std::getline(want, wantLine)) {
        ++line;
        ASSERT_TRUE(std::getline(got, gotLine)) << "line " << line << " missing";
        EXPECT_EQ(gotLine, wantLine) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, gotLine)) << "more lines than the golden file: " << gotLine;
    EXPECT_EQ(line, 2 * test::kGoldenSheets * 6);
}

// The sheet genera returns is the one it writes into the cells, card by
// card and cell by cell, for every pattern.
TEST(GoldenSheetsTest, TheSheetIsWhatTheCellsShow)
{
    constexpr CellRow kRowArrays[] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    TextCells cells;
    ClockRandomSource random;
    Generator generator(cells, random);
    for (int n = 0; n < 300; ++n) {
        const Sheet &sheet = generator.genera();
        for (int k = 0; k < kCards; ++k) {
            const Card &card = sheet[std::size_t(k)];
            EXPECT_EQ(std::to_string(card.serial), cells.serial(k));
            for (int r = 0; r < kCardRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    const int value = card.cells[std::size_t(r)][std::size_t(c)];
                    EXPECT_EQ(value == 0 ? std::string() : std::to_string(value),
                              cells.number(kRowArrays[r], kColumns * k + c))
                        << "sheet " << n << ", card " << k << ", row " << r << ", column " << c;
                }
            }
        }
    }
}

} // namespace
} // namespace tombola
