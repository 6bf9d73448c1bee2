// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tombola::board {

// The name of the Qt text-to-speech engine that has Italian voices on this
// system, or an empty name where none may be used. Which engine that is is
// chosen by the build: one source file per system.
QString speechEngineName();

} // namespace tombola::board
