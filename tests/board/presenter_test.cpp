// SPDX-License-Identifier: GPL-3.0-or-later
// The board's presenter without any widget: what the board shows, its
// title and buttons, what it says and asks, and what each key means.
#include "board/presenter.h"

#include "board/texts.h"
#include "game/smorfia.h"

#include "board/board_fixture.h"

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

using test::cardOf;

// 12 gives both cards their ambo on row 1.
const std::vector<game::Card> kCards = {
    cardOf(7, {{1, 12, 23, 34, 45}, {6, 17, 28, 39, 50}, {9, 60, 71, 82, 55}}),
    cardOf(9, {{1, 12, 27, 38, 49}, {2, 13, 24, 35, 46}, {70, 81, 63, 54, 5}}),
};

class Presenter : public ::testing::Test
{
protected:
    testing::BoardFolder folder;
    BoardPresenter presenter{folder.journals};

    void start(bool blocks = true)
    {
        presenter.session().start(
            {kCards, {QStringLiteral("/registri/run.csv")}, {}, QStringLiteral("2026-12-18"), {}},
            {blocks, false});
    }
    void draw(std::initializer_list<int> numbers)
    {
        for (const int n : numbers)
            ASSERT_TRUE(presenter.session().draw(n).done()) << n;
    }
};

// Before the first draw the board says what it waits for, and a new game
// says it again; once a number is out, the number stands there.
TEST_F(Presenter, TheBoardSaysWhatItWaitsFor)
{
    start();
    EXPECT_EQ(presenter.picture().waiting, QStringLiteral("Pronti per la prima estrazione"));
    draw({80});
    EXPECT_EQ(presenter.picture().waiting, QString());
    ASSERT_TRUE(presenter.session().undo().done());
    EXPECT_EQ(presenter.picture().waiting, QStringLiteral("Pronti per la prima estrazione"));
    draw({80, 29});
    ASSERT_TRUE(presenter.session()
                    .startInstead(
                        {kCards, {QStringLiteral("/registri/run.csv")}, {}, QStringLiteral("2026-12-18"), {}},
                        {true, false})
                    .done());
    const BoardPicture picture = presenter.picture();
    EXPECT_EQ(picture.last, 0);
    EXPECT_EQ(picture.waiting, QStringLiteral("Pronti per la prima estrazione"));
}

TEST_F(Presenter, TheBoardTitleAndButtonsFollowTheGame)
{
    start();
    BoardPicture picture = presenter.picture();
    EXPECT_EQ(picture.last, 0);
    EXPECT_EQ(picture.waiting, QStringLiteral("Pronti per la prima estrazione"));
    EXPECT_EQ(picture.drawnCount, QStringLiteral("Estratti: 0 su 90"));
    EXPECT_EQ(picture.registerInfo,
              QStringLiteral("Registro: stampa del 2026-12-18 — 2 cartelle e i blocchi del tabellone"));
    EXPECT_EQ(presenter.windowTitle(picture),
              QStringLiteral("Tabellone della tombola — Estratti: 0 su 90 — Si gioca per: l'ambo"));
    BoardControls controls = presenter.controls(true);
    EXPECT_TRUE(controls.draw);
    EXPECT_FALSE(controls.undo);
    EXPECT_FALSE(controls.confirm);
    EXPECT_EQ(presenter.confirmPrompt(), QString());

    // Each number before 1 and 12 on a row of a block of its own.
    draw({80, 29, 44, 57, 66, 1, 12});
    picture = presenter.picture();
    EXPECT_EQ(picture.last, 12);
    EXPECT_EQ(picture.waiting, QString());
    const std::string_view meaning = game::smorfia(12);
    EXPECT_EQ(picture.lastMeaning, QString::fromUtf8(meaning.data(), qsizetype(meaning.size())));
    EXPECT_EQ(picture.previous, (std::vector<int>{1, 66, 57, 44, 29})); // five, the latest first
    EXPECT_TRUE(picture.drawn[80] && picture.drawn[12] && !picture.drawn[2]);
    EXPECT_EQ(picture.winners, QStringLiteral("Ambo! Cartella 7, riga 1 — Cartella 9, riga 1"));
    EXPECT_EQ(presenter.windowTitle(picture),
              QStringLiteral("Tabellone della tombola — Estratti: 7 su 90 — Ultimo: 12 — "
                             "Ambo! Cartella 7, riga 1 — Cartella 9, riga 1"));
    controls = presenter.controls(true);
    EXPECT_TRUE(controls.draw && controls.undo && controls.confirm);
    EXPECT_EQ(presenter.callOfLastDraw(false), QStringLiteral("Dodici. Ambo!"));
    EXPECT_EQ(presenter.callOfLastDraw(true), callText(12, true) + QStringLiteral(" Ambo!"));
    EXPECT_EQ(presenter.confirmPrompt(),
              QStringLiteral("Confermare l'ambo e giocare per il terno? «Conferma premio» o il tasto C; "
                             "«Annulla l'ultimo» se non va."));

    ASSERT_TRUE(presenter.session().confirm().done());
    EXPECT_EQ(presenter.prizeConfirmedStatus(), QStringLiteral("Premio confermato. Si gioca per: il terno."));
    EXPECT_EQ(presenter.picture().winners, QString());
    EXPECT_FALSE(presenter.controls(true).confirm);
    EXPECT_EQ(presenter.confirmPrompt(), QString());
    EXPECT_EQ(presenter.callOfLastDraw(false), QStringLiteral("Dodici."));
}

