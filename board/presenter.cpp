// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/presenter.h"

#include "board/options.h"
#include "board/registers.h"
#include "board/texts.h"
#include "game/smorfia.h"

#include <QStringList>

#include <string_view>
#include <utility>

namespace tombola::board {

namespace {

// Turns the state of the game session into what the board shows and says, and key presses into
// actions. keyPressed changes nothing but the typed text: it returns a KeyAction, and drawing,
// marking or confirming is left to whoever receives it. The pictures, texts and amounts are worked
// out afresh from the session at each call, so they must be asked for again after the game
// changes. prizeShown has to be called when a prize appears, because the lockout of the C and N
// keys is measured from that moment.
constexpr int kPreviousShown = 5;

// The length is passed on because a string_view need not end with a null character.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The prize played after this one.
std::optional<game::Prize> prizeAfter(game::Prize prize, const game::GameOptions &options)
{
    switch (prize) {
    case game::Prize::Ambo: return game::Prize::Terno;
    case game::Prize::Terno: return game::Prize::Quaterna;
    case game::Prize::Quaterna: return game::Prize::Cinquina;
    case game::Prize::Cinquina: return game::Prize::Tombola;
    case game::Prize::Tombola:
        // The tombola is the last prize unless the tombolino is played; with nothing after it the
        // result is nullopt, which confirmPrompt hands on to its text.
        if (options.tombolino)
            return game::Prize::Tombolino;
        break;
    case game::Prize::Tombolino: break;
    }
    return std::nullopt;
}

// In keyPressed the number is set only for Mark and the status only for Refuse; other kinds keep 0
// and an empty text.
KeyAction act(KeyAction::Kind kind, int number = 0, QString status = {})
{
    KeyAction action;
    action.kind = kind;
    action.number = number;
    action.status = std::move(status);
    return action;
}

} // namespace

BoardPresenter::BoardPresenter(QString journalsFolder, Clock clock)
    : m_session(std::move(journalsFolder))
    , m_clock(std::move(clock))
{}

// Starts the lockout that keyPressed checks for C and N. Until the first call there is no time to
// compare with, and no lockout.
void BoardPresenter::prizeShown()
{
    m_prizeShownAt = m_clock();
}

std::optional<int> BoardPresenter::typedNumber(const QString &typed)
{
    // One or two digits, "07" as well as "7"; a sign, a point or a third
    // digit makes no number of the board.
    if (typed.isEmpty() || typed.size() > 2)
        return std::nullopt;
    // Checked by hand because toInt would also take a sign, as in "+7".
    for (const QChar c : typed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int number = typed.toInt();
    // "0" and "00" get past the digit check and are refused here.
    if (number < 1 || number > game::kNumbers)
        return std::nullopt;
    return number;
}

// Digits and signs gather in m_typed until Enter or Space ends them: 4, 2, Enter gives Typing,
// Typing, then Mark with 42. Ignored means that the key has no use here at the moment, while
// Nothing means it was recognised and deliberately has no effect.
KeyAction BoardPresenter::keyPressed(int key, bool autoRepeat)
{
    using Kind = KeyAction::Kind;
    QChar typed;
    // Qt's codes for the digits are consecutive, and those of these four signs equal their ASCII
    // characters, hence the plain casts. Any other key leaves typed null and goes on to the
    // switch.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        typed = QLatin1Char(char('0' + (key - Qt::Key_0)));
    else if (key == Qt::Key_Minus || key == Qt::Key_Plus || key == Qt::Key_Period || key == Qt::Key_Comma)
        typed = QLatin1Char(char(key));
    if (!typed.isNull()) {
        // What is typed is kept as it stands, to be refused whole: a third
        // digit never begins a number of its own.
        if (m_typed.size() >= kMaxTyped)
            return act(Kind::Nothing);
        m_typed += typed;
        return act(Kind::Typing);
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // A key held down must not draw number after number.
        if (autoRepeat)
            return act(Kind::Nothing);
        if (m_typed.isEmpty())
            return act(Kind::Draw);
        // With something typed these keys finish the typing and never draw.
        const QString text = std::exchange(m_typed, QString());
        // m_typed is already empty at this point, so a refused text does not linger and the next
        // Enter draws.
        if (const std::optional<int> number = typedNumber(text))
            return act(Kind::Mark, *number);
        return act(Kind::Refuse, 0, typedRefusalText(text));
    }
    case Qt::Key_Backspace:
        if (m_typed.isEmpty())
            return act(Kind::Nothing);
        m_typed.chop(1);
        return act(Kind::Typing);
    case Qt::Key_Escape:
        // The first Escape only drops what was typed; it takes another one to leave full screen.
        if (m_typed.isEmpty())
            return act(Kind::LeaveFullScreen);
        m_typed.clear();
        return act(Kind::Typing);
    case Qt::Key_F11: return act(Kind::ToggleFullScreen);
    case Qt::Key_R:
        if (autoRepeat)
            return act(Kind::Nothing);
        return act(Kind::Repeat);
    case Qt::Key_C:
    case Qt::Key_N: {
        // Without winners waiting there is nothing to confirm or set aside, and the key ends as
        // Ignored.
        if (m_session.game().pendingWinners().empty())
            break;
        if (autoRepeat)
            return act(Kind::Nothing);
        // A key pressed just as the prize appears must not settle it unseen. The comparison is
        // strict, so a press exactly m_lockout after prizeShown is accepted.
        const bool locked = m_prizeShownAt && m_clock() - *m_prizeShownAt < m_lockout;
        if (locked)
            return act(Kind::Locked);
        return act(key == Qt::Key_C ? Kind::Confirm : Kind::SetAside);
    }
    default: break;
    }
    return act(Kind::Ignored);
}

BoardPicture BoardPresenter::picture() const
{
    const game::Game &game = m_session.game();
    const std::vector<int> &draws = game.draws();
    BoardPicture picture;
    // Indexed by the number itself, not by the number less one.
    for (const int number : draws)
        picture.drawn[static_cast<std::size_t>(number)] = true;
    if (!draws.empty()) {
        picture.last = draws.back();
        picture.lastMeaning = fromUtf8(game::smorfia(picture.last));
        // Starts one past the newest draw, already shown as last, and goes backwards. After the
        // draws 1 to 8, last is 8 and previous is 7, 6, 5, 4, 3.
        for (auto it = draws.rbegin() + 1; it != draws.rend() && picture.previous.size() < kPreviousShown;
             ++it)
            picture.previous.push_back(*it);
    }
    if (draws.empty())
        picture.waiting = text(Text::ReadyForFirstDraw);
    picture.drawnCount = drawnCountText(static_cast<int>(draws.size()));
    const std::optional<game::Prize> prize = game.currentPrize();
    picture.playingFor = prize && !game.finished() ? playingForText(*prize) : text(Text::GameOver);
    // With prize money set, the line is written again with the amount of the prize being played.
    if (const std::optional<game::Payout> paid = payout(); paid && prize && !game.finished())
        picture.playingFor
            = playingForText(*prize, paid->prizes[static_cast<std::size_t>(*prize)].amountCents);
    if (prize && !game.pendingWinners().empty()) {
        picture.winners = winnersText(*prize, game.pendingWinners());
        for (const game::Winner &winner : game.pendingWinners()) {
            // Only blocks are marked in the picture; winning cards appear in the winners text
            // alone.
            if (winner.kind == game::Winner::Kind::Block)
                picture.winningBlocks[static_cast<std::size_t>(winner.id)] = true;
        }
    }
    picture.registerInfo = cardSetText(m_session.cards(), boardBlocksPlay(game.options()));
    if (!m_typed.isEmpty())
        picture.typed = typedText(m_typed);
    return picture;
}

QString BoardPresenter::windowTitle(const BoardPicture &picture) const
{
    QStringList title{text(Text::Title), picture.drawnCount};
    if (picture.last > 0)
        title.append(lastInTitle(picture.last));
    // Winners waiting for a decision take the place of the prize being played for.
    title.append(picture.winners.isEmpty() ? picture.playingFor : picture.winners);
    return title.join(QStringLiteral(" — "));
}

BoardControls BoardPresenter::controls(bool voiceOn) const
{
    const game::Game &game = m_session.game();
    const bool pending = !game.pendingWinners().empty();
    BoardControls controls;
    // Winners still waiting keep the draw control on even if the game already counts as finished.
    controls.draw = !game.finished() || pending;
    controls.undo = !game.draws().empty();
    controls.confirm = pending;
    switch (m_voiceState) {
    case VoiceState::Preparing: controls.voice = text(Text::VoicePreparing); break;
    case VoiceState::Missing: controls.voice = text(Text::VoiceMissing); break;
    case VoiceState::Ready: controls.voice = text(voiceOn ? Text::VoiceOn : Text::VoiceOff); break;
    }
    controls.voiceEnabled = m_voiceState == VoiceState::Ready;
    // Needs a number to call, a voice that is ready and the voice switched on.
    controls.repeat = !game.draws().empty() && controls.voiceEnabled && voiceOn;
    return controls;
}

QString BoardPresenter::callOfLastDraw(bool withMeaning) const
{
    const game::Game &game = m_session.game();
    if (game.draws().empty())
        return {};
    QString call = callText(game.draws().back(), withMeaning);
    // While winners are waiting, the prize is called after the number.
    if (const auto prize = game.currentPrize(); prize && !game.pendingWinners().empty())
        call += QLatin1Char(' ') + prizeHeadline(*prize);
    return call;
}

QString BoardPresenter::confirmPrompt() const
{
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> prize = game.currentPrize();
    if (game.pendingWinners().empty() || !prize)
        return {};
    // Qualified with board:: because the member of the same name hides the free function.
    return board::confirmPrompt(*prize, prizeAfter(*prize, game.options()));
}

QString BoardPresenter::prizeConfirmedStatus() const
{
    // Reads the game as it stands after the confirmation, when currentPrize is the prize now being
    // played; asked earlier, it would name the one being confirmed.
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> now = game.currentPrize();
    return game.finished() || !now ? text(Text::GameFinishedConfirmed) : board::prizeConfirmedStatus(*now);
}

std::optional<Announcement> BoardPresenter::announcement() const
{
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> prize = game.currentPrize();
    if (game.pendingWinners().empty() || !prize)
        return std::nullopt;
    Announcement announcement;
    announcement.headline = announcementHeadline(*prize);
    for (const game::Winner &winner : game.pendingWinners()) {
        announcement.winners.append(winnerLabel(winner));
        // One winner that is not a card turns this false for good, whatever follows it.
        announcement.onlyCards = announcement.onlyCards && winner.kind == game::Winner::Kind::Card;
    }
    // Without prize money the amount is left as it was created.
    if (const std::optional<game::Payout> paid = payout()) {
        const game::PrizePayout &part = paid->prizes[static_cast<std::size_t>(*prize)];
        announcement.amount = prizeAmountText(part.amountCents, part.perWinnerCents);
    }
    return announcement;
}

QStringList BoardPresenter::recordEntries() const
{
    const game::Game &game = m_session.game();
    QStringList entries;
    const std::optional<game::Payout> paid = payout();
    for (const game::AwardedPrize &prize : game.awarded()) {
        // prize.draw counts from 1: a prize won on the 12th draw belongs to draws()[11].
        QString entry = recordEntryText(prize, game.draws()[static_cast<std::size_t>(prize.draw - 1)]);
        if (paid) {
            const game::PrizePayout &part = paid->prizes[static_cast<std::size_t>(prize.prize)];
            entry += QStringLiteral(" — ") + prizeAmountText(part.amountCents, part.perWinnerCents);
        }
        entries.append(entry);
    }
    return entries;
}

std::optional<game::Payout> BoardPresenter::payout() const
{
    const std::optional<game::MoneySettings> &money = m_session.money();
    if (!money)
        return std::nullopt;
    const game::Game &game = m_session.game();
    // A copy, so that the waiting prize can be added as if already confirmed, on the latest draw,
    // without touching the game. The announcement can thus show its amount before the host
    // decides, and once it is set aside the next call no longer counts it.
    std::vector<game::AwardedPrize> won = game.awarded();
    if (const std::optional<game::Prize> prize = game.currentPrize(); prize && !game.pendingWinners().empty())
        won.push_back({*prize, static_cast<int>(game.draws().size()), game.pendingWinners()});
    return game::payout(*money, game.options(), won);
}

QString BoardPresenter::setAsideStatus() const
{
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> now = game.currentPrize();
    // Like prizeConfirmedStatus, names the prize being played at the time of the call.
    return now && !game.finished() ? board::setAsideStatus(*now) : text(Text::GameOver);
}

} // namespace tombola::board
