// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/registers.h"
#include "game/appendfile.h"
#include "game/game.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tombola::board {

// A number 1..90 in Italian words, as the caller says it: "uno",
// "ventuno", "trentatré", "novanta".
QString numberInWords(int number);

// What the voice says for a draw: "Trentatré." and, when asked, its smorfia
// meaning after it.
QString callText(int number, bool withMeaning);

// The number with its article, or the article joined to "di": "il 47",
// "l'8", "del 47", "dell'11" (the article elides before a vowel sound).
QString numberWithArticle(int number);
QString ofNumber(int number);

// "Ambo!", "Terno!", ... "Tombolino!".
QString prizeHeadline(game::Prize prize);
// The prize with its article: "l'ambo", "il terno", "la cinquina".
QString prizeWithArticle(game::Prize prize);
// "Si gioca per: la cinquina".
QString playingForText(game::Prize prize);
// "Estratti: 23 su 90".
QString drawnCountText(int drawn);

// One winner as the host reads it out: "Cartella 17, riga 2",
// "Tabellone, blocco 3"; the row only for a row prize.
QString winnerText(const game::Winner &winner);
// The headline and the winners: "Cinquina! Cartella 17, riga 2 — Cartella
// 203, riga 1". Past maxNamed winners the rest are counted, not named: the
// first draws of a run of thousands of cards have thousands of ambos.
QString winnersText(game::Prize prize, const std::vector<game::Winner> &winners, int maxNamed = 12);

// The prize announced on the board: "CINQUINA!".
QString announcementHeadline(game::Prize prize);
// One winner as the announcement shows it, never broken across lines:
// "Cartella 286, riga 3" with no-break spaces.
QString winnerLabel(const game::Winner &winner);
// The winners past those named: "e un'altra cartella", "e altre 5
// cartelle"; "e altri 5 vincitori" when blocks of the board are among them.
QString moreWinnersText(int rest, bool onlyCards);
// Every winner of the prize announced, one a line, for the host who asks.
QString allWinnersText(const QStringList &winners);
// The winners set aside because no one claims them: the prize is still
// played for.
QString setAsideStatus(game::Prize prize);
// A prize won, for the game's record: "Ambo: Cartella 7, riga 1, Cartella
// 9, riga 1 — il 12, 2° estratto"; past three winners the rest counted.
QString recordEntryText(const game::AwardedPrize &prize, int number);
QString setAsideNotSavedText(const QString &why);

// The prize money. An amount: "1.234,56 €".
QString amountText(std::int64_t cents);
// A prize's amount and, for several winners, each one's part: "25,00 €",
// "25,00 €: 12,50 € a testa", "25,00 €: 8,33 € a testa, 8,34 € ai primi
// 1" (the cents left over go to the first winners named).
QString prizeAmountText(std::int64_t amountCents, const std::vector<std::int64_t> &perWinner);
// "Si gioca per: la cinquina — 25,00 €".
QString playingForText(game::Prize prize, std::int64_t amountCents);

// The "Opzioni" window's labels, and why what was typed in it cannot be
// taken.
enum class OptionsLabel : std::uint8_t {
    Title, // "Opzioni"
    MenuEntry, // the board's "Opzioni" menu: "Montepremi e regole…"
    Taken, // the status once taken
    NextGame, // the status once taken while a game is under way
    HouseRules,
    RowWinsOnce,
    Money,
    Price,
    CardsSold,
    CardsSoldNote, // shown under the cards sold: "vuoto: tutte quelle in gioco"
    BlocksSold,
    Shares,
    TombolinoShare,
    TombolinoShareNote,
    CentsRule,
    Ok,
    Cancel,
};
QString optionsLabel(OptionsLabel which);
// "tutte quelle in gioco (40)", as the empty field's hint.
QString cardsInPlayHint(int cardsInPlay);
QString notAnAmountText(const QString &typed);
QString notACountText(const QString &typed, int most);
QString moreSoldThanInPlayText(int sold, int inPlay);
QString notBlocksSoldText(const QString &typed);
QString notAShareText(game::Prize prize, const QString &typed);
// The summary could not be printed, or saved as PDF, and why.
QString summaryFailedText(bool toPdfFile, const QString &why);
// The page number at the foot of a summary of several pages.
QString summaryPageText(int page, int pages);
// The options could not be kept for the next game; they hold for this one.
QString optionsNotKeptStatus(const QString &file);

// "Il 47 è già estratto." and the like, for the status line.
QString refusalText(game::DrawRefusal refusal, int number);