TEST_F(Presenter, TheBlocksOfTheBoardAmongTheWinnersAreLit)
{
    start();
    draw({31, 32});
    const BoardPicture picture = presenter.picture();
    EXPECT_EQ(picture.winners, QStringLiteral("Ambo! Tabellone, blocco 3, riga 1"));
    for (int block = 1; block <= 6; ++block)
        EXPECT_EQ(picture.winningBlocks[block], block == 3) << block;
}

TEST_F(Presenter, TheVoiceButtonSaysWhetherTheBoardCanSpeak)
{
    start();
    struct Case
    {
        VoiceState state;
        bool on;
        const char *text;
        bool enabled;
    };
    const Case cases[] = {
        {VoiceState::Preparing, true, "Voce: in preparazione", false},
        {VoiceState::Missing, true, "Voce: non disponibile", false},
        {VoiceState::Ready, true, "Voce: sì", true},
        {VoiceState::Ready, false, "Voce: no", true},
    };
    for (const Case &c : cases) {
        presenter.setVoiceState(c.state);
        const BoardControls controls = presenter.controls(c.on);
        EXPECT_EQ(controls.voice, QString::fromUtf8(c.text));
        EXPECT_EQ(controls.voiceEnabled, c.enabled) << c.text;
    }
}

TEST_F(Presenter, GameOverStandsWhereThePrizePlayedWas)
{
    start(false);
    const game::Game &game = presenter.session().game();
    for (int n = 1; !game.finished(); ++n) {
        if (!game.pendingWinners().empty())
            ASSERT_TRUE(presenter.session().confirm().done());
        else
            draw({n});
    }
    EXPECT_EQ(presenter.picture().playingFor, QStringLiteral("Partita finita"));
    EXPECT_FALSE(presenter.controls(true).draw);
    EXPECT_EQ(presenter.prizeConfirmedStatus(), QStringLiteral("Premio confermato: la partita è finita."));
    EXPECT_EQ(presenter.keyPressed(Qt::Key_C, false).kind, KeyAction::Kind::Ignored);
}

