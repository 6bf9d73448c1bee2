// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sheet/cardstyle.h"

namespace tombola {

// The preview card's style as the designer opens: the phrase
// " B U O N E   F E S T E " in Courier 15 bold italic, lilac; the numbers in
// Courier 15 bold italic, black; the Christmas drawing at its home, shown.
CardStyle defaultCardStyle();

} // namespace tombola
