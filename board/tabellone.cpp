#include "board/tabellone.h"

#include "board/boardview.h"
#include "board/cardcheck.h"
#include "board/drawsource.h"
#include "board/texts.h"
#include "board/voice.h"
#include "game/smorfia.h"
#include "platform/platform.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tombola::board {

namespace {

constexpr int kPreviousShown = 5;
// A message lists this many problems; the rest are counted.
constexpr int kProblemsListed = 12;
// The game's journal names at most this many registers.
constexpr int kMaxRegisters = 100;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString listed(const QStringList &problems)
{
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < kProblemsListed; ++i)
        lines.append(QStringLiteral("• ") + problems[i]);
    if (problems.size() > kProblemsListed)
        lines.append(QStringLiteral("• e altri %1 problemi").arg(problems.size() - kProblemsListed));
    return lines.join(QLatin1Char('\n'));
}

// The prize played after this one, for the confirmation question.
std::optional<game::Prize> prizeAfter(game::Prize prize, const game::GameOptions &options)
{
    switch (prize) {
    case game::Prize::Ambo: return game::Prize::Terno;
    case game::Prize::Terno: return game::Prize::Quaterna;
    case game::Prize::Quaterna: return game::Prize::Cinquina;
    case game::Prize::Cinquina: return game::Prize::Tombola;
    case game::Prize::Tombola:
        if (options.tombolino)
            return game::Prize::Tombolino;
        break;
    case game::Prize::Tombolino: break;
    }
    return std::nullopt;
}

QPushButton *addButton(QHBoxLayout &row, QWidget *owner, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(QLatin1String(name));
    // The keys belong to the board: Space and Enter draw, digits mark.
    button->setFocusPolicy(Qt::NoFocus);
    row.addWidget(button);
    return button;
}

} // namespace

Tabellone::Tabellone(Platform &platform, Voice &voice, DrawSource &source, BoardFolders folders,
                     QWidget *parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_voice(voice)
    , m_source(source)
    , m_folders(std::move(folders))
    , m_session(m_folders.journals)
{
    setObjectName(QStringLiteral("Tabellone"));
    resize(1280, 760);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 4);
    m_draw = addButton(*buttons, this, "cmdEstrai", QStringLiteral("Estrai"));
    m_undo = addButton(*buttons, this, "cmdAnnulla", QStringLiteral("Annulla l'ultimo"));
    m_confirm = addButton(*buttons, this, "cmdConferma", QStringLiteral("Conferma premio"));
    m_check = addButton(*buttons, this, "cmdControlla", QStringLiteral("Controlla cartella"));
    m_register = addButton(*buttons, this, "cmdRegistro", QStringLiteral("Apri registro…"));
    m_new = addButton(*buttons, this, "cmdNuova", QStringLiteral("Nuova partita"));
    buttons->addStretch(1);
    m_voiceButton = addButton(*buttons, this, "cmdVoce", QStringLiteral("Voce"));
    m_voiceButton->setCheckable(true);
    m_voiceButton->setChecked(true);
    m_options = addButton(*buttons, this, "cmdOpzioni", QStringLiteral("Opzioni"));
    m_fullScreen = addButton(*buttons, this, "cmdSchermoIntero", QStringLiteral("Schermo intero"));

    auto *options = new QMenu(m_options);
    m_blocksOption = options->addAction(QStringLiteral("Giocano anche i blocchi del tabellone"));
    m_blocksOption->setCheckable(true);
    m_blocksOption->setChecked(game::GameOptions{}.boardBlocks);
    m_tombolinoOption = options->addAction(QStringLiteral("Si gioca anche il tombolino"));
    m_tombolinoOption->setCheckable(true);
    m_tombolinoOption->setChecked(game::GameOptions{}.tombolino);
    options->addSeparator();
    m_meaningOption = options->addAction(QStringLiteral("La voce dice il significato (smorfia)"));
    m_meaningOption->setCheckable(true);
    m_meaningOption->setChecked(true);
    m_options->setMenu(options);

    m_board = new BoardView(this);
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("lblStato"));
    m_statusLine->setContentsMargins(8, 4, 8, 4);
    m_statusLine->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addLayout(buttons);
    layout->addWidget(m_board, 1);
    layout->addWidget(m_statusLine);
    m_cardCheck = new CardCheckWindow(this);

    connect(m_draw, &QPushButton::clicked, this, &Tabellone::drawNumber);
    connect(m_undo, &QPushButton::clicked, this, &Tabellone::undoLast);
    connect(m_confirm, &QPushButton::clicked, this, &Tabellone::confirmPrize);
    connect(m_check, &QPushButton::clicked, this, &Tabellone::checkCard);
    connect(m_register, &QPushButton::clicked, this, &Tabellone::chooseRegister);
    connect(m_new, &QPushButton::clicked, this, &Tabellone::newGame);
    connect(m_voiceButton, &QPushButton::toggled, this, &Tabellone::setVoiceOn);
    connect(m_fullScreen, &QPushButton::clicked, this, &Tabellone::toggleFullScreen);
    connect(m_blocksOption, &QAction::toggled, this, &Tabellone::optionsChanged);
    connect(m_tombolinoOption, &QAction::toggled, this, &Tabellone::optionsChanged);
    connect(m_board, &BoardView::numberClicked, this, &Tabellone::markNumber);
    connect(&m_voice, &Voice::ready, this, [this] {
        m_voiceState = VoiceState::Ready;
        refresh();
    });
    connect(&m_voice, &Voice::unavailable, this, [this](const QString &reason) {
        // Said once: the board goes on in silence without asking again.
        if (m_voiceState == VoiceState::Missing)
            return;
        m_voiceState = VoiceState::Missing;
        setStatus(reason);
        refresh();
    });
    m_board->setFocus();
    refresh();
}

