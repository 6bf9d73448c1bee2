// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

namespace tombola::board {

// The voice that calls the numbers. It is made ready in the background
// after the board is shown and reports once, on the board's thread, that it
// is ready or why there is none; until ready it drops what it is asked to
// say, so the board never waits for it.
class Voice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts getting ready; called once, after the board is shown.
    virtual void prepare() = 0;
    // Says the text, cutting short whatever it was saying.
    virtual void say(const QString &text) = 0;
    // Stops what it is saying.
    virtual void stop() = 0;

signals:
    void ready();
    // No voice, or no more voice: why, in Italian, for the status line.
    void unavailable(const QString &reason);
};

// Qt's text to speech, with an Italian voice: through speech-dispatcher, or
// on Windows through its own speech service (board/speechengine.h), in the
// voice library, which the voice's thread loads as the voice gets ready.
// Making the engine blocks for more than a second (it lists every voice of
// every module), and speaking after a lost connection blocks again while it
// reconnects: the engine lives on a thread of its own and is only ever
// reached through queued calls.
class SpeechVoice : public Voice
{
    Q_OBJECT
public:
    explicit SpeechVoice(QObject *parent = nullptr);
    ~SpeechVoice() override;

    void prepare() override;
    void say(const QString &text) override;
    void stop() override;

private:
    class Engine;
    QThread m_thread;
    Engine *m_engine = nullptr; // lives on m_thread
    std::atomic<bool> m_ready{false};
};

} // namespace tombola::board
