// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/tabellone.h"

#include "board/announcement.h"
#include "board/boardview.h"
#include "board/cardcheck.h"
#include "board/dialogsize.h"
#include "board/drawsource.h"
#include "board/evening.h"
#include "board/growth.h"
#include "board/optionswindow.h"
#include "board/phones.h"
#include "board/record.h"
#include "board/resumechooser.h"
#include "board/runchooser.h"
#include "board/summary.h"
#include "board/summarywindow.h"
#include "board/texts.h"
#include "board/voice.h"
#include "platform/platform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace tombola::board {

namespace {

// The game's journal names at most this many registers.
constexpr int kMaxRegisters = 100;

// The size is passed along because a string_view need not end with a null character.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The button belongs to owner, which deletes it; the name becomes its object name, by which it can
// be found.
QPushButton *addButton(QHBoxLayout &row, QWidget *owner, const char *name, Text label)
{
    auto *button = new QPushButton(text(label), owner);
    button->setObjectName(QLatin1String(name));
    // The keys belong to the board: Space and Enter draw, digits mark, C
    // confirms a prize.
    button->setFocusPolicy(Qt::NoFocus);
    row.addWidget(button);
    return button;
}

} // namespace

// The initialisers depend on one another: m_folders is filled first, m_presenter reads the
// journals folder from it, and m_session comes from m_presenter. Members are initialised in the
// order the class declares them, so the header has to keep this order.
Tabellone::Tabellone(Platform &platform, Voice &voice, DrawSource &source, BoardFolders folders,
                     QWidget *parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_voice(voice)
    , m_source(source)
    , m_folders(std::move(folders))
    , m_presenter(m_folders.journals)
    , m_session(m_presenter.session())
{
    setObjectName(QStringLiteral("Tabellone"));
    m_optionsFile = boardOptionsFile(m_folders.journals);
    m_boardOptions = loadBoardOptions(m_optionsFile);
    resize(1280, 760);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 4);
    m_draw = addButton(*buttons, this, "cmdEstrai", Text::DrawButton);
    m_undo = addButton(*buttons, this, "cmdAnnulla", Text::UndoButton);
    m_confirm = addButton(*buttons, this, "cmdConferma", Text::ConfirmButton);
    m_check = addButton(*buttons, this, "cmdControlla", Text::CheckButton);
    m_register = addButton(*buttons, this, "cmdRegistro", Text::RegisterButton);
    m_new = addButton(*buttons, this, "cmdNuova", Text::NewGameButton);
    m_summary = addButton(*buttons, this, "cmdRiepilogo", Text::SummaryButton);
    buttons->addStretch(1);
    m_repeat = addButton(*buttons, this, "cmdRipeti", Text::RepeatButton);
    m_voiceButton = addButton(*buttons, this, "cmdVoce", Text::VoiceButton);
    m_voiceButton->setCheckable(true);
    // Set before toggled is connected further down, so that setVoiceOn does not run, and refresh,
    // while half of the widgets are still missing.
    m_voiceButton->setChecked(true);
    m_options = addButton(*buttons, this, "cmdOpzioni", Text::OptionsButton);
    m_fullScreen = addButton(*buttons, this, "cmdSchermoIntero", Text::FullScreenButton);
    // May come back empty; refresh tests it before telling the phones of a change.
    m_phones = makePhones(m_platform, *this, *buttons, m_session, m_folders.journals);

    auto *options = new QMenu(m_options);
    m_blocksOption = options->addAction(text(Text::BlocksOption));
    m_blocksOption->setCheckable(true);
    // The first ticks are those of a default GameOptions, so the menu and the game agree without a
    // second list of defaults here.
    m_blocksOption->setChecked(game::GameOptions{}.boardBlocks);
    m_tombolinoOption = options->addAction(text(Text::TombolinoOption));
    m_tombolinoOption->setCheckable(true);
    m_tombolinoOption->setChecked(game::GameOptions{}.tombolino);
    m_moneyOption = options->addAction(optionsLabel(OptionsLabel::MenuEntry));
    m_moneyOption->setObjectName(QStringLiteral("mnuMontepremi"));
    options->addSeparator();
    m_meaningOption = options->addAction(text(Text::MeaningOption));
    m_meaningOption->setCheckable(true);
    m_meaningOption->setChecked(true);
    m_options->setMenu(options);

    m_board = new BoardView(this);
    m_announcement = new AnnouncementPanel(m_board);
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("lblStato"));
    m_statusLine->setContentsMargins(8, 4, 8, 4);
    m_statusLine->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addLayout(buttons);
    // The stretch gives spare height to the board; the record and the status line keep their own.
    layout->addWidget(m_board, 1);
    m_record = new RecordStrip(this);
    layout->addWidget(m_record);
    layout->addWidget(m_statusLine);

    connect(m_draw, &QPushButton::clicked, this, &Tabellone::drawNumber);
    connect(m_undo, &QPushButton::clicked, this, &Tabellone::undoLast);
    connect(m_confirm, &QPushButton::clicked, this, &Tabellone::confirmPrize);
    connect(m_check, &QPushButton::clicked, this, &Tabellone::checkCard);
    connect(m_register, &QPushButton::clicked, this, &Tabellone::chooseRegister);
    connect(m_new, &QPushButton::clicked, this, &Tabellone::newGame);
    connect(m_repeat, &QPushButton::clicked, this, &Tabellone::repeatLast);
    connect(m_summary, &QPushButton::clicked, this, &Tabellone::showSummary);
    connect(m_voiceButton, &QPushButton::toggled, this, &Tabellone::setVoiceOn);
    connect(m_fullScreen, &QPushButton::clicked, this, &Tabellone::toggleFullScreen);
    // toggled also fires when the code itself changes a tick. Wherever the ticks are put back to a
    // game's options, the signals are therefore blocked first.
    connect(m_blocksOption, &QAction::toggled, this, &Tabellone::optionsChanged);
    connect(m_tombolinoOption, &QAction::toggled, this, &Tabellone::optionsChanged);
    connect(m_moneyOption, &QAction::triggered, this, &Tabellone::openOptions);
    connect(m_board, &BoardView::numberClicked, this, &Tabellone::markNumber);
    connect(m_announcement, &AnnouncementPanel::confirmClicked, this, &Tabellone::confirmPrize);
    connect(m_announcement, &AnnouncementPanel::setAsideClicked, this, &Tabellone::setAsidePrize);
    // The announcement is asked for at the click, not kept from before, and it may be gone by
    // then.
    connect(m_announcement, &AnnouncementPanel::fullListRequested, this, [this] {
        if (const std::optional<Announcement> shown = m_announcement->announcement())
            m_platform.showMessage(this, shown->headline, allWinnersText(shown->winners));
    });
    // Until this arrives markNumber draws in silence; the refresh brings the voice and repeat
    // buttons up to date.
    connect(&m_voice, &Voice::ready, this, [this] {
        m_presenter.setVoiceState(VoiceState::Ready);
        refresh();
    });
    connect(&m_voice, &Voice::unavailable, this, [this](const QString &reason) {
        // Said once: the board goes on in silence without asking again.
        if (m_presenter.voiceState() == VoiceState::Missing)
            return;
        m_presenter.setVoiceState(VoiceState::Missing);
        setStatus(reason);
        refresh();
    });
    m_growthTimer = new QTimer(this);
    // Looks for new cards once a second, but does not run yet: watchRegisters starts it when a
    // game has something to watch.
    m_growthTimer->setInterval(1000);
    connect(m_growthTimer, &QTimer::timeout, this, &Tabellone::takeInNewCards);
    // The buttons take no focus, so keys go to the board view, and those it does not use rise to
    // its parent, this window, and reach keyPressEvent.
    m_board->setFocus();
    refresh();
}

