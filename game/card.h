#pragma once

#include "card/card.h"

#include <string>

namespace tombola::game {

// The card model of the whole program, under the names the game core uses.
using tombola::bandHigh;
using tombola::bandLow;
using tombola::Card;
using tombola::kCardColumns;
using tombola::kCardRows;
using tombola::kMaxSerial;
using tombola::kNumbers;
using tombola::kNumbersPerCard;
using tombola::kNumbersPerRow;

// Why a card cannot have come off a sheet, as a short Italian sentence for
// the user ("la riga 2 ha 4 numeri"); empty for a valid card. A valid card
// has a serial 1..32767, five numbers on each row, every number in its
// column's band, and no number twice.
std::string cardProblem(const Card &card);

} // namespace tombola::game
