// SPDX-License-Identifier: GPL-3.0-or-later
// The thread the calls to a print service run on: the caller's events keep
// flowing while it waits, and a call is given up at the user's cancel or at
// the deadline, whatever the call does.
#include "platform/servicethread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tombola {
namespace {

using namespace std::chrono_literals;

// A call that waits, as a print service that does not answer would, until
// it is given up (or, ignoring that, for the time given).
void stall(const ServiceThread::Call &call, std::chrono::milliseconds atMost = 10s)
{
    const auto until = std::chrono::steady_clock::now() + atMost;
    while (!call.givenUp() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
}

TEST(ServiceThread, ACallRunsOffTheCallersThreadAndItsResultIsThere)
{
    ServiceThread thread;
    int result = 0;
    std::thread::id ranOn;
    const auto wait = thread.run(
        [&](ServiceThread::Call &) {
            ranOn = std::this_thread::get_id();
            result = 42;
        },
        5s, {});
    EXPECT_EQ(wait, ServiceThread::Wait::Done);
    EXPECT_EQ(result, 42);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ServiceThread, TheCallersEventsFlowWhileItWaitsAndTheDeadlineEndsTheWait)
{
    ServiceThread thread;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    std::atomic<bool> sawGivenUp{false};
    QElapsedTimer clock;
    clock.start();
    const auto wait = thread.run(
        [&](ServiceThread::Call &call) {
            stall(call);
            sawGivenUp = call.givenUp();
        },
        400ms, {});
    const qint64 took = clock.elapsed();
    EXPECT_EQ(wait, ServiceThread::Wait::TimedOut);
    EXPECT_GE(took, 400);
    EXPECT_LT(took, 900);
    EXPECT_GE(ticks, 10);
    // The next call waits for the one given up, which heeds its flag.
    EXPECT_EQ(thread.run([](ServiceThread::Call &) {}, 5s, {}), ServiceThread::Wait::Done);
    EXPECT_TRUE(sawGivenUp);
}

TEST(ServiceThread, ACancelEndsTheWaitAtOnce)
{
    ServiceThread thread;
    bool cancel = false;
    QElapsedTimer sinceCancel;
    QTimer::singleShot(300, [&] {
        cancel = true;
        sinceCancel.start();
    });
    const auto wait
        = thread.run([](ServiceThread::Call &call) { stall(call); }, 30s, [&cancel] { return cancel; });
    EXPECT_EQ(wait, ServiceThread::Wait::Cancelled);
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 200);
}

TEST(ServiceThread, WhatAPostedCallDeliversArrivesOnTheOwnersThread)
{
    ServiceThread thread;
    std::thread::id deliveredOn;
    bool delivered = false;
    thread.post([&](ServiceThread::Call &call) {
        call.deliver([&] {
            deliveredOn = std::this_thread::get_id();
            delivered = true;
        });
    });
    QElapsedTimer clock;
    clock.start();
    while (!delivered && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(ServiceThread, ACallThatIgnoresItsFlagDoesNotHoldUpTheOwnersEnd)
{
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer clock;
    {
        ServiceThread thread;
        thread.post([delivered](ServiceThread::Call &call) {
            // Deaf to its flag, as a library stuck in a call can be.
            std::this_thread::sleep_for(1500ms);
            call.deliver([delivered] { *delivered = true; });
        });
        std::this_thread::sleep_for(50ms);
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 800);
    // What it delivers once it ends, with its owner gone, is dropped.
    std::this_thread::sleep_for(1700ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(*delivered);
}

} // namespace
} // namespace tombola
