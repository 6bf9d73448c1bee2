// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt 6.4's moc cannot parse the C++20 library headers that int16.h pulls
// in, and needs nothing from it.
#ifndef Q_MOC_RUN
#include "generation/int16.h"
#endif
#include "platform/platform.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace tombola {

class Int16;

// Asks for the number of cards after a change of the window's size or
// state. Changes that come in a burst (a drag that resizes continuously) ask
// once, when they settle; no prompt opens while another one is open or while
// the window is busy printing. An answer outside 16 bits asks again.
class CountPrompt : public QObject
{
    Q_OBJECT
public:
    using Store = std::function<void(Int16)>;
    using Busy = std::function<bool()>;

    // How long the size must stay still before the box opens.
    static constexpr int kSettleMs = 250;

    CountPrompt(Platform &platform, QWidget &window, Store store, Busy busy = {});

    // Called for every resize event and window-state change.
    void sizeOrStateChanged();
    // Asks now, unless a prompt is open or the window is busy.
    void ask();

    bool asking() const { return m_asking; }
    // Whether a change waits for the size to settle.
    bool settling() const { return m_settle.isActive(); }
    // What the settle timer does when it runs out, at once: a test drives
    // the prompt with it instead of waiting.
    void settleNow();

private:
    bool isBusy() const;

    Platform &m_platform;
    QWidget &m_window;
    Store m_store;
    Busy m_busy;
    QTimer m_settle;
    bool m_asking = false;
};

} // namespace tombola
