// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tombola {

// Keeps a top-level window out of the desktop's task bar, as the window
// system running it provides: on X11 the window's skip-taskbar state
// (_NET_WM_STATE_SKIP_TASKBAR), elsewhere Qt's tool-window type. Call it
// before the window is first shown. A tool window does not count as the
// program's last window: set Qt::WA_QuitOnClose after it where it should.
void keepOffTaskbar(QWidget &window);

} // namespace tombola