Tabellone::~Tabellone() = default;

void Tabellone::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_begun) {
        m_begun = true;
        // After the window has been painted once: what follows may ask
        // questions, and the voice is made only once the board is up.
        QTimer::singleShot(0, this, &Tabellone::begin);
    }
}

void Tabellone::begin()
{
    m_begun = true;
    m_voice.prepare();
    if (!tryResume())
        loadLatestRegister();
    refresh();
}

bool Tabellone::tryResume()
{
    const std::optional<Unfinished> unfinished = findUnfinished(m_folders.journals);
    if (!unfinished)
        return false;
    if (!unfinished->game) {
        m_platform.showMessage(this, QString::fromLatin1(kTitle),
                               QStringLiteral("La partita interrotta non si può riprendere: %1.\n\n"
                                              "Il suo giornale resta in %2.\nSi comincia una partita nuova.")
                                   .arg(unfinished->problem, unfinished->journal));
        return false;
    }
    const QString question
        = QStringLiteral("Riprendere la partita interrotta?\n\nIniziata il %1, %2.\n%3")
              .arg(fromUtf8(unfinished->contents.start.started))
              .arg(unfinished->drawn == 1 ? QStringLiteral("1 numero estratto")
                                          : QStringLiteral("%1 numeri estratti").arg(unfinished->drawn))
              .arg(cardSetText(unfinished->cards.set, unfinished->contents.start.options.boardBlocks));
    if (!m_platform.askYesNo(this, QString::fromLatin1(kTitle), question))
        return false;
    m_session.resume(*unfinished);
    m_registerChosen = true;
    const game::GameOptions &options = m_session.game().options();
    {
        const QSignalBlocker blocks(m_blocksOption), tombolino(m_tombolinoOption);
        m_blocksOption->setChecked(options.boardBlocks);
        m_tombolinoOption->setChecked(options.tombolino);
    }
    QStringList problems;
    for (const game::ReadProblem &problem : unfinished->contents.problems)
        problems.append(QStringLiteral("riga %1: %2").arg(problem.line).arg(fromUtf8(problem.message)));
    if (!problems.isEmpty()) {
        m_platform.showMessage(
            this, QStringLiteral("Giornale della partita"),
            QStringLiteral("La fine del giornale della partita è danneggiata e non è stata "
                           "usata:\n%1\n\nLa partita riprende da ciò che vi è scritto "
                           "prima: %2 numeri estratti.")
                .arg(listed(problems))
                .arg(m_session.game().draws().size()));
    }
    // What the printer said of the cards since the game began.
    if (!unfinished->cards.problems.isEmpty())
        m_platform.showMessage(
            this, QStringLiteral("Registro delle cartelle"),
            QStringLiteral("Le cartelle della partita ripresa:\n%1").arg(listed(unfinished->cards.problems)));
    setStatus(QStringLiteral("Partita ripresa: %1.")
                  .arg(drawnCountText(static_cast<int>(m_session.game().draws().size()))));
    if (!m_session.game().pendingWinners().empty())
        QTimer::singleShot(0, this, &Tabellone::askToConfirm);
    return true;
}

