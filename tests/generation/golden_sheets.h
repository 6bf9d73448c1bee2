#pragma once

#include "generation/generator.h"
#include "generation/random.h"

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
// empty cell, separated by semicolons. The sheets are the generator's values,
// the ones the print run paints and records.
inline std::string goldenSheets()
{
    std::string out;
    for (std::uint64_t seed : kGoldenSeeds) {
        ClockRandomSource random = seededSource(seed);
        Generator generator(random);
        for (int sheet = 1; sheet <= kGoldenSheets; ++sheet) {
            for (const Card &card : generator.genera()) {
                out += std::to_string(seed) + ';' + std::to_string(sheet) + ';' + std::to_string(card.serial);
                for (const auto &row : card.cells)
                    for (const std::uint8_t cell : row)
                        out += ';' + std::to_string(cell);
                out += '\n';
            }
        }
    }
    return out;
}

} // namespace tombola::test
