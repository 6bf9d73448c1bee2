// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: its own speech service (SAPI), whose voices include Italian ones
// where Windows has them installed. TOMBOLA_SPEECH=off leaves the board
// silent without making the engine: under Wine, whose speech service is a
// stub, making it never returns.
#include "board/speechengine.h"

#include <QtGlobal>

namespace tombola::board {

QString speechEngineName()
{
    if (qEnvironmentVariable("TOMBOLA_SPEECH").compare(QStringLiteral("off"), Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral("sapi");
}

} // namespace tombola::board