void Tabellone::loadLatestRegister()
{
    const QString latest = latestRegister(m_folders.registers);
    if (latest.isEmpty()) {
        startGame({});
        setStatus(
            QStringLiteral("Nessun registro delle cartelle in %1: si gioca con i soli blocchi del tabellone.")
                .arg(m_folders.registers));
        return;
    }
    const LoadedCards loaded = loadRegisters({latest});
    reportRegisterProblems(loaded);
    startGame(loaded.set);
}

void Tabellone::reportRegisterProblems(const LoadedCards &loaded)
{
    if (loaded.problems.isEmpty())
        return;
    const QString outcome = loaded.set.files.isEmpty()
        ? (chosenOptions().boardBlocks ? QStringLiteral("Si gioca con i soli blocchi del tabellone.")
                                       : QStringLiteral("Nessuna cartella è in gioco."))
        : QStringLiteral("Si gioca con le %1 cartelle valide.").arg(loaded.set.cards.size());
    m_platform.showMessage(this, QStringLiteral("Registro delle cartelle"),
                           QStringLiteral("Nel registro delle cartelle ci sono problemi:\n%1\n\n%2")
                               .arg(listed(loaded.problems), outcome));
    setStatus(QStringLiteral("Registro con problemi: %1").arg(outcome));
}

void Tabellone::startGame(CardSet cards)
{
    m_session.start(std::move(cards), chosenOptions());
    m_typed.clear();
    setStatus(m_session.cards().files.isEmpty()
                  ? QStringLiteral("Partita nuova con i soli blocchi del tabellone.")
                  : QStringLiteral("Partita nuova: %1.")
                        .arg(cardSetText(m_session.cards(), chosenOptions().boardBlocks)));
    refresh();
}

game::GameOptions Tabellone::chosenOptions() const
{
    game::GameOptions options;
    options.boardBlocks = m_blocksOption->isChecked();
    options.tombolino = m_tombolinoOption->isChecked();
    return options;
}

void Tabellone::optionsChanged()
{
    if (!m_session.setOptions(chosenOptions())) {
        // A game under way keeps the options it began with.
        const game::GameOptions &options = m_session.game().options();
        const QSignalBlocker blocks(m_blocksOption), tombolino(m_tombolinoOption);
        m_blocksOption->setChecked(options.boardBlocks);
        m_tombolinoOption->setChecked(options.tombolino);
        setStatus(
            QStringLiteral("Le opzioni si cambiano prima della prima estrazione o con «Nuova partita»."));
        return;
    }
    refresh();
}

void Tabellone::drawNumber()
{
    const game::Game &game = m_session.game();
    if (!game.pendingWinners().empty())
        return askToConfirm();
    if (game.finished())
        return setStatus(refusalText(game::DrawRefusal::GameOver, 0));
    const int number = drawUndrawn(m_source, [&game](int n) { return game.isDrawn(n); });
    markNumber(number);
}

void Tabellone::markNumber(int number)
{
    const Outcome outcome = m_session.draw(number);
    if (!outcome.done() && outcome.kind != Outcome::Kind::NotSaved) {
        m_platform.beep();
        return setStatus(outcome.message);
    }
    if (!outcome.done()) {
        m_platform.showMessage(this, QStringLiteral("Giornale della partita"),
                               outcome.message
                                   + QStringLiteral("\n\nPer questo %1 non è stato estratto: "
                                                    "liberate spazio sul disco e riprovate.")
                                         .arg(numberWithArticle(number)));
        return setStatus(
            capitalized(numberWithArticle(number))
            + QStringLiteral(" non è stato estratto: il giornale della partita non si può scrivere."));
    }
    const game::Game &game = m_session.game();
    setStatus(QStringLiteral("Estratto %1.").arg(numberWithArticle(number)));
    refresh();
    if (m_voiceState == VoiceState::Ready && m_voiceButton->isChecked()) {
        QString call = callText(number, m_meaningOption->isChecked());
        if (const auto prize = game.currentPrize(); prize && !game.pendingWinners().empty())
            call += QLatin1Char(' ') + prizeHeadline(*prize);
        m_voice.say(call);
    }
    if (!game.pendingWinners().empty())
        askToConfirm();
}

