// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <string>

class QHBoxLayout;
class QWidget;

namespace tombola {
class Platform;
}

namespace tombola::board {

class GameSession;

// The players' phones of a board: its "Giocatori sui telefoni" button, the
// server it turns on and off, and the window with the address.
class Phones
{
public:
    virtual ~Phones() = default;
    // After every change of the board's game.
    virtual void gameChanged() = 0;
};

// The phones for the board, their button put in its row of buttons; null
// where the program is built without them (phones_none.cpp). The phones'
// library of that name is loaded when they are first turned on.
std::unique_ptr<Phones> makePhones(Platform &platform, QWidget &board, QHBoxLayout &buttons,
                                   const GameSession &session, const QString &journalsFolder,
                                   const std::string &library = "tombola_phoneserver");

} // namespace tombola::board
