// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the players' phones and the board say to each other, as plain C++:
// the phones' requests read strictly and within bounds, the board's answers
// and the game's state written as JSON for the page, the verdict on a claim.
// No Qt, so that every rule here is tested without a server.

#include "game/game.h"
#include "game/register.h"
#include "remote/secret.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tombola::remote {

// The most cards one phone follows.
inline constexpr int kMaxCardsPerPhone = 24;
// The longest player's name, in bytes of UTF-8.
inline constexpr std::size_t kMaxNameBytes = 40;

// The secret's text (secret.h: its check and its comparison).
std::string secretText(const SecretBits &bits);

// A phone's request, read from one text message:
//   "cartelle 17 18 19"  the cards of these serials (1 to 24 of them)
//   "nome Maria"         the cards the host assigned to this name
//   "reclamo 17 cinquina" card 17 claims the cinquina
struct Request
{
    enum class Kind : std::uint8_t { Cards, Name, Claim, Invalid };
    Kind kind = Kind::Invalid;
    std::vector<int> serials; // Cards: distinct, in the order given; Claim: one
    std::string name; // Name: as nameKey() makes it
    game::Prize prize = game::Prize::Ambo; // Claim: the prize claimed
    std::string problem; // Invalid: why, in Italian
};
Request parseRequest(std::string_view message);

// A name as it is compared: spaces trimmed and runs of them made one, ASCII
// letters in lower case; empty when it is empty, too long, or holds a
// control character or a byte that is not UTF-8.
std::string nameKey(std::string_view name);

// The cards the host assigned to the players who have no paper, by name.
class Assignments
{
public:
    // Empty on success, otherwise why not (Italian). A card belongs to one
    // name at a time: assigning it again moves it.
    std::string assign(std::string_view name, const std::vector<int> &serials, const game::Game &game);
    std::vector<int> cardsOf(std::string_view name) const;
    const std::map<std::string, std::vector<int>> &all() const { return m_byName; }

private:
    std::map<std::string, std::vector<int>> m_byName;
};

// The cards assigned kept beside the game's journal (telefoni.txt, after
// the address line of phonegame.h's keptLine), so that a board killed and
// resumed still knows them: one sealed line a name,
//   "nomi;<journal's file name>;<name>;<serials separated by spaces>"
// each with its end of line; empty when nothing is assigned.
inline constexpr std::string_view kKeptAddressTag = "telefoni";
inline constexpr std::string_view kKeptNamesTag = "nomi";
std::string assignedLines(const Assignments &assignments, std::string_view journal);
// The assignments of a kept text for this journal, checked as assign()
// checks them (names as nameKey() makes them, 1 to 24 distinct serials, a
// card under one name only); a name whose cards are not all in play is
// left out. Nothing at all for a text that is damaged, cut short, of
// another journal, or longer than kMaxKeptBytes. Its first line may be
// the address, which readKept() reads.
Assignments readAssigned(std::string_view text, std::string_view journal, const game::Game &game);
// The longest kept text read back: the address and a line for each of the
// most cards in play, each under a name of its own, with room to spare.
inline constexpr std::size_t kMaxKeptBytes = std::size_t(16) << 20;

// Serials read from what the host types: numbers separated by spaces or
// commas; empty when any part is not a serial 1..32767.
std::optional<std::vector<int>> parseSerials(std::string_view typed, int most = kMaxCardsPerPhone);

// The run's look, as the page draws the cards.
struct PageStyle
{
    std::string phrase;
    std::uint32_t phraseColor = 0x000000;
    std::array<std::uint32_t, game::kCardRows> rowColors{0x000000, 0x000000, 0x000000};
};
PageStyle pageStyle(const std::optional<game::RunStyle> &style);

// The game as every phone is told it: the draws in order, the last one and
// its meaning (la smorfia), the prize in play and whether it waits for the
// host, the prizes confirmed with their winners, the cards' style, and the
// number of the set of cards in play ("carte"): when it changes, a phone
// asks for its cards again.
std::string stateMessage(const game::Game &game, const PageStyle &style, std::uint32_t cardSet = 0);
// The cards asked for that the game holds, and the serials it does not.
std::string cardsMessage(const game::Game &game, const std::vector<int> &serials, std::string_view name = {});
// A short answer to one phone: a verdict or a refusal.
std::string noticeMessage(std::string_view kind, bool valid, std::string_view text);

// The board's verdict on a claim, checked against the game: valid when the
// card is among the winners of the prize in play that wait for the host.
// A claim of another prize than the one in play (the phone had not heard
// yet that it changed) is told so.
struct Verdict
{
    bool valid = false;
    std::string text; // "Cartella 17, riga 2: valida", or why not
};
Verdict checkClaim(const game::Game &game, int serial, game::Prize claimed);

// A text as a JSON string, quotes included; bytes that are not UTF-8 are
// replaced, so that the page always receives valid JSON.
std::string jsonString(std::string_view text);

} // namespace tombola::remote
