// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/boardpicture.h"
#include "board/session.h"
#include "game/prizemoney.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace tombola::board {

// Whether the board can speak: the voice is made after the window shows.
enum class VoiceState : std::uint8_t { Preparing, Ready, Missing };

// What the board's buttons allow, and the voice button's words.
struct BoardControls
{
    bool draw = false;
    bool undo = false;
    bool confirm = false;
    bool repeat = false; // something drawn, and the voice on to call it
    QString voice;
    bool voiceEnabled = false;
};

// What a key of the board asks the window to do.
struct KeyAction
{
    enum class Kind : std::uint8_t {
        Ignored, // not the board's: the window passes it on
        Nothing, // the board's, with nothing to do
        Typing, // the digits typed changed
        Draw, // a number drawn at random
        Mark, // the number typed
        Refuse, // the typing refused: beep, and the status says why
        Confirm, // the prize waiting confirmed
        SetAside, // the winners waiting set aside: no one claims them
        Repeat, // the last number called again
        Locked, // too soon after the winning draw to confirm: beep only
        ToggleFullScreen,
        LeaveFullScreen,
    };
    Kind kind = Kind::Ignored;
    int number = 0; // for Mark
    QString status; // for Refuse

    friend bool operator==(const KeyAction &, const KeyAction &) = default;
};

// The prize a draw has just won, announced over the board's side: the
// headline and each winner, in the game's order.
struct Announcement
{
    QString headline; // "CINQUINA!"
    QStringList winners; // "Cartella 286, riga 3", unbreakable
    bool onlyCards = true; // no block of the board among the winners
    // With the prize money: the prize's amount and each winner's part.
    QString amount;

    friend bool operator==(const Announcement &, const Announcement &) = default;
};

// Between the game and the board window: holds the game's session, the
// digits being typed and the status line, and turns them into what the
// window shows (the board's picture, its title, its buttons) and says. A
// plain class: no widget, no dialog; the window asks the questions it
// gives and passes on the answers.
class BoardPresenter
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How long after a winning draw the confirming key does nothing: a key
    // meant for the draw, or pressed before the winners were read, must
    // not confirm them.
    static constexpr std::chrono::milliseconds kConfirmLockout{1000};

    explicit BoardPresenter(QString journalsFolder, Clock clock = std::chrono::steady_clock::now);

    GameSession &session() { return m_session; }
    const GameSession &session() const { return m_session; }

    // A key as the window gets it (a Qt::Key), and whether it repeats
    // because it is held down. Digits, signs and points are typed; Enter or
    // Space then marks what is typed when it is a number 1..90 and refuses
    // it otherwise, and draws only when nothing is typed. C confirms the
    // prize waiting, once its lock-out is over, and N sets it aside; R calls
    // the last number again.
    KeyAction keyPressed(int key, bool autoRepeat);
    // The number 1..90 a typed text stands for: one or two digits.
    static std::optional<int> typedNumber(const QString &typed);
    const QString &typed() const { return m_typed; }
    void clearTyped() { m_typed.clear(); }

    const QString &status() const { return m_status; }
    void setStatus(QString status) { m_status = std::move(status); }

    VoiceState voiceState() const { return m_voiceState; }
    void setVoiceState(VoiceState state) { m_voiceState = state; }

    BoardPicture picture() const;
    // The title carries the state of the game too, for the task bar and for
    // whoever follows the board from another window.
    QString windowTitle(const BoardPicture &picture) const;
    BoardControls controls(bool voiceOn) const;

    // What the voice says for the last draw: the number, its meaning when
    // asked, and the prize it wins.
    QString callOfLastDraw(bool withMeaning) const;
    // What the host is asked about the prize waiting, and how to confirm
    // it; empty when none waits.
    QString confirmPrompt() const;
    QString prizeConfirmedStatus() const;
    // The prize waiting, to announce; empty when none waits.
    std::optional<Announcement> announcement() const;
    // The prizes won so far, for the game's record.
    QStringList recordEntries() const;
    // What the prizes pay, the prize waiting counted as won; empty for a
    // game without money.
    std::optional<game::Payout> payout() const;
    // After the winners were set aside: the prize is still played for.
    QString setAsideStatus() const;

    // A winning draw was just shown: the confirming key is locked out for
    // a while from now.
    void prizeShown();
    void setConfirmLockout(std::chrono::milliseconds lockout) { m_lockout = lockout; }

private:
    // Typing stops growing here: enough to show what was typed wrong.
    static constexpr qsizetype kMaxTyped = 6;

    GameSession m_session;
    QString m_typed;
    QString m_status;
    VoiceState m_voiceState = VoiceState::Preparing;
    Clock m_clock;
    std::chrono::milliseconds m_lockout = kConfirmLockout;
    std::optional<std::chrono::steady_clock::time_point> m_prizeShownAt;
};

} // namespace tombola::board
