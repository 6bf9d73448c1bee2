/*
 * Splits 1..90 into nine column bands of nine, ten or eleven numbers.
 */
#include "card/card.h"

#include <stdexcept>

namespace tombola {

int bandLow(int column)
{
    if (column < 0 || column >= kCardColumns)
        throw std::out_of_range("column outside 0..8");
    // Column 0 starts at 1, since 0 marks an empty cell.
    return column == 0 ? 1 : 10 * column;
}

int bandHigh(int column)
{
    if (column < 0 || column >= kCardColumns)
        throw std::out_of_range("column outside 0..8");
    return column == kCardColumns - 1 ? kNumbers : 10 * column + 9;
}

} // namespace tombola
