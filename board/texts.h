#pragma once

#include "game/game.h"

#include <QString>

#include <vector>

namespace tombola::board {

// A number 1..90 in Italian words, as the caller says it: "uno",
// "ventuno", "trentatré", "novanta".
QString numberInWords(int number);

// What the voice says for a draw: "Trentatré." and, when asked, its smorfia
// meaning after it.
QString callText(int number, bool withMeaning);

// The number with its article, or the article joined to "di": "il 47",
// "l'8", "del 47", "dell'11" (the article elides before a vowel sound).
QString numberWithArticle(int number);
QString ofNumber(int number);

// "Ambo!", "Terno!", ... "Tombolino!".
QString prizeHeadline(game::Prize prize);
// The prize with its article: "l'ambo", "il terno", "la cinquina".
QString prizeWithArticle(game::Prize prize);
// "Si gioca per: la cinquina".
QString playingForText(game::Prize prize);
// "Estratti: 23 su 90".
QString drawnCountText(int drawn);

// One winner as the host reads it out: "Cartella 17, riga 2",
// "Tabellone, blocco 3"; the row only for a row prize.
QString winnerText(const game::Winner &winner);
// The headline and the winners: "Cinquina! Cartella 17, riga 2 — Cartella
// 203, riga 1". Past maxNamed winners the rest are counted, not named: the
// first draws of a run of thousands of cards have thousands of ambos.
QString winnersText(game::Prize prize, const std::vector<game::Winner> &winners, int maxNamed = 12);

} // namespace tombola::board
