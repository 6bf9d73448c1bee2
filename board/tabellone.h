// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/options.h"
#include "board/presenter.h"
#include "board/session.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QAction;
class QTimer;

namespace tombola {
class Platform;
}

namespace tombola::board {

class AnnouncementPanel;
class BoardView;
class RecordStrip;
class CardCheckWindow;
class DrawSource;
class Phones;
class Voice;

// Where the board finds the registers of the print runs and keeps the
// journals of its games.
struct BoardFolders
{
    QString registers;
    QString journals;
};

// The board window (tabellone): the host draws or marks the numbers, the
// board calls them, lights them and finds the winners among the printed
// cards, and keeps the game in its journal. What it shows and says comes
// from its presenter; the window owns the controls and asks the questions.
class Tabellone : public QWidget
{
    Q_OBJECT
public:
    Tabellone(Platform &platform, Voice &voice, DrawSource &source, BoardFolders folders,
              QWidget *parent = nullptr);
    ~Tabellone() override;

    // Runs once, just after the window is first shown: the voice gets
    // ready, an unfinished game is offered, the latest register is read.
    void begin();

    // The host's commands, as the buttons and keys give them.
    void drawNumber();
    void markNumber(int number);
    void undoLast();
    void confirmPrize();
    // No one claims the prize waiting: it stays in play, the draw stands.
    void setAsidePrize();
    // The last number called again, for whoever missed it.
    void repeatLast();
    void checkCard();
    void chooseRegister();
    void newGame();
    void setVoiceOn(bool on);
    // The "Opzioni" window: the house rule and the prize money.
    void openOptions();
    // The game's summary, to read, print or save as PDF; offered by itself
    // once when the game ends.
    void showSummary();
    void toggleFullScreen();
    // How long after a winning draw the key C does nothing (about a second).
    void setConfirmLockout(std::chrono::milliseconds lockout);

    // The cards a register in play gained since it was read (its print run
    // went on) join the game; the board looks every second while a run of
    // the game is still printing.
    void takeInNewCards();

    const GameSession &session() const { return m_presenter.session(); }
    QString statusText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The board's own questions and messages follow its size.
    void resizeEvent(QResizeEvent *event) override;

private:
    // A new game; leavesGameUnderWay when it replaces one the host leaves.
    // False when the game left could not be closed (the status says so).
    bool startGame(CardSet cards, bool leavesGameUnderWay = false);
    void loadLatestRegister(bool leavesGameUnderWay = false);
    // The runs to play instead of the latest window's, where others of the
    // evening clash with them: the host chooses.
    QStringList chooseEveningRuns(const QStringList &latest);
    bool gameUnderWay() const;
    void reportRegisterProblems(const LoadedCards &loaded);
    // "Controlla cartella" for a card not in play: the run that holds it,
    // when one of the folder does.
    void tellCardNotInPlay(const QString &typed, std::optional<int> serial);
    bool tryResume();
    // The game the host chooses among several unfinished ones; null for
    // a new game.
    const Unfinished *chooseUnfinished(const std::vector<Unfinished> &games);
    void commit(const Outcome &outcome, const QString &done);
    // The status after an event, with the notice, and the message, that
    // the game's journal cannot be written the first time it is so, and
    // the notice that it is saved again when it is.
    QString withUnjournaledNotice(const Outcome &outcome, const QString &status);
    void setStatus(const QString &text);
    void refresh();
    // After a game starts or resumes: its registers are watched for cards
    // to come.
    void watchRegisters();
    game::GameOptions chosenOptions() const;
    void optionsChanged();
    void optionsChosen(const BoardOptions &options);
    // The money of the next game, played with these cards.
    void moneyForNextGame(int cardsInPlay);

    Platform &m_platform;
    Voice &m_voice;
    DrawSource &m_source;
    BoardFolders m_folders;
    BoardPresenter m_presenter;
    GameSession &m_session;
    bool m_begun = false;
    // A register chosen by hand stays for the next game; otherwise each new
    // game looks for the latest print run again.
    bool m_registerChosen = false;
    // The host has been told that this game's journal cannot be written,
    // and not yet that it is saved again.
    bool m_toldUnjournaled = false;

    BoardView *m_board = nullptr;
    AnnouncementPanel *m_announcement = nullptr;
    RecordStrip *m_record = nullptr;
    QLabel *m_statusLine = nullptr;
    QPushButton *m_draw = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_repeat = nullptr;
    QPushButton *m_summary = nullptr;
    // The summary was offered at this game's end.
    bool m_summaryOffered = false;
    QPushButton *m_check = nullptr;
    QPushButton *m_register = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_voiceButton = nullptr;
    QPushButton *m_options = nullptr;
    QPushButton *m_fullScreen = nullptr;
    QAction *m_blocksOption = nullptr;
    QAction *m_tombolinoOption = nullptr;
    QAction *m_meaningOption = nullptr;
    QAction *m_moneyOption = nullptr;
    // The options of the "Opzioni" window, kept in their file for the next
    // games.
    QString m_optionsFile;
    BoardOptions m_boardOptions;
    CardCheckWindow *m_cardCheck = nullptr;
    // The registers of the game that may still gain cards, and the timer
    // that looks at them.
    QStringList m_growing;
    // The registers of the folder known when the game began or looked at
    // since: a new one of the game's sheet window joins it.
    QStringList m_knownRegisters;
    QTimer *m_growthTimer = nullptr;
    std::unique_ptr<Phones> m_phones;
};

} // namespace tombola::board
