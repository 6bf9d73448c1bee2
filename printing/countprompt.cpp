// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/countprompt.h"

#include "printing/count.h"

#include <QPointer>

namespace tombola {

CountPrompt::CountPrompt(Platform &platform, QWidget &window, Store store, Busy busy)
    : m_platform(platform)
    , m_window(window)
    , m_store(std::move(store))
    , m_busy(std::move(busy))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CountPrompt::ask);
}

void CountPrompt::sizeOrStateChanged()
{
    // The open box already asks for the count this change would ask for.
    if (m_asking || isBusy())
        return;
    m_settle.start();
}

void CountPrompt::ask()
{
    m_settle.stop();
    if (m_asking || isBusy())
        return;

    // The modal box runs its own event loop, in which the window can be
    // resized again or even closed, deleting this object.
    QPointer<CountPrompt> alive(this);
    m_asking = true;
    std::optional<Int16> count;
    do {
        const QString answer = m_platform.inputBox(&m_window, countPrompt(), countTitle());
        if (!alive)
            return;
        count = readCount(answer);
    } while (!count);
    m_asking = false;
    if (m_store)
        m_store(*count);
}

void CountPrompt::settleNow()
{
    if (m_settle.isActive())
        ask();
}

bool CountPrompt::isBusy() const
{
    return m_busy && m_busy();
}

} // namespace tombola
