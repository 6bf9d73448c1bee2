// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the faces the windows name are Windows' own fonts and come first;
// the substitute serves where one of them is missing.
#include "platform/fontfamilies.h"

namespace tombola {

QStringList familiesFor(const QString &face, const QString &substitute)
{
    return {face, substitute};
}

} // namespace tombola
