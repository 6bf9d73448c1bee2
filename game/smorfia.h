// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tombola::game {

// The traditional Neapolitan meaning of a number (la smorfia): 1 "L'Italia",
// 90 "La paura". UTF-8; empty outside 1..90.
std::string_view smorfia(int number);

} // namespace tombola::game