Tabellone::~Tabellone() = default;

// The letter size for dialogs follows the window's size, so it is worked out again at each resize
// and left in a property of the window.
void Tabellone::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setProperty(kDialogPixelSizeProperty, dialogPixelSize(size()));
}

void Tabellone::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes again whenever the window is hidden and shown; the flag keeps begin from
    // being queued twice.
    if (!m_begun) {
        m_begun = true;
        // After the window has been painted once: what follows may ask
        // questions, and the voice is made only once the board is up.
        QTimer::singleShot(0, this, &Tabellone::begin);
    }
}

// Offers a game that stopped half-way first; only when none goes on does it start a new one from
// the latest registers. The flag is set here as well, so that a direct call before the window is
// shown keeps showEvent from queueing another.
void Tabellone::begin()
{
    m_begun = true;
    m_voice.prepare();
    if (!tryResume())
        loadLatestRegister();
    refresh();
}

// Asks which game goes on and returns a pointer into games, so the caller must keep that vector
// while it uses the result. Null means that the host chose none.
const Unfinished *Tabellone::chooseUnfinished(const std::vector<Unfinished> &games)
{
    std::vector<ResumeChooser::Entry> entries;
    // One entry per game in the same order, since the chooser's answer is used as an index into
    // games. A game that cannot be resumed is listed too, with its problem, so that the host knows
    // of it.
    for (const Unfinished &game : games) {
        if (game.game)
            entries.push_back(
                {unfinishedEntry(fromUtf8(game.contents.start.started), game.drawn,
                                 cardSetText(game.cards.set, boardBlocksPlay(game.contents.start.options))),
                 true});
        else
            entries.push_back({unresumableEntry(game.journal, game.problem), false});
    }
    ResumeChooser chooser(entries, this);
    const int pixels = dialogPixelSize(size());
    QFont font = chooser.font();
    font.setPixelSize(pixels);
    chooser.setFont(font);
    // Sized by the letters but no larger than the board: with letters of 20 pixels it asks for 880
    // by 360.
    chooser.resize(std::min(width(), pixels * 44), std::min(height(), pixels * 18));
    chooser.exec();
    const std::optional<int> chosen = chooser.chosen();
    return chosen ? &games[std::size_t(*chosen)] : nullptr;
}

