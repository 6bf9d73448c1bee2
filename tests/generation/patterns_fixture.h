// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace tombola::test {

// The three distribution patterns as printed in the design tables, one row of
// nine cells per grid row 1..18, X = a number goes here, - = empty.
using PatternRows = std::array<std::string_view, 18>;

inline constexpr PatternRows kTableDefinisci = {
    "- X - - X X - X X", "X - X X - - X - X", "- - - X X - X X X", "- - X - X - X X X", "X X - X - X - X -",
    "- X X - X X - - X", "X X - X - - X - X", "X - X X - X X - -", "- X X - X X - X -", "X - X X - X - - X",
    "- X - X X X X - -", "X - X - X - X X -", "X - X X - X - X -", "X X - - X - X - X", "- X - X - - X X X",
    "X - X X X - X - -", "- X X - - X - X X", "- X - - X X - X X",
};

inline constexpr PatternRows kTableDefinisci1 = {
    "X X - X X - - X -", "X X X - - - X - X", "- - X X - X X - X", "- X - X X X X - -", "- X - X - X - X X",
    "X - X - - X - X X", "X - X - X X - X -", "X X - X - - X - X", "- X X - X - X X -", "X X - - X X - - X",
    "- X - X - X X X -", "- - X X X - - X X", "- X X - X - X - X", "X - - X X X - X -", "- - X X - X X - X",
    "X X - X X - - X -", "- - X - X - X X X", "X - X - - X X - X",
};

inline constexpr PatternRows kTableDefinisci2 = {
    "- X - X - X X - X", "X - - X - X - X X", "X - X - X - X X -", "X - X - X X - X -", "X X X X - - X - -",
    "- X X - X - X - X", "X - X - X - X X -", "- X X X - X - - X", "- - - X X X X - X", "X X - - X - X - X",
    "- X - X X - - X X", "- - X X - X - X X", "X X - X - X - - X", "- X X X - - X X -", "- - X - X X - X X",
    "- X - X - X X - X", "X X - - X X - X -", "X - X - X - X X -",
};

// Whether grid cell (column 1..9, row 1..18) receives a number.
constexpr bool filled(const PatternRows &rows, int column, int row)
{
    return rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(2 * (column - 1))] == 'X';
}

// Numbers per card (rows) and column 1..9 under each pattern, as tabulated.
using CardCounts = std::array<std::array<int, 9>, 6>;

inline constexpr CardCounts kCountsDefinisci = {{
    {1, 1, 1, 2, 2, 1, 2, 2, 3},
    {1, 2, 2, 1, 2, 2, 1, 2, 2},
    {2, 2, 2, 2, 1, 2, 2, 1, 1},
    {2, 1, 2, 2, 2, 2, 2, 1, 1},
    {2, 2, 1, 2, 1, 1, 2, 2, 2},
    {1, 2, 2, 1, 2, 2, 1, 2, 2},
}};

inline constexpr CardCounts kCountsDefinisci1 = {{
    {2, 2, 2, 2, 1, 1, 2, 1, 2},
    {1, 2, 1, 2, 1, 3, 1, 2, 2},
    {2, 2, 2, 1, 2, 1, 2, 2, 1},
    {1, 2, 1, 2, 2, 2, 1, 2, 2},
    {1, 1, 2, 2, 2, 2, 2, 1, 2},
    {2, 1, 2, 1, 2, 1, 2, 2, 2},
}};

inline constexpr CardCounts kCountsDefinisci2 = {{
    {2, 1, 1, 2, 1, 2, 2, 2, 2},
    {2, 2, 3, 1, 2, 1, 2, 1, 1},
    {1, 1, 2, 2, 2, 2, 2, 1, 2},
    {1, 2, 1, 2, 2, 1, 1, 2, 3},
    {1, 2, 2, 2, 1, 2, 1, 2, 2},
    {2, 2, 1, 1, 2, 2, 2, 2, 1},
}};

// The pattern a sheet uses, from the sheet counter after it was generated.
inline const PatternRows &patternForSheet(int fogli)
{
    switch (fogli % 3) {
    case 1: return kTableDefinisci;
    case 2: return kTableDefinisci1;
    default: return kTableDefinisci2;
    }
}

} // namespace tombola::test