// A winning draw is announced over the board's side; set aside, as no one
// claims it, the prize stays in play for the others, and the journal keeps
// it for a resumed game.
TEST_F(Presenter, AWinningDrawIsAnnouncedAndMayBeSetAside)
{
    start();
    EXPECT_EQ(presenter.announcement(), std::nullopt);
    draw({80, 1, 12});
    // Each winner in one piece: no-break spaces.
    auto unbroken = [](QString text) { return text.replace(QLatin1Char(' '), QChar(QChar::Nbsp)); };
    EXPECT_EQ(presenter.announcement(),
              (Announcement{QStringLiteral("AMBO!"),
                            {unbroken(QStringLiteral("Cartella 7, riga 1")),
                             unbroken(QStringLiteral("Cartella 9, riga 1"))},
                            true,
                            {}}));
    ASSERT_TRUE(presenter.session().setAside().done());
    EXPECT_EQ(presenter.announcement(), std::nullopt);
    EXPECT_EQ(presenter.setAsideStatus(),
              QStringLiteral("Nessuno reclama l'ambo: si gioca ancora per l'ambo."));
    BoardPicture picture = presenter.picture();
    EXPECT_EQ(picture.last, 12);
    EXPECT_TRUE(picture.drawn[12]);
    EXPECT_EQ(picture.winners, QString());
    EXPECT_EQ(picture.playingFor, QStringLiteral("Si gioca per: l'ambo"));
    EXPECT_FALSE(presenter.controls(true).confirm);
    EXPECT_TRUE(presenter.controls(true).draw);
    EXPECT_EQ(presenter.session().setAside().kind, Outcome::Kind::Refused);

    // 2 then brings block 1 its ambo, on its first row: a winner not a card.
    draw({2});
    const std::optional<Announcement> block = presenter.announcement();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->winners, QStringList{unbroken(QStringLiteral("Tabellone, blocco 1, riga 1"))});
    EXPECT_FALSE(block->onlyCards);

    // Resumed from its journal, the game has the same set-aside.
    QFile journal(presenter.session().journalPath());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray text = journal.readAll();
    EXPECT_TRUE(text.contains("\naccantona;#"));
    const game::JournalContents read = game::readJournal(text.toStdString());
    ASSERT_TRUE(read.problems.empty());
    const game::Game resumed = game::replay(read.start, kCards, read.events);
    EXPECT_EQ(resumed, presenter.session().game());
    EXPECT_EQ(resumed.setAsides().size(), 1u);
}

// The key C confirms a prize only once its lock-out after the winning draw
// is over, by the presenter's clock; with no prize waiting it is no key
// of the board's.
// With the prize money each prize's amount shows while it is played, in
// its announcement with each winner's part (the cent left over to the
// first named) and in the record.
TEST_F(Presenter, ThePrizeMoneyShowsWhilePlayedAnnouncedAndRecorded)
{
    // 130 cents for each of two cards and one block: a pot of 3,90 €, the
    // ambo's 5% rounded down to 0,19 €.
    presenter.session().setMoneyForNextGames(game::MoneySettings{130, 2, 1, {5, 10, 20, 25, 40}, {}});
    start();
    EXPECT_EQ(presenter.picture().playingFor, QStringLiteral("Si gioca per: l'ambo — 0,19 €"));
    draw({80, 1, 12});
    const std::optional<Announcement> shown = presenter.announcement();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->amount, QStringLiteral("0,19 €: 0,09 € a testa, 0,10 € al primo"));
    ASSERT_TRUE(presenter.session().confirm().done());
    EXPECT_EQ(presenter.picture().playingFor, QStringLiteral("Si gioca per: il terno — 0,39 €"));
    ASSERT_EQ(presenter.recordEntries().size(), 1);
    EXPECT_TRUE(
        presenter.recordEntries()[0].endsWith(QStringLiteral(" — 0,19 €: 0,09 € a testa, 0,10 € al primo")))
        << presenter.recordEntries()[0].toStdString();
    const std::optional<game::Payout> paid = presenter.payout();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->potCents, 390);

    // Without money nothing is said of it.
    presenter.session().setMoneyForNextGames(std::nullopt);
    start();
    draw({80, 1, 12});
    EXPECT_EQ(presenter.announcement()->amount, QString());
    EXPECT_EQ(presenter.picture().playingFor, QStringLiteral("Si gioca per: l'ambo"));
}

