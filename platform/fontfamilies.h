// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace tombola {

// The families to ask for, in order, for a face the windows name and the
// installed family of similar metrics that stands in for it. Which comes
// first depends on the system, chosen by the build: one file per system.
QStringList familiesFor(const QString &face, const QString &substitute);

} // namespace tombola
