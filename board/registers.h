#pragma once

#include "game/card.h"
#include "game/register.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tombola::board {

// The cards a game is played with, and the registers they were read from.
struct CardSet
{
    std::vector<game::Card> cards;
    QStringList files; // absolute paths
    // For each file, the part of it the cards were read from: a register
    // whose run goes on grows past it.
    std::vector<game::RegisterExtent> extents;
    QString runStart; // the first register's print run, as it wrote it
    // The sheet window all the registers' runs came from; empty when they
    // do not say (version 1) or came from different windows.
    QString sheetWindow;
};

// Registers read for a game: the cards of every file that could be read,
// and what was wrong, one Italian line each ("riga 7: ...").
struct LoadedCards
{
    CardSet set;
    QStringList problems;
    // Files named but not played: unreadable, no register, or clashing.
    QStringList refused;
    // Files whose print run was still going when they were read: they will
    // have more cards once it ends.
    QStringList stillPrinting;
};

// The newest register (a .csv file) in the folder: the one written last, of two written
// together the one named last. Empty when there is none.
QString latestRegister(const QString &folder);

// The runs of the sheet window that printed the newest register: that
// register and the others of the same window (its session, from version 2
// of the register) written in the twelve hours before it, oldest first.
// The runs of one window have serials of their own, so they play together.
// Just the newest for a register of version 1; empty when there is none.
QStringList latestWindowRegisters(const QString &folder);

// Reads the registers, keeping the valid cards of each; a file that cannot
// be read, is no register, or has serials that clash with those before it
// is left out and said why. With extents (one for each file, or none), each
// register is read as far as its extent: as it was when a game began, even
// if it grew since; one that no longer starts so is refused.
LoadedCards loadRegisters(const QStringList &files,
                          const std::vector<std::optional<game::RegisterExtent>> &extents = {});

} // namespace tombola::board