// A print run of the evening in the list to choose from: "Stampa del
// 2026-12-18 21:05:33 — 24 cartelle: 25-48".
QString eveningRunEntry(const QString &runStart, int cards, int lowest, int highest);
// Two runs chosen together that share serials.
QString runsClashText(const QString &firstStart, const QString &secondStart);

// The board window's fixed texts: its title, buttons, options and the
// titles of its questions and messages.
enum class Text : std::uint8_t {
    Title, // "Tabellone della tombola"
    ResumeChoiceTitle, // the list of unfinished games to choose from
    ResumeChoiceQuestion,
    ResumeChoiceButton,
    RunChoiceTitle, // the list of the evening's print runs to choose from
    RunChoiceQuestion,
    RunChoiceButton,
    NoRunChosen,
    DrawButton,
    UndoButton,
    ConfirmButton,
    CheckButton,
    RegisterButton,
    NewGameButton,
    VoiceButton,
    OptionsButton,
    FullScreenButton,
    BlocksOption,
    TombolinoOption,
    MeaningOption,
    VoicePreparing,
    VoiceMissing,
    VoiceOn,
    VoiceOff,
    GameOver, // "Partita finita", where the prize played stands
    ReadyForFirstDraw, // "Pronti per la prima estrazione", where the last number stands
    JournalTitle,
    RegisterTitle,
    OpenRegisterTitle,
    ChooseRegisterTitle,
    RegisterFilter,
    CheckPrompt,
    OnlyBlocksStatus,
    NoCardsInPlay,
    NewGameOnlyBlocks,
    OptionsFixed,
    ConfirmNotSavedStatus,
    GameFinishedConfirmed,
    UndoNotSavedStatus,
    OtherRegisterQuestion,
    NewGameQuestion,
    NothingToUndo,
    NothingToConfirm,
    SetAsideButton, // "Nessuno la reclama"
    RepeatButton, // "Ripeti": the last number called again
    SummaryButton, // "Riepilogo": the game's summary, once it has ended
    SummaryTitle, // "Riepilogo della partita"
    PrintSummaryButton, // "Stampa…"
    SaveSummaryButton, // "Salva in PDF…"
    CloseButton, // "Chiudi"
    SummaryPrinted, // sent to the printer
    SummarySaved, // saved as a PDF file
    NothingToRepeat,
    RepeatSilent,
    SetAsideNotSavedStatus,
    JournalDamagedFromStart,
    CardsChanged,
    VoiceNoEngine,
    VoiceNoService,
    VoiceNoItalian,
    VoiceStopped,
};
QString text(Text which);

// A list of problems for a message, a bullet a line; past a dozen the rest
// are counted.
QString problemList(const QStringList &problems);
// "riga 3: …", a damaged line of a journal.
QString journalLineProblem(int line, const QString &message);

// At start: the interrupted game that cannot be resumed, the question that
// offers one that can, the damaged end of its journal, the status after.
QString cannotResumeText(const QString &problem, const QString &journal);
QString resumeQuestion(const QString &started, int drawn, const QString &cards);
QString damagedJournalTailText(const QString &problems, int drawn);
QString resumedStatus(int drawn);

// The registers: none in the folder, the problems of the ones read, how
// many of them may play together, one that cannot play at all.
QString noRegisterStatus(const QString &folder);
QString validCardsText(int cards); // "Si gioca con le 192 cartelle valide."
QString registerProblemsText(const QString &problems, const QString &outcome);
QString registerProblemsStatus(const QString &outcome);
QString tooManyRegistersText(int most, int chosen);
QString unusableRegisterText(const QString &problems);
QString newGameStatus(const QString &cards);

// The game the host left could not be closed: its journal stays the
// newest, and the next start offers it again.
QString leftGameNotClosedStatus(const QString &why);

// A draw: done, or not made because the journal could not be written.
QString drawnStatus(int number);
QString drawNotSavedText(const QString &why, int number, game::FileTrouble trouble);
QString drawNotSavedStatus(int number);

// A prize: how it is confirmed (next is the prize played after it), the
// confirmation not saved or made.
QString confirmPrompt(game::Prize prize, std::optional<game::Prize> next);
QString confirmNotSavedText(const QString &why, game::FileTrouble trouble);
QString prizeConfirmedStatus(game::Prize next);

// Undoing the last draw.
QString undoQuestion(int number);
QString undoneStatus(int number);
QString undoNotSavedText(const QString &why);