// True when a stopped game now plays. False means that the session was left alone, and begin goes
// on to start a new game: there was none, the host chose none or said no, or the single one found
// could not be resumed.
bool Tabellone::tryResume()
{
    const std::vector<Unfinished> games = findUnfinishedGames(m_folders.journals);
    if (games.empty())
        return false;
    const Unfinished *unfinished = &games.front();
    if (games.size() > 1) {
        // Several games stopped half-way: the host says which one goes on.
        unfinished = chooseUnfinished(games);
        if (!unfinished)
            return false;
    } else if (!unfinished->game) {
        m_platform.showMessage(this, text(Text::Title),
                               cannotResumeText(unfinished->problem, unfinished->journal));
        return false;
    } else {
        const QString question = resumeQuestion(
            fromUtf8(unfinished->contents.start.started), unfinished->drawn,
            cardSetText(unfinished->cards.set, boardBlocksPlay(unfinished->contents.start.options)));
        if (!m_platform.askYesNo(this, text(Text::Title), question))
            return false;
    }
    m_session.resume(*unfinished);
    // The notice about an unsaved journal belongs to the game before; this one may need its own.
    m_toldUnjournaled = false;
    // Makes newGame play these same cards again instead of looking for the latest registers.
    m_registerChosen = true;
    const game::GameOptions &options = m_session.game().options();
    {
        // Without the blockers the first setChecked would run optionsChanged while the two ticks
        // still mix this game's options with the old ones.
        const QSignalBlocker blocks(m_blocksOption), tombolino(m_tombolinoOption);
        m_blocksOption->setChecked(options.boardBlocks);
        m_tombolinoOption->setChecked(options.tombolino);
    }
    QStringList problems;
    for (const game::ReadProblem &problem : unfinished->contents.problems)
        problems.append(journalLineProblem(problem.line, fromUtf8(problem.message)));
    const int drawn = static_cast<int>(m_session.game().draws().size());
    if (!problems.isEmpty())
        m_platform.showMessage(this, text(Text::JournalTitle),
                               damagedJournalTailText(problemList(problems), drawn));
    // What the printer said of the cards since the game began.
    if (!unfinished->cards.problems.isEmpty())
        m_platform.showMessage(this, text(Text::RegisterTitle),
                               resumedCardsText(problemList(unfinished->cards.problems)));
    // A prize that waited when the game stopped waits again, on the board.
    const QString prompt = m_presenter.confirmPrompt();
    // Set after the messages above, so that what stays on the status line is the number of draws
    // and, if a prize waits, what to do about it.
    setStatus(prompt.isEmpty() ? resumedStatus(drawn) : resumedStatus(drawn) + QLatin1Char(' ') + prompt);
    // Last, because it looks for new cards at once and may set the status itself: news of joined
    // cards then replaces the line above.
    watchRegisters();
    return true;
}

// Finds the registers, lets the host choose among clashing runs, reads them, reports what was
// wrong and starts the game. Without a register the game starts with no cards.
void Tabellone::loadLatestRegister(bool leavesGameUnderWay)
{
    // Every run of the sheet window that printed last plays, unless the
    // host chooses others of the evening whose serials clash with them.
    const QStringList latest = chooseEveningRuns(latestWindowRegisters(m_folders.registers));
    if (latest.isEmpty()) {
        // Unless the status tells that the game left could not be closed.
        if (startGame({}, leavesGameUnderWay))
            setStatus(noRegisterStatus(m_folders.registers));
        return;
    }
    const LoadedCards loaded = loadRegisters(latest);
    reportRegisterProblems(loaded);
    startGame(loaded.set, leavesGameUnderWay);
}

// Returns the files to play: the ones given, unless other runs of the evening clash with them and
// the host picks a set of runs.
QStringList Tabellone::chooseEveningRuns(const QStringList &latest)
{
    if (latest.isEmpty())
        return latest;
    const std::vector<EveningRun> runs = clashingEvening(
        m_folders.registers, latest, eveningStart(m_folders.journals, QDateTime::currentDateTime()));
    if (runs.empty())
        return latest;
    std::vector<RunChooser::Entry> entries;
    // In the order of runs, because the chooser's answer is a list of yes and no matched to the
    // runs by position.
    for (const EveningRun &run : runs)
        entries.push_back(
            {eveningRunEntry(run.runStart, run.cards, run.lowestSerial, run.highestSerial), run.byDefault});
    // The window tests each choice with the same chooseRuns that turns the final one into files
    // below, so the two cannot disagree. The lambda may hold runs by reference because exec
    // returns before runs goes away.
    RunChooser chooser(
        entries, [&runs](const std::vector<bool> &chosen) { return chooseRuns(runs, chosen).problem; }, this);
    chooser.exec();
    const std::optional<std::vector<bool>> chosen = chooser.chosen();
    // Closed without a choice: the latest window's runs, as by default.
    if (!chosen)
        return latest;
    // The host's choice stays for the next game, as a register chosen by hand.
    m_registerChosen = true;
    return chooseRuns(runs, *chosen).files;
}

