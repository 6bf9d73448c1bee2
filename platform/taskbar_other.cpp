// SPDX-License-Identifier: GPL-3.0-or-later
// Systems without X11: a tool window is the one Qt keeps out of the task bar.
#include "platform/taskbar.h"

#include <QWidget>

namespace tombola {

void keepOffTaskbar(QWidget &window)
{
    window.setWindowFlag(Qt::Tool);
}

} // namespace tombola
