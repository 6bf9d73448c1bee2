#pragma once

// The card as a value, for every part of the program that handles cards: the
// generator makes sheets of them, the print run paints and records them, the
// register stores them and the game plays them. Plain C++, no Qt.

#include <array>
#include <cstdint>

namespace tombola {

inline constexpr int kNumbers = 90;
inline constexpr int kCardRows = 3;
inline constexpr int kCardColumns = 9;
inline constexpr int kNumbersPerRow = 5;
inline constexpr int kNumbersPerCard = kCardRows * kNumbersPerRow;
// A sheet is six cards that together hold 1..90 once each; a printed page
// is one sheet.
inline constexpr int kCardsPerSheet = 6;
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

// The six cards of a sheet, left to right and top to bottom as on the page:
// two across, three down.
using Sheet = std::array<Card, kCardsPerSheet>;

// The first and last number column c (0..8) may hold: 1-9, 10-19, ...,
// 70-79, 80-90. Both throw std::out_of_range outside 0..8.
int bandLow(int column);
int bandHigh(int column);

} // namespace tombola
