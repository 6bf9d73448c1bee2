#pragma once

#include "card/card.h"

#include <string_view>

namespace tombola {

// The three arrays of number cells: top, middle and bottom rows of the cards.
enum class CellRow { LblC, Lbl2, Lbl3 };

// The card model's measures under the names the sheet's code uses.
inline constexpr int kCards = kCardsPerSheet;
inline constexpr int kColumns = kCardColumns;
inline constexpr int kCellsPerRow = kCards * kColumns; // 54, indices 0..53

// The 168 text cells a sheet is written into: 162 number cells addressed by
// row array and index 0..53 (card k, column c at 9k + c), and the six serial
// labels Label2(0..5).
class SheetCells
{
public:
    virtual ~SheetCells() = default;
    virtual void setNumberText(CellRow row, int index, std::string_view text) = 0;
    virtual void setSerialText(int card, std::string_view text) = 0;
};

} // namespace tombola