void Tabellone::askToConfirm()
{
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> prize = game.currentPrize();
    if (game.pendingWinners().empty() || !prize)
        return;
    const std::optional<game::Prize> next = prizeAfter(*prize, game.options());
    const QString question = winnersText(*prize, game.pendingWinners()) + QStringLiteral("\n\n")
        + (next ? QStringLiteral("Confermare %1 e giocare per %2?")
                      .arg(prizeWithArticle(*prize), prizeWithArticle(*next))
                : QStringLiteral("Confermare %1? La partita finisce.").arg(prizeWithArticle(*prize)));
    if (m_platform.askYesNo(this, prizeHeadline(*prize), question))
        confirmPrize();
    else
        setStatus(QStringLiteral(
                      "%1 da confermare: «Conferma premio» quando è tutto a posto, o «Annulla l'ultimo».")
                      .arg(capitalized(prizeWithArticle(*prize))));
}

void Tabellone::confirmPrize()
{
    const Outcome outcome = m_session.confirm();
    if (outcome.kind == Outcome::Kind::NotSaved) {
        m_platform.showMessage(this, QStringLiteral("Giornale della partita"),
                               outcome.message
                                   + QStringLiteral("\n\nIl premio non è confermato: liberate spazio "
                                                    "sul disco e riprovate."));
        return setStatus(
            QStringLiteral("Premio non confermato: il giornale della partita non si può scrivere."));
    }
    if (!outcome.done())
        return setStatus(outcome.message);
    const game::Game &game = m_session.game();
    const std::optional<game::Prize> now = game.currentPrize();
    setStatus(game.finished() || !now ? QStringLiteral("Premio confermato: la partita è finita.")
                                      : QStringLiteral("Premio confermato. %1.").arg(playingForText(*now)));
    refresh();
}

void Tabellone::undoLast()
{
    const game::Game &game = m_session.game();
    if (game.draws().empty())
        return setStatus(QStringLiteral("Non c'è nessun numero da annullare."));
    const int last = game.draws().back();
    if (!m_platform.askYesNo(this, QStringLiteral("Annulla l'ultimo"),
                             QStringLiteral("Annullare l'estrazione %1?").arg(ofNumber(last))))
        return;
    const Outcome outcome = m_session.undo();
    if (outcome.kind == Outcome::Kind::NotSaved) {
        m_platform.showMessage(this, QStringLiteral("Giornale della partita"),
                               outcome.message + QStringLiteral("\n\nL'estrazione non è stata annullata."));
        return setStatus(
            QStringLiteral("Estrazione non annullata: il giornale della partita non si può scrivere."));
    }
    setStatus(outcome.done() ? QStringLiteral("Annullata l'estrazione %1.").arg(ofNumber(last))
                             : outcome.message);
    refresh();
}

void Tabellone::checkCard()
{
    const QString typed = m_platform.inputBox(this, QStringLiteral("Numero della cartella da controllare:"),
                                              QStringLiteral("Controlla cartella"));
    if (typed.trimmed().isEmpty())
        return;
    bool ok = false;
    const int serial = typed.trimmed().toInt(&ok);
    const std::optional<game::CardCheck> check = ok ? m_session.game().check(serial) : std::nullopt;
    if (!check) {
        const QString range = m_session.cards().cards.empty()
            ? QStringLiteral("nessuna cartella è in gioco")
            : QStringLiteral("le cartelle in gioco sono %1").arg(m_session.cards().cards.size());
        m_platform.showMessage(
            this, QStringLiteral("Controlla cartella"),
            QStringLiteral("La cartella «%1» non è nel registro: %2.").arg(typed.trimmed(), range));
        return;
    }
    m_cardCheck->showCheck(*check, m_session.game().awarded());
}

void Tabellone::chooseRegister()
{
    const QStringList files = m_platform.openFileNames(
        this, QStringLiteral("Scegli il registro delle cartelle"), m_folders.registers,
        QStringLiteral("Registri delle cartelle (*.csv);;Tutti i file (*)"));
    if (files.isEmpty())
        return;
    if (files.size() > kMaxRegisters) {
        m_platform.showMessage(
            this, QStringLiteral("Registro delle cartelle"),
            QStringLiteral("Si possono giocare insieme al più %1 registri: ne sono stati scelti %2.")
                .arg(kMaxRegisters)
                .arg(files.size()));
        return;
    }
    if (m_session.hasEvents() && !m_session.game().finished()
        && !m_platform.askYesNo(
            this, QStringLiteral("Apri registro"),
            QStringLiteral("Con un altro registro si comincia una partita nuova. Continuare?")))
        return;
    const LoadedCards loaded = loadRegisters(files);
    if (loaded.set.files.isEmpty()) {
        m_platform.showMessage(
            this, QStringLiteral("Registro delle cartelle"),
            QStringLiteral("Il registro scelto non si può usare:\n%1\n\nLa partita resta com'era.")
                .arg(listed(loaded.problems)));
        return;
    }
    reportRegisterProblems(loaded);
    m_registerChosen = true;
    const QString problems = m_status;
    startGame(loaded.set);
    if (!loaded.problems.isEmpty())
        setStatus(problems);
}

