// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and the other free systems: speech-dispatcher, the only engine with
// Italian voices there (espeak-ng's among them).
#include "board/speechengine.h"

namespace tombola::board {

QString speechEngineName()
{
    return QStringLiteral("speechd");
}

} // namespace tombola::board