// Shows what was wrong and what can still be played: the number of valid cards, only the board's
// blocks, or nothing. It also sets the status, which startGame later overwrites; chooseRegister
// saves it for that reason.
void Tabellone::reportRegisterProblems(const LoadedCards &loaded)
{
    if (loaded.problems.isEmpty())
        return;
    const QString outcome = loaded.set.cards.empty()
        ? text(boardBlocksPlay(chosenOptions()) ? Text::OnlyBlocksStatus : Text::NoCardsInPlay)
        : validCardsText(static_cast<int>(loaded.set.cards.size()));
    m_platform.showMessage(this, text(Text::RegisterTitle),
                           registerProblemsText(problemList(loaded.problems), outcome));
    setStatus(registerProblemsStatus(outcome));
}

// Puts the cards, the options and the money into a new game. The result tells whether a game left
// behind was closed in its journal; callers put their own status on the line only when it was, so
// that the warning set here is not lost.
bool Tabellone::startGame(CardSet cards, bool leavesGameUnderWay)
{
    // Before the start, because the cards are moved into the session below and could not be
    // counted from the parameter afterwards.
    moneyForNextGame(static_cast<int>(cards.cards.size()));
    // A game left unfinished would otherwise be offered again at the next
    // start, even when the board closes before the new game's first draw.
    Outcome left;
    if (leavesGameUnderWay)
        left = m_session.startInstead(std::move(cards), chosenOptions());
    else
        m_session.start(std::move(cards), chosenOptions());
    m_presenter.clearTyped();
    m_toldUnjournaled = false;
    // Reads the cards back from the session, since the parameter has been moved from.
    setStatus(m_session.cards().files.isEmpty()
                  ? text(Text::NewGameOnlyBlocks)
                  : newGameStatus(cardSetText(m_session.cards(), boardBlocksPlay(chosenOptions()))));
    // After the status of the new game, which it replaces: a game that may be offered again
    // matters more to the host.
    if (!left.done())
        setStatus(leftGameNotClosedStatus(left.message));
    refresh();
    watchRegisters();
    return left.done();
}

// Returns the status to show, with a notice when saving has just failed or has just come back. For
// example, two unsaved draws in a row show one message box, at the first; a later one that is
// saved again says so and clears the flag, and the next failure opens a box again.
QString Tabellone::withUnjournaledNotice(const Outcome &outcome, const QString &status)
{
    // Told once while it lasts: that the game will not survive a crash, and
    // why; then once that it is saved again, after which a new trouble is
    // told anew.
    if (outcome.savedAgain && m_toldUnjournaled) {
        m_toldUnjournaled = false;
        return savedAgainStatus(status);
    }
    if (outcome.kind != Outcome::Kind::Unjournaled || m_toldUnjournaled)
        return status;
    m_toldUnjournaled = true;
    m_platform.showMessage(this, text(Text::JournalTitle), unjournaledText(outcome.message, outcome.trouble));
    return unjournaledStatus(status, outcome.trouble);
}

// A game without events can be replaced without a question, and so can a finished one: there is
// nothing left in it to go on with.
bool Tabellone::gameUnderWay() const
{
    return m_session.hasEvents() && !m_session.game().finished();
}

// The menu's two ticks are laid over the defaults, then withBoardOptions adds what the options
// window keeps.
game::GameOptions Tabellone::chosenOptions() const
{
    game::GameOptions options;
    options.boardBlocks = m_blocksOption->isChecked();
    options.tombolino = m_tombolinoOption->isChecked();
    return withBoardOptions(options, m_boardOptions);
}

// Worked out from the number of cards, hence called again before each start and whenever the
// options change.
void Tabellone::moneyForNextGame(int cardsInPlay)
{
    m_session.setMoneyForNextGames(moneyFor(m_boardOptions, cardsInPlay));
}

void Tabellone::openOptions()
{
    auto *window = new OptionsWindow(m_boardOptions, static_cast<int>(m_session.cards().cards.size()),
                                     m_tombolinoOption->isChecked(), dialogPixelSize(size()), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::accepted, this, [this, window] { optionsChosen(window->options()); });
    // open returns at once, so the choice comes through accepted. The options are read inside that
    // signal, while the window that deletes itself on closing still exists.
    window->open();
}

