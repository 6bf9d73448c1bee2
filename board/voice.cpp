// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/voice.h"

#include "board/speechengine.h"
#include "board/texts.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

namespace tombola::board {

// The engine's side, on the voice's thread.
class SpeechVoice::Engine : public QObject
{
    Q_OBJECT
public:
    void start()
    {
        // The engine is named: the list of engines comes back in no fixed
        // order, and only one of them has Italian voices on each system.
        const QString engine = speechEngineName();
        if (engine.isEmpty() || !QTextToSpeech::availableEngines().contains(engine)) {
            emit unavailable(text(Text::VoiceNoEngine));
            return;
        }
        m_speech = new QTextToSpeech(engine, this);
        if (m_speech->state() == QTextToSpeech::Error) {
            // Qt's reason is in English; the host is told in Italian.
            emit unavailable(text(Text::VoiceNoService));
            return;
        }
        if (!chooseItalian()) {
            emit unavailable(text(Text::VoiceNoItalian));
            return;
        }
        connect(m_speech, &QTextToSpeech::errorOccurred, this, [this] {
            if (m_reported)
                return;
            m_reported = true;
            emit unavailable(text(Text::VoiceStopped));
        });
        emit ready();
    }

    void stop()
    {
        if (m_speech)
            m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }

    void say(const QString &text)
    {
        if (!m_speech)
            return;
        // A lost connection comes back on the next call without the locale.
        if (m_speech->locale().language() != QLocale::Italian)
            chooseItalian();
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
        m_speech->say(text);
    }

signals:
    void ready();
    void unavailable(const QString &reason);

private:
    bool chooseItalian()
    {
        const QLocale italian(QLocale::Italian, QLocale::Italy);
        bool found = false;
        for (const QLocale &locale : m_speech->availableLocales())
            found = found || locale.language() == QLocale::Italian;
        if (!found)
            return false;
        m_speech->setLocale(italian);
        // The plain "Italian" voice rather than one of its many variants.
        const QList<QVoice> voices = m_speech->availableVoices();
        for (const QVoice &voice : voices) {
            if (voice.name().compare(QStringLiteral("Italian"), Qt::CaseInsensitive) == 0) {
                m_speech->setVoice(voice);
                break;
            }
        }
        return m_speech->locale().language() == QLocale::Italian;
    }

    QTextToSpeech *m_speech = nullptr;
    bool m_reported = false;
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
