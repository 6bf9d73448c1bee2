// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/voice.h"

#include <QStringList>

namespace tombola::testing {

// A voice that records what it is asked to say once ready; a test decides
// when it becomes ready or unavailable.
class FakeVoice : public board::Voice
{
    Q_OBJECT
public:
    int prepared = 0;
    int stops = 0;
    QStringList said;
    bool isReady = false;

    void prepare() override { ++prepared; }
    void say(const QString &text) override
    {
        if (isReady)
            said.append(text);
    }
    void stop() override { ++stops; }

    void becomeReady()
    {
        isReady = true;
        emit ready();
    }
    void fail(const QString &reason)
    {
        isReady = false;
        emit unavailable(reason);
    }
};

} // namespace tombola::testing
