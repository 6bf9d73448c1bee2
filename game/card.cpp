/*
 * Checks a card cell by cell against the rules of a sheet and returns the first breach found as a
 * sentence for the user, or an empty string.
 */
#include "game/card.h"

#include <bitset>

namespace tombola::game {

std::string cardProblem(const Card &card)
{
    if (card.serial < 1 || card.serial > kMaxSerial)
        return "il numero di serie " + std::to_string(card.serial) + " non è tra 1 e "
            + std::to_string(kMaxSerial);
    std::bitset<256> seen;
    for (int r = 0; r < kCardRows; ++r) {
        int onRow = 0;
        for (int c = 0; c < kCardColumns; ++c) {
            const int n = card.cells[r][c];
            if (n == 0)
                continue;
            ++onRow;
            if (n < bandLow(c) || n > bandHigh(c))
                return "il numero " + std::to_string(n) + " non può stare nella colonna "
                    + std::to_string(c + 1);
            if (seen[n])
                return "il numero " + std::to_string(n) + " compare due volte";
            seen[n] = true;
        }
        // Empty cells were skipped, so onRow counts numbers only: a row of four is refused here
        // even when another row has six.
        if (onRow != kNumbersPerRow)
            return "la riga " + std::to_string(r + 1) + " ha " + std::to_string(onRow)
                + (onRow == 1 ? " numero" : " numeri") + " invece di 5";
    }
    return {};
}

} // namespace tombola::game
