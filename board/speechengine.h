// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine behind SpeechVoice: Qt's text to speech with an Italian voice,
// in the voice library (libtombola_voice), which links Qt Speech. The board
// loads it on the voice's thread when the voice gets ready, so that starting
// the program loads neither.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace tombola::board {

// Lives and is called on the voice's thread; reports through its callbacks,
// called on that thread.
class SpeechEngine
{
public:
    // Why there is no voice; the board tells the host in its own words.
    enum class Missing {
        Engine, // no engine with Italian voices in Qt Speech, or none wanted
        Service, // the engine's speech service does not answer
        Italian, // no Italian voice
        Stopped, // the voice stopped answering after it was ready
    };

    virtual ~SpeechEngine() = default;

    // Makes the engine and chooses the Italian voice: reports ready, or
    // unavailable with the reason.
    virtual void start() = 0;
    // Says the text, cutting short whatever it was saying.
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

    std::function<void()> onReady;
    // Also when the voice is lost later, once.
    std::function<void(Missing why)> onUnavailable;
};

// The voice library's own: Qt Speech's name of the engine with Italian
// voices on this system, chosen by the build (one source file per system);
// empty for none.
QString speechEngineName();

} // namespace tombola::board

// What the voice library exports: its one entry, looked up by name.
extern "C" Q_DECL_EXPORT tombola::board::SpeechEngine *tombola_make_speech_engine();