// The game goes on while its journal cannot be written (a full disk, a
// folder that takes no writing): told once, in a message and in the status
// line, with the advice that fits the cause.
QString unjournaledText(const QString &why, game::FileTrouble trouble);
QString unjournaledStatus(const QString &done, game::FileTrouble trouble);
// The events taken without a journal are written at last.
QString savedAgainStatus(const QString &done);

// "La cartella «8» non è nel registro: le cartelle in gioco sono 2."
QString cardNotInPlayText(const QString &typed, int cardsInPlay);
// A line of the list of unfinished games: one that can be resumed, one
// that cannot, and why.
QString unfinishedEntry(const QString &started, int drawn, const QString &cards);
QString unresumableEntry(const QString &journal, const QString &problem);
// The card is not in play but a print run of the folder holds it: "La
// cartella 5 non è in gioco: è nella stampa del 2026-12-18 21:05:33
// (registro-….csv, 24 cartelle: 1-24), che questa partita non gioca. ..."
QString cardInOtherRunText(int serial, const RunHolding &run, int cardsInPlay);

// A typed text that is no number of the board: "Il numero 123 non è sul
// tabellone: i numeri vanno da 1 a 90.", with the text as it was typed.
QString typedRefusalText(const QString &typed);

// The digits typed so far, and the last number in the window's title.
QString typedText(const QString &typed);
QString lastInTitle(int number);

// The cards in play: "Registro: stampa del 2026-12-18 21:05:33 — 78 cartelle
// e i blocchi del tabellone", or that only the board's blocks play.
QString cardSetText(const CardSet &set, bool boardBlocks);
// A problem of one register file: "run.csv, riga 4: …", "run.csv: …".
QString registerProblem(const QString &file, int line, const QString &message);
// A register that no longer starts with what the game read of it.
QString registerChangedProblem(const QString &file);
// A register whose print run is still going on: the cards sent so far play,
// the others join as they are printed.
QString stillPrintingProblem(const QString &file, int cards);
// A card of a run that went on whose serial is in play with other numbers.
QString lateCardClashProblem(const QString &file, int serial);
// Cards of a run still printing joined the game: "Entrano in gioco 6
// cartelle della stampa in corso (registro.csv): ora sono 54".
QString cardsJoinedStatus(const QString &file, int added, int inPlay);
// Cards of a run that went on could not join: the game stays as it is.
QString cardsNotJoinedText(const QString &why);
// The pages of a run cut off while sent: their cards play, perhaps unprinted.
QString unconfirmedCardsProblem(const QString &file, int first, int last);
// What the printer said of a run's pages: cards it did not confirm (they
// play, perhaps unprinted), a page it canceled before the cards played
// (they do not play) and one it canceled once they were in play (they stay).
QString unconfirmedByPrinterProblem(const QString &file, int first, int last, int count);
QString canceledPageProblem(const QString &file, int first, int last);
QString canceledInPlayProblem(const QString &file, int first, int last);
// What the printer said of the cards of a resumed game since it began.
QString resumedCardsText(const QString &problems);

// Why an interrupted game cannot be resumed, and why a journal cannot be
// written.
QString unreadableJournalProblem(const QString &why);
QString journalDisagreesProblem(const QString &why);
QString journalNotWritableText(const QString &why);

// The check of one card: "Cartella 7: 4 numeri su 15 estratti", a row
// ("Riga 1: 4 su 5 — quaterna") and what the card won ("Ha vinto: l'ambo
// (riga 1)"; empty when nothing).
QString cardCheckTitle(int serial, int drawn);
QString rowSummary(const game::CardCheck &check, int row);
QString awardsSummary(const std::vector<game::AwardedPrize> &awarded, int serial);

// What a screen reader hears of the board: a number ("17, estratto", "17,
// non estratto", "90, estratto per ultimo"), the last number ("Ultimo
// numero: 17", "Ultimo numero: nessuno"), the numbers before it, and the
// board's own texts.
QString numberStateText(int number, bool drawn, bool last);
QString lastNumberReadText(int last);
QString previousNumbersReadText(const std::vector<int> &numbers);
enum class ReadText : std::uint8_t {
    Board, // "Tabellone"
    BoardDescription,
    PressToMark,
    NoPrize,
    NoWinner,
    NoCards,
};
QString readText(ReadText which);
// A card as "Controlla cartella" draws it, row by row, its drawn numbers
// marked: "Cartella 17. Riga 1: 5 estratto, 12, 33 estratto, 48, 71. Riga 2: ...".
QString cardReadText(const game::CardCheck &check);

} // namespace tombola::board