void Tabellone::newGame()
{
    if (m_session.hasEvents() && !m_session.game().finished()
        && !m_platform.askYesNo(
            this, QStringLiteral("Nuova partita"),
            QStringLiteral("Cominciare una partita nuova? I numeri estratti finora lasciano "
                           "il tabellone.")))
        return;
    if (m_registerChosen)
        startGame(m_session.cards());
    else
        loadLatestRegister();
}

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

void Tabellone::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const QChar digit(QLatin1Char(char('0' + (key - Qt::Key_0))));
        // Numbers have at most two digits: a third begins a new one.
        setTyped(m_typed.size() >= 2 ? QString(digit) : m_typed + digit);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down must not draw number after number.
        if (event->isAutoRepeat())
            return;
        if (!m_typed.isEmpty()) {
            const int number = m_typed.toInt();
            setTyped(QString());
            return markNumber(number);
        }
        return drawNumber();
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            drawNumber();
        return;
    case Qt::Key_Backspace:
        if (!m_typed.isEmpty())
            setTyped(m_typed.chopped(1));
        return;
    case Qt::Key_Escape:
        if (!m_typed.isEmpty())
            return setTyped(QString());
        if (isFullScreen())
            showNormal();
        return;
    case Qt::Key_F11: return toggleFullScreen();
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void Tabellone::setTyped(const QString &typed)
{
    m_typed = typed;
    refresh();
}

QString Tabellone::statusText() const
{
    return m_status;
}

void Tabellone::setStatus(const QString &text)
{
    m_status = text;
    m_statusLine->setText(text);
}

void Tabellone::refresh()
{
    const game::Game &game = m_session.game();
    const std::vector<int> &draws = game.draws();
    BoardPicture picture;
    for (const int number : draws)
        picture.drawn[static_cast<std::size_t>(number)] = true;
    if (!draws.empty()) {
        picture.last = draws.back();
        picture.lastMeaning = fromUtf8(game::smorfia(picture.last));
        for (auto it = draws.rbegin() + 1; it != draws.rend() && picture.previous.size() < kPreviousShown;
             ++it)
            picture.previous.push_back(*it);
    }
    const int drawn = static_cast<int>(draws.size());
    picture.drawnCount = drawnCountText(drawn);
    const std::optional<game::Prize> prize = game.currentPrize();
    picture.playingFor
        = prize && !game.finished() ? playingForText(*prize) : QStringLiteral("Partita finita");
    if (prize && !game.pendingWinners().empty()) {
        picture.winners = winnersText(*prize, game.pendingWinners());
        for (const game::Winner &winner : game.pendingWinners()) {
            if (winner.kind == game::Winner::Kind::Block)
                picture.winningBlocks[static_cast<std::size_t>(winner.id)] = true;
        }
    }
    picture.registerInfo = cardSetText(m_session.cards(), game.options().boardBlocks);
    if (!m_typed.isEmpty())
        picture.typed = QStringLiteral("Segna: %1").arg(m_typed);

    // The title carries the state of the game too, for the task bar and for
    // whoever follows the board from another window.
    QStringList title{QString::fromLatin1(kTitle), picture.drawnCount};
    if (picture.last > 0)
        title.append(QStringLiteral("Ultimo: %1").arg(picture.last));
    title.append(picture.winners.isEmpty() ? picture.playingFor : picture.winners);
    setWindowTitle(title.join(QStringLiteral(" — ")));
    m_board->setPicture(std::move(picture));

    const bool pending = !game.pendingWinners().empty();
    m_draw->setEnabled(!game.finished() || pending);
    m_undo->setEnabled(!draws.empty());
    m_confirm->setEnabled(pending);
    switch (m_voiceState) {
    case VoiceState::Preparing: m_voiceButton->setText(QStringLiteral("Voce: in preparazione")); break;
    case VoiceState::Missing: m_voiceButton->setText(QStringLiteral("Voce: non disponibile")); break;
    case VoiceState::Ready:
        m_voiceButton->setText(m_voiceButton->isChecked() ? QStringLiteral("Voce: sì")
                                                          : QStringLiteral("Voce: no"));
        break;
    }
    m_voiceButton->setEnabled(m_voiceState == VoiceState::Ready);
}

} // namespace tombola::board
