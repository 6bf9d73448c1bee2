// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/voice.h"

#include "board/speechengine.h"
#include "board/texts.h"
#include "platform/platform.h"
#include "platform/programlibrary.h"

#include <memory>

namespace tombola::board {

// The engine's side, on the voice's thread: loads the voice library there,
// so that neither loading it nor making its engine holds up the board, and
// hands its reports over as signals.
class SpeechVoice::Engine : public QObject
{
    Q_OBJECT
public:
    void start()
    {
        try {
            using Make = SpeechEngine *(*)();
            const auto make
                = reinterpret_cast<Make>(programLibraryEntry("tombola_voice", "tombola_make_speech_engine"));
            m_engine.reset(make());
        } catch (const PlatformFailure &) {
            // Without its library the program has no engine to speak with.
            emit unavailable(text(Text::VoiceNoEngine));
            return;
        }
        m_engine->onReady = [this] { emit ready(); };
        m_engine->onUnavailable = [this](SpeechEngine::Missing why) { emit unavailable(reason(why)); };
        m_engine->start();
    }

    void stop()
    {
        if (m_engine)
            m_engine->stop();
    }

    void say(const QString &text)
    {
        if (m_engine)
            m_engine->say(text);
    }

signals:
    void ready();
    void unavailable(const QString &reason);

private:
    static QString reason(SpeechEngine::Missing why)
    {
        switch (why) {
        case SpeechEngine::Missing::Engine: return text(Text::VoiceNoEngine);
        case SpeechEngine::Missing::Service: return text(Text::VoiceNoService);
        case SpeechEngine::Missing::Italian: return text(Text::VoiceNoItalian);
        case SpeechEngine::Missing::Stopped: return text(Text::VoiceStopped);
        }
        return text(Text::VoiceStopped);
    }

    std::unique_ptr<SpeechEngine> m_engine;
};

SpeechVoice::SpeechVoice(QObject *parent) : Voice(parent)
{
    m_thread.setObjectName(QStringLiteral("voce"));
}

SpeechVoice::~SpeechVoice()
{
    // An engine still being made holds the thread until it is done; the
    // engine is then deleted on its own thread as the thread finishes.
    m_thread.quit();
    m_thread.wait();
}

void SpeechVoice::prepare()
{
    if (m_engine)
        return;
    m_engine = new Engine;
    m_engine->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_engine, &QObject::deleteLater);
    connect(m_engine, &Engine::ready, this, [this] {
        m_ready = true;
        emit ready();
    });
    connect(m_engine, &Engine::unavailable, this, [this](const QString &reason) {
        m_ready = false;
        emit unavailable(reason);
    });
    m_thread.start();
    QMetaObject::invokeMethod(m_engine, &Engine::start, Qt::QueuedConnection);
}

void SpeechVoice::say(const QString &text)
{
    if (!m_ready || !m_engine)
        return;
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine, text] { engine->say(text); }, Qt::QueuedConnection);
}

void SpeechVoice::stop()
{
    if (!m_ready || !m_engine)
        return;
    QMetaObject::invokeMethod(m_engine, &Engine::stop, Qt::QueuedConnection);
}

} // namespace tombola::board

#include "voice.moc"
