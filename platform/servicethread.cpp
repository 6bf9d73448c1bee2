// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/servicethread.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tombola {

namespace {

// How often a wait looks at the user's cancel and the deadline.
constexpr int kLookMs = 50;
// How long the end of the thread waits for a call that was given up: a
// call stuck in a print service that does not answer is left to end alone,
// rather than freeze the window.
constexpr auto kEndWait = std::chrono::milliseconds(100);

} // namespace

void ServiceThread::Call::deliver(std::function<void()> what) const
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->context)
        QMetaObject::invokeMethod(m_shared->context, std::move(what), Qt::QueuedConnection);
}

ServiceThread::ServiceThread() : m_shared(std::make_shared<Shared>())
{
    m_shared->context = &m_context;
    m_thread = std::thread(&ServiceThread::serve, m_shared);
}

ServiceThread::~ServiceThread()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->context = nullptr;
    for (const auto &call : m_shared->calls)
        call->m_givenUp = true;
    m_shared->calls.clear();
    if (m_shared->running)
        m_shared->running->m_givenUp = true;
    m_shared->wake.notify_all();
    const bool ended = m_shared->ended.wait_for(lock, kEndWait, [this] { return m_shared->stopped; });
    lock.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach(); // it holds what it uses, and ends with its call
}

void ServiceThread::serve(std::shared_ptr<Shared> shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&] { return shared->stopping || !shared->calls.empty(); });
        if (shared->stopping)
            break;
        shared->running = std::move(shared->calls.front());
        shared->calls.pop_front();
        const std::shared_ptr<Call> call = shared->running;
        lock.unlock();
        call->m_work(*call);
        lock.lock();
        shared->running.reset();
    }
    shared->stopped = true;
    shared->ended.notify_all();
}

std::shared_ptr<ServiceThread::Call> ServiceThread::queue(Work work)
{
    auto call = std::make_shared<Call>();
    call->m_work = std::move(work);
    call->m_shared = m_shared;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->calls.push_back(call);
    m_shared->wake.notify_all();
    return call;
}

void ServiceThread::post(Work work)
{
    queue(std::move(work));
}

ServiceThread::Wait ServiceThread::run(Work work, std::chrono::milliseconds deadline,
                                       const std::function<bool()> &cancelled)
{
    // The loop quits from the call's end, delivered into this thread; an
    // end that comes after the wait was given up finds no loop to quit.
    struct Waiting
    {
        QEventLoop *loop = nullptr;
        bool done = false;
    };
    const auto waiting = std::make_shared<Waiting>();
    const std::shared_ptr<Call> call = queue([work = std::move(work), waiting](Call &running) {
        work(running);
        running.m_finished.store(true, std::memory_order_release);
        running.deliver([waiting] {
            waiting->done = true;
            if (waiting->loop)
                waiting->loop->quit();
        });
    });

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    Wait outcome = Wait::Done;
    QTimer look;
    look.setInterval(kLookMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (cancelled && cancelled()) {
            outcome = Wait::Cancelled;
            loop.quit();
        } else if (clock.elapsed() >= deadline.count()) {
            outcome = Wait::TimedOut;
            loop.quit();
        }
    });
    look.start();
    waiting->loop = &loop;
    loop.exec(QEventLoop::AllEvents);
    waiting->loop = nullptr;
    // The call's own flag, set on its thread, is what makes its results
    // visible here.
    if (waiting->done && call->m_finished.load(std::memory_order_acquire))
        return Wait::Done;
    call->m_givenUp = true;
    return outcome;
}

} // namespace tombola