TEST_F(Presenter, TheConfirmingKeyWaitsForTheLockOutAfterAWinningDraw)
{
    using Kind = KeyAction::Kind;
    using namespace std::chrono_literals;
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    BoardPresenter clocked(folder.journals, [&now] { return now; });
    clocked.session().start({kCards, {QStringLiteral("/registri/run.csv")}, {}, {}, {}}, {});
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, false).kind, Kind::Ignored);
    ASSERT_TRUE(clocked.session().draw(1).done());
    ASSERT_TRUE(clocked.session().draw(12).done());
    clocked.prizeShown();
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, false).kind, Kind::Locked);
    EXPECT_EQ(clocked.keyPressed(Qt::Key_N, false).kind, Kind::Locked);
    now += 999ms;
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, false).kind, Kind::Locked);
    now += 1ms;
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, true).kind, Kind::Nothing); // held down
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, false).kind, Kind::Confirm);
    EXPECT_EQ(clocked.keyPressed(Qt::Key_N, false).kind, Kind::SetAside);
    // Enter and Space still ask to draw: the window refuses while the prize waits.
    EXPECT_EQ(clocked.keyPressed(Qt::Key_Return, false).kind, Kind::Draw);
    EXPECT_EQ(clocked.keyPressed(Qt::Key_Space, false).kind, Kind::Draw);

    clocked.setConfirmLockout(0ms);
    clocked.prizeShown();
    EXPECT_EQ(clocked.keyPressed(Qt::Key_C, false).kind, Kind::Confirm);
}

// Each key sequence and what its last key asks of the window: ' ' is Space,
// '\n' Enter, '\b' Backspace, '\x1b' Escape, 'R' an Enter held down, 'F'
// F11, 'A' a key that is not the board's.
TEST_F(Presenter, EachKeyMeansOneThing)
{
    using Kind = KeyAction::Kind;
    const QString offBoard = QStringLiteral(" non è sul tabellone: i numeri vanno da 1 a 90.");
    struct Case
    {
        const char *keys;
        Kind kind;
        int number = 0;
        QString status = {};
        const char *typedAfter = "";
    };
    const Case cases[] = {
        {" ", Kind::Draw},
        {"\n", Kind::Draw},
        {"R", Kind::Nothing},
        {"9", Kind::Typing, 0, {}, "9"},
        {"9 ", Kind::Mark, 9},
        {"9\n", Kind::Mark, 9},
        {"9R", Kind::Nothing, 0, {}, "9"},
        {"09\n", Kind::Mark, 9},
        {"90\n", Kind::Mark, 90},
        {"123", Kind::Typing, 0, {}, "123"},
        {"123 ", Kind::Refuse, 0, QStringLiteral("Il numero 123") + offBoard},
        {"100\n", Kind::Refuse, 0, QStringLiteral("Il numero 100") + offBoard},
        {"-1\n", Kind::Refuse, 0, QStringLiteral("Il numero -1") + offBoard},
        {"00\n", Kind::Refuse, 0, QStringLiteral("Il numero 00") + offBoard},
        {"1234567", Kind::Nothing, 0, {}, "123456"},
        {"12\b", Kind::Typing, 0, {}, "1"},
        {"\b", Kind::Nothing},
        {"12\x1b", Kind::Typing},
        {"12\x1b ", Kind::Draw},
        {"\x1b", Kind::LeaveFullScreen},
        {"F", Kind::ToggleFullScreen},
        {"A", Kind::Ignored},
        {"4A", Kind::Ignored, 0, {}, "4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QByteArray(c.keys).toPercentEncoding().toStdString());
        BoardPresenter fresh(folder.journals);
        KeyAction action;
        for (const char *k = c.keys; *k; ++k) {
            switch (*k) {
            case ' ': action = fresh.keyPressed(Qt::Key_Space, false); break;
            case '\n': action = fresh.keyPressed(Qt::Key_Return, false); break;
            case 'R': action = fresh.keyPressed(Qt::Key_Enter, true); break;
            case '\b': action = fresh.keyPressed(Qt::Key_Backspace, false); break;
            case '\x1b': action = fresh.keyPressed(Qt::Key_Escape, false); break;
            case 'F': action = fresh.keyPressed(Qt::Key_F11, false); break;
            case 'A': action = fresh.keyPressed(Qt::Key_A, false); break;
            default: action = fresh.keyPressed(*k, false); // digits and signs are their own codes
            }
        }
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.number, c.number);
        EXPECT_EQ(action.status, c.status);
        EXPECT_EQ(fresh.typed(), QLatin1String(c.typedAfter));
    }
}

} // namespace
} // namespace tombola::board
