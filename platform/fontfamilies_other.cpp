// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and the other free systems: the faces the windows name are Windows'
// own and seldom installed, and fontconfig would answer with any font at
// all; the substitute of similar metrics comes first.
#include "platform/fontfamilies.h"

namespace tombola {

QStringList familiesFor(const QString &face, const QString &substitute)
{
    return {substitute, face};
}

} // namespace tombola
