#include "generation/golden_sheets.h"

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

} // namespace
} // namespace tombola
