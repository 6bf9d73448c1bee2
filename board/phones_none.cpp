// SPDX-License-Identifier: GPL-3.0-or-later
// A build without the phones' server (no Qt HttpServer, Qt WebSockets or
// libqrencode): the board has no "Giocatori sui telefoni".
#include "board/phones.h"

namespace tombola::board {

std::unique_ptr<Phones> makePhones(Platform &, QWidget &, QHBoxLayout &, const GameSession &, const QString &,
                                   const std::string &)
{
    return nullptr;
}

} // namespace tombola::board