void Tabellone::showSummary()
{
    // A summary already open is brought to the front instead of opening a second. Windows delete
    // themselves on closing, so closed ones do not pile up as children.
    if (auto *open = findChild<SummaryWindow *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const game::Game &game = m_session.game();
    // The input refers to the live game, but the lines made from it are texts of their own: the
    // window goes on showing this game after another has begun.
    std::vector<SummaryLine> lines
        = gameSummary({game, m_session.money(), m_session.started(),
                       cardSetText(m_session.cards(), boardBlocksPlay(game.options()))});
    auto *window = new SummaryWindow(m_platform, std::move(lines), summaryFileName(m_session.started()),
                                     dialogPixelSize(size()), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the board stays the host's, and can be closed with it open.
    window->show();
}

// The options count from now on even if their file could not be written; the host is then told
// that they were not kept.
void Tabellone::optionsChosen(const BoardOptions &options)
{
    m_boardOptions = options;
    const bool kept = saveBoardOptions(m_optionsFile, options);
    moneyForNextGame(static_cast<int>(m_session.cards().cards.size()));
    // A game with events goes on under the options it has, and the new ones wait for the next. A
    // game without events takes them at once.
    if (m_session.hasEvents()) {
        setStatus(optionsLabel(OptionsLabel::NextGame));
    } else {
        m_session.setOptions(chosenOptions());
        setStatus(optionsLabel(OptionsLabel::Taken));
    }
    // Set last, so that it replaces either message above.
    if (!kept)
        setStatus(optionsNotKeptStatus(QDir::toNativeSeparators(m_optionsFile)));
    refresh();
}

void Tabellone::optionsChanged()
{
    // A refusal leaves the menu showing something the game does not play, so the ticks go back.
    // The blockers keep that from calling this slot again.
    if (!m_session.setOptions(chosenOptions())) {
        // A game under way keeps the options it began with.
        const game::GameOptions &options = m_session.game().options();
        const QSignalBlocker blocks(m_blocksOption), tombolino(m_tombolinoOption);
        m_blocksOption->setChecked(options.boardBlocks);
        m_tombolinoOption->setChecked(options.tombolino);
        setStatus(text(Text::OptionsFixed));
        return;
    }
    refresh();
}

// Draws from the source for the button and the drawing keys. A waiting prize is tested first, then
// the end of the game; only a game that can go on reaches the source.
void Tabellone::drawNumber()
{
    const game::Game &game = m_session.game();
    // A prize waiting is confirmed on its own button or key, never by the
    // keys that draw.
    if (!game.pendingWinners().empty()) {
        m_platform.beep();
        return setStatus(m_presenter.confirmPrompt());
    }
    if (game.finished())
        return setStatus(refusalText(game::DrawRefusal::GameOver, 0));
    // The test lets the source's numbers be checked against the draws already made, so that the
    // result is one still to come out.
    const int number = drawUndrawn(m_source, [&game](int n) { return game.isDrawn(n); });
    // From here a drawn number takes the same way as one clicked or typed.
    markNumber(number);
}

// The one way into the game for a number drawn, clicked or typed. The session decides: a refusal
// beeps and tells why; a draw that could not be saved opens a message and is not shown on the
// board; one that was taken is shown, told in the status and, with the voice on, called.
void Tabellone::markNumber(int number)
{
    const Outcome outcome = m_session.draw(number);
    if (outcome.kind == Outcome::Kind::Refused) {
        m_platform.beep();
        return setStatus(outcome.message);
    }
    if (!outcome.taken()) {
        m_platform.showMessage(this, text(Text::JournalTitle),
                               drawNotSavedText(outcome.message, number, outcome.trouble));
        return setStatus(drawNotSavedStatus(number));
    }
    // Empty unless a prize now waits to be confirmed.
    const QString prompt = m_presenter.confirmPrompt();
    // Comes before the refresh, so the presenter already knows that the prize is shown when it is
    // asked for the picture and the controls.
    if (!prompt.isEmpty())
        m_presenter.prizeShown();
    refresh();
    // After the refresh, because the notice may open a message box, and the board behind it should
    // already show the number.
    setStatus(withUnjournaledNotice(
        outcome, prompt.isEmpty() ? drawnStatus(number) : drawnStatus(number) + QLatin1Char(' ') + prompt));
    if (m_presenter.voiceState() == VoiceState::Ready && m_voiceButton->isChecked())
        m_voice.say(m_presenter.callOfLastDraw(m_meaningOption->isChecked()));
}

void Tabellone::setConfirmLockout(std::chrono::milliseconds lockout)
{
    m_presenter.setConfirmLockout(lockout);
}

// Reached from the button, the panel on the board and the key. A failure to save opens a message;
// another refusal goes to the status alone. Cards held back while the prize waited join at a later
// tick of the growth timer.
void Tabellone::confirmPrize()
{
    const Outcome outcome = m_session.confirm();
    if (outcome.kind == Outcome::Kind::NotSaved) {
        m_platform.showMessage(this, text(Text::JournalTitle),
                               confirmNotSavedText(outcome.message, outcome.trouble));
        return setStatus(text(Text::ConfirmNotSavedStatus));
    }
    if (!outcome.taken())
        return setStatus(outcome.message);
    refresh();
    setStatus(withUnjournaledNotice(outcome, m_presenter.prizeConfirmedStatus()));
}

// Follows the steps of confirmPrize, with the prize set aside instead: nothing is refreshed unless
// the session took the change.
void Tabellone::setAsidePrize()
{
    const Outcome outcome = m_session.setAside();
    if (outcome.kind == Outcome::Kind::NotSaved) {
        m_platform.showMessage(this, text(Text::JournalTitle), setAsideNotSavedText(outcome.message));
        return setStatus(text(Text::SetAsideNotSavedStatus));
    }
    if (!outcome.taken())
        return setStatus(outcome.message);
    refresh();
    setStatus(withUnjournaledNotice(outcome, m_presenter.setAsideStatus()));
}

// The button is disabled when there is nothing to repeat, but the key comes here regardless, so
// both conditions are tested again.
void Tabellone::repeatLast()
{
    if (m_session.game().draws().empty()) {
        m_platform.beep();
        return setStatus(text(Text::NothingToRepeat));
    }
    if (!m_presenter.controls(m_voiceButton->isChecked()).repeat) {
        m_platform.beep();
        return setStatus(text(Text::RepeatSilent));
    }
    // The meaning is added or left out as the menu stands now, not as it stood when the number was
    // first called.
    m_voice.say(m_presenter.callOfLastDraw(m_meaningOption->isChecked()));
}

void Tabellone::undoLast()
{
    const game::Game &game = m_session.game();
    // With no draw there is nothing to ask about; undo is called for the message of its refusal.
    if (game.draws().empty())
        return setStatus(m_session.undo().message);
    // Kept before undo, after which the last draw is another number or there is none at all.
    const int last = game.draws().back();
    if (!m_platform.askYesNo(this, text(Text::UndoButton), undoQuestion(last)))
        return;
    const Outcome outcome = m_session.undo();
    if (outcome.kind == Outcome::Kind::NotSaved) {
        m_platform.showMessage(this, text(Text::JournalTitle), undoNotSavedText(outcome.message));
        return setStatus(text(Text::UndoNotSavedStatus));
    }
    refresh();
    setStatus(outcome.taken() ? withUnjournaledNotice(outcome, undoneStatus(last)) : outcome.message);
}

// Looks up a card by its serial. Typing "12a" fails as a number and goes straight to the message
// that quotes it; typing 57 when that card does not play also searches the other runs, to tell the
// host where it belongs.
void Tabellone::checkCard()
{
    const QString typed
        = m_platform.inputBox(this, text(Text::CheckPrompt), text(Text::CheckButton)).trimmed();
    // A cancelled box and an empty one end alike, without a message.
    if (typed.isEmpty())
        return;
    bool ok = false;
    const int serial = typed.toInt(&ok);
    const std::optional<game::CardCheck> check = ok ? m_session.game().check(serial) : std::nullopt;
    if (!check)
        return tellCardNotInPlay(typed, ok ? std::optional<int>(serial) : std::nullopt);
    // Made at the first check: most games need none, and the board starts
    // without it.
    if (!m_cardCheck)
        m_cardCheck = new CardCheckWindow(this);
    m_cardCheck->showCheck(*check, m_session.game().awarded());
}

// The files in play are handed to the search along with the serial. run can be set only when
// serial is, so taking its value below is sound.
void Tabellone::tellCardNotInPlay(const QString &typed, std::optional<int> serial)
{
    const int inPlay = static_cast<int>(m_session.cards().cards.size());
    const std::optional<RunHolding> run
        = serial ? runHoldingCard(m_folders.registers, *serial, m_session.cards().files) : std::nullopt;
    m_platform.showMessage(this, text(Text::CheckButton),
                           run ? cardInOtherRunText(*serial, *run, inPlay)
                               : cardNotInPlayText(typed, inPlay));
}

// Changes to registers the host picks. The questions and the reading come before anything is
// changed, so cancelling, picking too many or picking none that can be used leaves the present
// game going.
void Tabellone::chooseRegister()
{
    const QStringList files = m_platform.openFileNames(this, text(Text::ChooseRegisterTitle),
                                                       m_folders.registers, text(Text::RegisterFilter));
    if (files.isEmpty())
        return;
    if (files.size() > kMaxRegisters) {
        m_platform.showMessage(this, text(Text::RegisterTitle),
                               tooManyRegistersText(kMaxRegisters, static_cast<int>(files.size())));
        return;
    }
    const bool underWay = gameUnderWay();
    if (underWay
        && !m_platform.askYesNo(this, text(Text::OpenRegisterTitle), text(Text::OtherRegisterQuestion)))
        return;
    const LoadedCards loaded = loadRegisters(files);
    // No file could be used. Some bad lines beside good ones do not stop here; they are reported
    // and the game starts.
    if (loaded.set.files.isEmpty()) {
        m_platform.showMessage(this, text(Text::RegisterTitle),
                               unusableRegisterText(problemList(loaded.problems)));
        return;
    }
    reportRegisterProblems(loaded);
    m_registerChosen = true;
    // startGame writes its own status over the one about the problems, so that one is saved here
    // and put back, unless the game left could not be closed, which has to stay on the line.
    const QString problems = m_presenter.status();
    if (startGame(loaded.set, underWay) && !loaded.problems.isEmpty())
        setStatus(problems);
}

// Plays the same cards again if the host chose them or they came with a resumed game; otherwise it
// looks for the latest registers afresh, which may have been printed since.
void Tabellone::newGame()
{
    const bool underWay = gameUnderWay();
    if (underWay && !m_platform.askYesNo(this, text(Text::NewGameButton), text(Text::NewGameQuestion)))
        return;
    if (m_registerChosen)
        startGame(m_session.cards(), underWay);
    else
        loadLatestRegister(underWay);
}

// Switching off also cuts short what is being said. The refresh is needed because the repeat
// button depends on this tick.
void Tabellone::setVoiceOn(bool on)
{
    if (!on)
        m_voice.stop();
    refresh();
}

void Tabellone::toggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

// The presenter turns the key into an action, with its own state for typed digits and the lockout,
// and this method carries it out. Held keys are marked as repeats, so that the presenter can treat
// them differently.
void Tabellone::keyPressEvent(QKeyEvent *event)
{
    const KeyAction action = m_presenter.keyPressed(event->key(), event->isAutoRepeat());
    switch (action.kind) {
    // Passed to the base class, so that Qt can offer the key to others; Nothing, by contrast, ends
    // here.
    case KeyAction::Kind::Ignored: return QWidget::keyPressEvent(event);
    case KeyAction::Kind::Nothing: return;
    case KeyAction::Kind::Typing: return refresh();
    case KeyAction::Kind::Draw: return drawNumber();
    // Refreshed before the number is marked because markNumber refreshes only after a draw that
    // was taken; a refused one would leave the typed digits on the board.
    case KeyAction::Kind::Mark: refresh(); return markNumber(action.number);
    case KeyAction::Kind::Refuse:
        m_platform.beep();
        setStatus(action.status);
        return refresh();
    case KeyAction::Kind::Confirm: return confirmPrize();
    case KeyAction::Kind::SetAside: return setAsidePrize();
    case KeyAction::Kind::Repeat: return repeatLast();
    // A beep and nothing more: the prize stays as it is until the key is pressed again.
    case KeyAction::Kind::Locked: return m_platform.beep();
    case KeyAction::Kind::ToggleFullScreen: return toggleFullScreen();
    case KeyAction::Kind::LeaveFullScreen:
        if (isFullScreen())
            showNormal();
        return;
    }
}

// Called when a game starts or resumes. It watches the game's own registers for added cards and
// notes which files are already in the folder, so that only those that appear later are looked at
// as new runs.
void Tabellone::watchRegisters()
{
    m_growing = m_session.cards().files;
    m_knownRegisters.clear();
    for (const QFileInfo &file :
         QDir(m_folders.registers).entryInfoList({QStringLiteral("*.csv")}, QDir::Files))
        m_knownRegisters.append(file.absoluteFilePath());
    // No register can grow and no sheet window can print another run, so there is nothing for the
    // timer to do.
    if (m_growing.isEmpty() && m_session.cards().sheetWindow.isEmpty()) {
        m_growthTimer->stop();
        return;
    }
    m_growthTimer->start();
    // A register may have grown while the board was closed.
    takeInNewCards();
}

// Runs at each tick and once from watchRegisters. It adds new runs of the same sheet window to the
// watched files, reads what has been appended to each and lets the session join the cards, then
// drops the files that need no more watching.
void Tabellone::takeInNewCards()
{
    // Cards join between draws: a prize waiting is confirmed first.
    if (!m_session.game().pendingWinners().empty())
        return;
    // Another run printed from the game's sheet window joins it: the runs
    // of one window have serials of their own.
    if (const QString window = m_session.cards().sheetWindow; !window.isEmpty()) {
        const NewRuns runs = newRunsOfWindow(m_folders.registers, window, m_knownRegisters);
        // Files that turned out to belong elsewhere are noted too, so they are not opened again at
        // the next tick.
        m_knownRegisters += runs.looked;
        m_growing += runs.ofWindow;
    }
    // Collects the files to watch further; the list being walked is replaced only after the loop.
    QStringList still;
    for (const QString &file : std::as_const(m_growing)) {
        // Asked for again with each file, since addCards for the file before may have changed the
        // set.
        const CardSet &set = m_session.cards();
        const qsizetype at = set.files.indexOf(file);
        // A run new to the game has nothing played yet.
        const game::RegisterExtent played = at >= 0 && std::size_t(at) < set.extents.size()
            ? set.extents[std::size_t(at)]
            : game::RegisterExtent{};
        // Asked before reading: a run that ends meanwhile has written all
        // it will before its lock goes, so nothing is missed.
        bool writing = false;
        try {
            writing = game::beingWritten(std::filesystem::path(file.toStdU16String()));
        } catch (const game::FileError &) {}
        // By default a file stays watched while it is still being written; the cases below change
        // that. If the lock could not be asked about, writing stays false.
        bool keep = writing;
        // A size compare spares reading a file that has not grown: with 4096 bytes played, a file
        // of 4096 is skipped and one of 5000 is read. A run new to the game has 0 bytes played, so
        // it is read from the start.
        if (QFileInfo(file).size() > qint64(played.bytes)) {
            const std::optional<Growth> growth = registerGrowth(file, played, set.cards);
            if (growth && !growth->problems.isEmpty()) {
                setStatus(problemList(growth->problems));
                // Told once: a register that changed or cannot be read is
                // not looked at again in this game.
                if (growth->cards.empty())
                    keep = false;
            }
            // Problems and good cards can come together; the good ones still join.
            if (growth && !growth->cards.empty()) {
                const int added = static_cast<int>(growth->cards.size());
                const Outcome outcome = m_session.addCards(file, growth->extent, growth->cards);
                if (outcome.kind == Outcome::Kind::Refused) {
                    m_platform.showMessage(this, text(Text::RegisterTitle),
                                           cardsNotJoinedText(outcome.message));
                    // A refusal by the session would only repeat at the next tick, so the file is
                    // dropped even if it is still being written.
                    keep = false;
                } else if (!outcome.taken()) {
                    // The journal could not take them (a failing disk): tried again.
                    setStatus(outcome.message);
                    keep = true;
                } else {
                    // keep is left as it was: a run still being written stays watched for its next
                    // cards, and a finished one leaves the list.
                    setStatus(withUnjournaledNotice(
                        outcome,
                        cardsJoinedStatus(QFileInfo(file).fileName(), added,
                                          static_cast<int>(m_session.cards().cards.size()))));
                    refresh();
                }
            }
        }
        if (keep)
            still.append(file);
    }
    m_growing = still;
    // With a sheet window the timer runs on even when the list is empty, because that window may
    // print another run.
    if (m_growing.isEmpty() && m_session.cards().sheetWindow.isEmpty())
        m_growthTimer->stop();
}

QString Tabellone::statusText() const
{
    return m_presenter.status();
}

// The presenter keeps the text as well, since statusText and chooseRegister read it back from
// there; setting the label alone would let the two drift apart.
void Tabellone::setStatus(const QString &text)
{
    m_presenter.setStatus(text);
    m_statusLine->setText(text);
}

// Redraws the board, panel, record and buttons from the presenter's present state. Nothing here
// follows the game by itself, so whatever changes the game, the typed digits or the voice must
// call it. The status line is not touched; setStatus does that.
void Tabellone::refresh()
{
    BoardPicture picture = m_presenter.picture();
    // The title is made from the picture before the next line moves it away.
    setWindowTitle(m_presenter.windowTitle(picture));
    m_board->setPicture(std::move(picture));
    m_announcement->setAnnouncement(m_presenter.announcement());
    m_record->setEntries(m_presenter.recordEntries());
    const BoardControls controls = m_presenter.controls(m_voiceButton->isChecked());
    m_draw->setEnabled(controls.draw);
    m_undo->setEnabled(controls.undo);
    m_confirm->setEnabled(controls.confirm);
    m_repeat->setEnabled(controls.repeat);
    const bool ended = m_session.game().finished();
    m_summary->setEnabled(ended);
    // An undo can take a finished game back into play; clearing the flag lets the summary be
    // offered again at the new end.
    if (!ended) {
        m_summaryOffered = false;
    } else if (!m_summaryOffered && m_begun) {
        // Once, as the game ends: after the painting of its last state.
        m_summaryOffered = true;
        QTimer::singleShot(0, this, [this] {
            // Tested again because the last draw may have been undone, or a new game begun, before
            // this call came round.
            if (m_session.game().finished())
                showSummary();
        });
    }
    m_voiceButton->setText(controls.voice);
    m_voiceButton->setEnabled(controls.voiceEnabled);
    if (m_phones)
        m_phones->gameChanged();
}

} // namespace tombola::board
