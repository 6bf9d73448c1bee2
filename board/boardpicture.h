#pragma once

#include <QString>

#include <array>
#include <vector>

namespace tombola::board {

// What the board shows; the presenter makes it from the game.
struct BoardPicture
{
    std::array<bool, 91> drawn{}; // drawn[n] for number n
    int last = 0; // 0 before the first draw
    QString lastMeaning;
    std::vector<int> previous; // up to five, the latest first
    QString drawnCount; // "Estratti: 23 su 90"
    QString playingFor; // "Si gioca per: la cinquina"
    QString winners; // the pending winners, empty when none
    std::array<bool, 7> winningBlocks{}; // blocks among the pending winners
    QString registerInfo; // which cards are in play
    QString typed; // digits typed so far, shown as "Segna: 4"
};

} // namespace tombola::board
