#pragma once

#include "generation/generator.h"
#include "generation/random.h"
#include "generation/textcells.h"

#include <cstdint>
#include <string>

namespace tombola::test {

// The two seeds of the golden file and the sheets made from each: six, so
// that every distribution pattern comes twice.
inline constexpr std::uint64_t kGoldenSeeds[] = {20261218, 9'000'000'000'000'000'001ULL};
inline constexpr int kGoldenSheets = 6;

// A clock that starts at the seed and advances one step a reading: the
// generator's own source, made repeatable.
inline ClockRandomSource seededSource(std::uint64_t seed)
{
    return ClockRandomSource([reading = seed]() mutable { return reading++; });
}

// The sheets of every golden seed as text: per card one line of the seed,
// the sheet's number, the serial and the 27 cells row by row, 0 for an
// empty cell, separated by semicolons.
inline std::string goldenSheets()
{
    constexpr CellRow kRowArrays[] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    std::string out;
    for (std::uint64_t seed : kGoldenSeeds) {
        TextCells cells;
        ClockRandomSource random = seededSource(seed);
        Generator generator(cells, random);
        for (int sheet = 1; sheet <= kGoldenSheets; ++sheet) {
            generator.genera();
            for (int k = 0; k < kCards; ++k) {
                out += std::to_string(seed) + ';' + std::to_string(sheet) + ';';
                out += cells.serial(k);
                for (CellRow row : kRowArrays) {
                    for (int c = 0; c < kColumns; ++c) {
                        const std::string_view text = cells.number(row, kColumns * k + c);
                        out += ';';
                        out += text.empty() ? std::string_view("0") : text;
                    }
                }
                out += '\n';
            }
        }
    }
    return out;
}

} // namespace tombola::test
