// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tombola {

// A thread of its own for the calls to a print service, which may take any
// time to answer or never answer at all: the calling (GUI) thread waits in
// an event loop, so that the windows keep answering, and gives a call up
// when the user cancels or a deadline passes. A call given up on is told so
// through its flag and is expected to end soon after; calls run one at a
// time, in the order given.
class ServiceThread
{
    struct Shared;

public:
    // What a call running on the thread is given.
    class Call
    {
    public:
        // True once nobody waits for the call any more.
        bool givenUp() const { return m_givenUp.load(); }
        const std::atomic<bool> &givenUpFlag() const { return m_givenUp; }
        // Runs what on the thread that owns the service thread, from its
        // event loop; dropped once that owner is gone.
        void deliver(std::function<void()> what) const;

    private:
        friend class ServiceThread;
        std::function<void(Call &)> m_work;
        std::atomic<bool> m_givenUp{false};
        std::atomic<bool> m_finished{false};
        std::shared_ptr<Shared> m_shared;
    };
    using Work = std::function<void(Call &)>;
    enum class Wait { Done, Cancelled, TimedOut };

    ServiceThread();
    // Gives every call up and waits for the one running to end, at most a
    // fraction of a second; a call that does not end by then is left to end
    // alone, holding what it uses.
    ~ServiceThread();
    ServiceThread(const ServiceThread &) = delete;
    ServiceThread &operator=(const ServiceThread &) = delete;

    // Runs work on the thread and waits for it, processing events, until it
    // is done, cancelled() says true (asked about 20 times a second) or the
    // deadline has passed.
    Wait run(Work work, std::chrono::milliseconds deadline, const std::function<bool()> &cancelled);
    // Runs work on the thread without waiting for it.
    void post(Work work);

private:
    // What the thread shares with its owner; kept alive by the thread as
    // long as it runs.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable ended;
        std::deque<std::shared_ptr<Call>> calls;
        std::shared_ptr<Call> running;
        bool stopping = false;
        bool stopped = false;
        // Where deliveries go; null once the owner is gone.
        QObject *context = nullptr;
    };
    static void serve(std::shared_ptr<Shared> shared);
    std::shared_ptr<Call> queue(Work work);

    QObject m_context;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace tombola
