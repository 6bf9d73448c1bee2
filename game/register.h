// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/card.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tombola::game {

// The register of a print run (registro delle cartelle): every card that
// reached the printer, one card a line, in plain UTF-8 text that a person
// and a spreadsheet can read. The first line names the format and its
// version and the run's start (from version 2 also the sheet window the run
// came from and the cards' style); every line ends with a checksum of its
// own, so a damaged line is found and the others kept. docs/FORMATS.md
// describes both versions and what a reader does with lines of a newer one.
//
// A page's cards are written before the page is sent, after a line
// "pagina;N;in stampa", so that a program killed while the print service
// takes the page in still has them; a later "pagina;N;stampata" confirms
// the page, "pagina;N;non stampata" takes its cards back. Cards outside any
// page count as printed. Once the run has ended, what the print service
// says the printer did with a page may follow, the last word counting:
// "stampata alla stampante" and "esito sconosciuto" (nothing final said)
// keep its cards, "annullata alla stampante" takes them out of play (they
// are named), "interrotta alla stampante" keeps them, named as perhaps not
// printed; "annullata dal programma", for a page given up while sent whose
// job reached the service later, takes them back.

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

// The look of a run's cards, for screens that show them again.
struct RunStyle
{
    std::string phrase;
    std::uint32_t phraseColor = 0; // 0xRRGGBB
    std::array<std::uint32_t, kCardRows> rowColors{}; // the numbers of the top, middle, bottom rows

    friend bool operator==(const RunStyle &, const RunStyle &) = default;
};

// What the first line of a version 2 register says of its run.
struct RunOrigin
{
    // When the run began ("2026-12-18 21:05:33").
    std::string runStart;
    // The session of the sheet window the run was printed from: the runs of
    // one window share it, and their serials go on from run to run.
    std::string sheetWindow;
    std::optional<RunStyle> style;

    friend bool operator==(const RunOrigin &, const RunOrigin &) = default;
};

struct RegisterContents
{
    // False when the text is no register of a version this program reads:
    // then there are no cards and problems says why.
    bool readable = false;
    int version = 0;
    // The run's start as written in the first line ("2026-12-18 21:05:33").
    std::string runStart;
    // From version 2: the sheet window's session (empty in version 1) and
    // the cards' style, when the first line tells them.
    std::string sheetWindow;
    std::optional<RunStyle> style;
    // The run said it ended (a line "fine"); a register without it was cut
    // short or is still being written.
    bool ended = false;
    // How much of the text the cards come from: up to the end of the last
    // whole line. A game names its register by these bytes, so that a
    // register grown since is known for the same.
    std::size_t usedBytes = 0;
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
    // The run has ended, and a page's last word is still from before the
    // printer's (being sent, or accepted by the print service): the print
    // service may yet say what became of it.
    bool awaitingPrinter = false;
};

// The first line of a register, its end of line included: of version 2
// from the run's origin; of version 1, as older programs wrote it, from the
// run's start alone.
std::string registerHeader(const RunOrigin &origin);
std::string registerHeader(std::string_view runStart);
// One card's line, its end of line included.
std::string registerLine(const Card &card);

// What becomes of a page (1 for the first of the run). Each state has one
// row in the table of page states in register.cpp, which says how it is
// written and what it means for the page's cards.
enum class PageState {
    Sending,
    Printed, // taken by the print service
    NotPrinted,
    // What the print service says after the run.
    PrintedAtPrinter,
    CanceledAtPrinter,
    AbortedAtPrinter,
    UnknownAtPrinter,
    CanceledByProgram,
};
// The line that says it, its end of line included.
std::string pageLine(int page, PageState state);
// The line that ends a run (version 2), its end of line included.
std::string runEndLine();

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

// The part of a register a game was played with: its first bytes and their
// checksum. A register that grew since (its run went on) starts with the
// same bytes, and the game's cards are those they hold.
struct RegisterExtent
{
    std::uint64_t bytes = 0;
    std::uint32_t crc = 0;

    friend bool operator==(const RegisterExtent &, const RegisterExtent &) = default;
};

// The extent of the cards read from a register's text.
RegisterExtent extentOf(std::string_view text, const RegisterContents &contents);
// The text of the register as it was when the extent was taken, if the
// text still starts with it.
std::optional<std::string_view> textAsItWas(std::string_view text, const RegisterExtent &extent);

} // namespace tombola::game
