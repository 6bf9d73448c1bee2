// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/boardcall.h"

namespace tombola {

// Without local sockets no board listens and none is called.
class BoardCalls::Listener
{};

BoardCalls::BoardCalls(const QString &, QObject *parent) : QObject(parent) {}

BoardCalls::~BoardCalls() = default;

bool BoardCalls::listening() const
{
    return false;
}

bool callOpenBoard(const QString &)
{
    return false;
}

} // namespace tombola
