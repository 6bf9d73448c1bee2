#pragma once

#include "game/card.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tombola::game {

// The register of a print run (registro delle cartelle): every card that
// reached the printer, one card a line, in plain UTF-8 text that a person
// and a spreadsheet can read. The first line names the format and its
// version and the run's start; every line ends with a checksum of its own,
// so a damaged line is found and the others kept.
//
// A page's cards are written before the page is sent, after a line
// "pagina;N;in stampa", so that a program killed while the print service
// takes the page in still has them; a later "pagina;N;stampata" confirms
// the page, "pagina;N;non stampata" takes its cards back. Cards outside any
// page count as printed. Once the run has ended, what the printer did with a
// page may follow as a verdict: "stampata alla stampante", "annullata alla
// stampante" (its cards go), "interrotta alla stampante" (its cards stay,
// named as perhaps not printed), "esito sconosciuto" (the service said
// nothing final: its cards stay), or for a page given up while sent whose
// job reached the print service later, "annullata dal programma" (its cards
// go).

// The largest register worth reading: the longest run, 32,767 cards, takes
// about 3.5 MB.
inline constexpr std::uintmax_t kMaxRegisterBytes = 16 * 1024 * 1024;

// A problem found while reading, with its line (1 for the first).
struct ReadProblem
{
    int line = 0;
    std::string message; // Italian, for the user

    friend bool operator==(const ReadProblem &, const ReadProblem &) = default;
};

struct RegisterContents
{
    // False when the text is no register of a version this program reads:
    // then there are no cards and problems says why.
    bool readable = false;
    // The run's start as written in the first line ("2026-12-18 21:05:33").
    std::string runStart;
    // Every valid card, in the order of the file, but those of the pages
    // not printed.
    std::vector<Card> cards;
    std::vector<ReadProblem> problems;
    // The serials of the cards whose page was being sent when the run
    // stopped without a word (a crash): they are among the cards, and were
    // perhaps not printed.
    std::vector<int> unconfirmed;
    // The serials of the cards whose page the printer interrupted: among
    // the cards, perhaps not printed.
    std::vector<int> unconfirmedByPrinter;
    // The cards whose page the printer cancelled: not among the cards.
    std::vector<Card> canceledAtPrinter;
    // The cards with those the printer cancelled in their places, as they
    // stood before its word: what a game begun earlier played with.
    std::vector<Card> cardsWithCanceled;
};

// The first line of a register, its end of line included.
std::string registerHeader(std::string_view runStart);
// One card's line, its end of line included.
std::string registerLine(const Card &card);

// What becomes of a page (1 for the first of the run).
enum class PageState {
    Sending,
    Printed, // taken by the print service
    NotPrinted,
    // The verdicts heard from the print service after the run.
    PrintedAtPrinter,
    CanceledAtPrinter,
    AbortedAtPrinter,
    UnknownAtPrinter,
    CanceledByProgram,
};
// The line that says it, its end of line included.
std::string pageLine(int page, PageState state);

// Reads a register strictly: a truncated last line, a line whose checksum
// does not match, a card that cardProblem refuses or a serial seen before is
// reported with its line number and left out; the valid cards are kept.
// Never throws on any input; the first hundred problems are listed, then one
// counts the rest. Lines may end in "\r\n" and the text may begin with a
// byte order mark, as a spreadsheet saves it.
RegisterContents readRegister(std::string_view text);

// Adds the cards of another register to a game's cards. Serials start at 1
// again with every load of the sheet window, so two registers whose serials
// clash come from different loads and cannot be played together: nothing is
// added and the Italian reason is returned. Empty on success.
std::string mergeCards(std::vector<Card> &into, const std::vector<Card> &more);

// A checksum of a list of cards, order included: a game's journal names the
// cards it was played with by it.
std::uint32_t cardsFingerprint(const std::vector<Card> &cards);

} // namespace tombola::game
