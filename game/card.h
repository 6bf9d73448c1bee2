#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tombola::game {

inline constexpr int kNumbers = 90;
inline constexpr int kCardRows = 3;
inline constexpr int kCardColumns = 9;
inline constexpr int kNumbersPerRow = 5;
inline constexpr int kNumbersPerCard = kCardRows * kNumbersPerRow;
// Serial numbers are the sheet window's 16-bit counter: 1..32767.
inline constexpr int kMaxSerial = 32767;

// A card as printed: its serial and its 3 x 9 cells in the layout on paper,
// rows top to bottom and columns left to right; 0 marks an empty cell.
struct Card
{
    int serial = 0;
    std::array<std::array<std::uint8_t, kCardColumns>, kCardRows> cells{};

    friend bool operator==(const Card &, const Card &) = default;
};

// The first and last number column c (0..8) may hold: 1-9, 10-19, ...,
// 70-79, 80-90.
int bandLow(int column);
int bandHigh(int column);

// Why a card cannot have come off a sheet, as a short Italian sentence for
// the user ("la riga 2 ha 4 numeri"); empty for a valid card. A valid card
// has a serial 1..32767, five numbers on each row, every number in its
// column's band, and no number twice.
std::string cardProblem(const Card &card);

} // namespace tombola::game
