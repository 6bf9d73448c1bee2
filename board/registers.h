#pragma once

#include "game/card.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tombola::board {

// The cards a game is played with, and the registers they were read from.
struct CardSet
{
    std::vector<game::Card> cards;
    QStringList files; // absolute paths
    QString runStart; // the first register's print run, as it wrote it
};

// Registers read for a game: the cards of every file that could be read,
// and what was wrong, one Italian line each ("riga 7: ...").
struct LoadedCards
{
    CardSet set;
    QStringList problems;
    // Files named but not played: unreadable, no register, or clashing.
    QStringList refused;
    // The cards of set with those the printer cancelled after the run put
    // back where they were: the cards a game begun before the printer's
    // word was played with.
    std::vector<game::Card> cardsWithCanceled;
};

// The newest register (a .csv file) in the folder: the one written last, of two written
// together the one named last. Empty when there is none.
QString latestRegister(const QString &folder);

// Reads the registers, keeping the valid cards of each; a file that cannot
// be read, is no register, or has serials that clash with those before it
// is left out and said why.
LoadedCards loadRegisters(const QStringList &files);

// What the board says about the cards in play: "Stampa del 2026-12-18
// 21:05:33: 78 cartelle", or that only its blocks play.
QString cardSetText(const CardSet &set, bool boardBlocks);

} // namespace tombola::board
