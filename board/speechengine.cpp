// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's text to speech with an Italian voice: the voice library
// (board/speechengine.h).
#include "board/speechengine.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

#include <memory>

namespace tombola::board {

namespace {

class QtSpeechEngine : public SpeechEngine
{
public:
    void start() override
    {
        // The engine is named: the list of engines comes back in no fixed
        // order, and only one of them has Italian voices on each system.
        const QString engine = speechEngineName();
        if (engine.isEmpty() || !QTextToSpeech::availableEngines().contains(engine)) {
            onUnavailable(Missing::Engine);
            return;
        }
        m_speech = std::make_unique<QTextToSpeech>(engine);
        if (m_speech->state() == QTextToSpeech::Error) {
            // Qt's reason is in English; the host is told in Italian.
            onUnavailable(Missing::Service);
            return;
        }
        if (!chooseItalian()) {
            onUnavailable(Missing::Italian);
            return;
        }
        QObject::connect(m_speech.get(), &QTextToSpeech::errorOccurred, m_speech.get(), [this] {
            if (m_reported)
                return;
            m_reported = true;
            onUnavailable(Missing::Stopped);
        });
        onReady();
    }

    void stop() override
    {
        if (m_speech)
            m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }

    void say(const QString &text) override
    {
        if (!m_speech)
            return;
        // A lost connection comes back on the next call without the locale.
        if (m_speech->locale().language() != QLocale::Italian)
            chooseItalian();
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
        m_speech->say(text);
    }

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

    std::unique_ptr<QTextToSpeech> m_speech;
    bool m_reported = false;
};

} // namespace

} // namespace tombola::board

tombola::board::SpeechEngine *tombola_make_speech_engine()
{
    return new tombola::board::QtSpeechEngine;
}
