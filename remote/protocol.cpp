// SPDX-License-Identifier: GPL-3.0-or-later
#include "remote/protocol.h"

#include "game/lines.h"
#include "game/smorfia.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tombola::remote {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The words of a message, split at spaces and commas; empty when there are
// more than most.
std::optional<std::vector<std::string_view>> words(std::string_view text, std::size_t most)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (isSpace(text[at]) || text[at] == ','))
            ++at;
        const std::size_t begin = at;
        while (at < text.size() && !isSpace(text[at]) && text[at] != ',')
            ++at;
        if (at > begin) {
            // Tested only when one more word is found: with a limit of 2 a third word refuses the
            // whole text, while separators after the second do no harm.
            if (found.size() == most)
                return std::nullopt;
            found.push_back(text.substr(begin, at - begin));
        }
    }
    return found;
}

// Takes only the plain way of writing a serial: "12" passes, while "012", "+12" and "12a" do not.
// Five characters at most keep the value well inside an int before it is compared with kMaxSerial.
std::optional<int> serialOf(std::string_view word)
{
    if (word.empty() || word.size() > 5 || word.front() == '0')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 1 || value > game::kMaxSerial)
        return std::nullopt;
    return value;
}

// The name must match game::prizeName exactly, capitals included, since the same function writes
// the prize into the state message.
std::optional<game::Prize> prizeNamed(std::string_view name)
{
    for (const game::Prize prize : {game::Prize::Ambo, game::Prize::Terno, game::Prize::Quaterna,
                                    game::Prize::Cinquina, game::Prize::Tombola, game::Prize::Tombolino})
        if (game::prizeName(prize) == name)
            return prize;
    return std::nullopt;
}

// The length of the UTF-8 sequence that starts at text[at], or 0 when none
// valid does.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto first = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (first < 0x80)
        return 1;
    // The leading bits of the first byte give the length, and the rest of it the top bits of the
    // code. A continuation byte in first place matches none of the patterns and gives 0.
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        code = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        code = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop reads on, so that a sequence cut off by the end of the text is never
    // read past it.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The least code each length may carry, indexed by length. E2 82 AC gives 0x20AC, above 0x800,
    // and passes; C0 80 gives 0, below 0x80, and is refused as a longer spelling of a shorter
    // code. Surrogates and codes above 0x10FFFF are refused too.
    constexpr std::array<std::uint32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

Request invalid(std::string problem)
{
    Request request;
    request.problem = std::move(problem);
    return request;
}

// Six hex digits from the highest down, quotes included: 0xFF8000 gives "#ff8000". Bits above the
// 24 of the colour are never looked at.
std::string colourText(std::uint32_t rgb)
{
    std::string text = "\"#";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += kHexDigits[(rgb >> shift) & 0xF];
    return text + '"';
}

std::string winnerText(const game::Winner &winner)
{
    std::string text = winner.kind == game::Winner::Kind::Block
        ? "Tabellone, blocco " + std::to_string(winner.id)
        : "Cartella " + std::to_string(winner.id);
    // Row 0 stands for a win without a row of its own, and is left out of the text.
    if (winner.row > 0)
        text += ", riga " + std::to_string(winner.row);
    return text;
}

std::string cardText(int serial)
{
    return "Cartella " + std::to_string(serial);
}

// A comma before every item of a JSON list but the first.
void separate(std::string &out, bool comma)
{
    if (comma)
        out += ',';
}

} // namespace

std::string secretText(const SecretBits &bits)
{
    std::string text;
    for (const std::uint8_t byte : bits) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

// The form under which names are stored and looked up: "  Zia   MARIA " becomes "zia maria". Only
// A to Z are lowered, so accented capitals stay as typed. Empty means the name cannot be used. A
// key put through again comes out the same, which readAssigned relies on.
std::string nameKey(std::string_view name)
{
    std::string key;
    std::size_t at = 0;
    bool space = false;
    while (at < name.size()) {
        const char c = name[at];
        if (isSpace(c)) {
            space = true;
            ++at;
            continue;
        }
        const std::size_t length = utf8Length(name, at);
        if (length == 0 || (length == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)))
            return {};
        // The space is written only when another character follows and the key has begun, so those
        // at the two ends vanish and a run of them counts as one.
        if (space && !key.empty())
            key += ' ';
        space = false;
        if (length == 1 && c >= 'A' && c <= 'Z')
            key += static_cast<char>(c - 'A' + 'a');
        else
            key.append(name.substr(at, length));
        at += length;
    }
    // The limit is in bytes of the finished key, so spaces dropped on the way do not count and an
    // accented letter counts for two or more.
    return key.size() <= kMaxNameBytes ? key : std::string();
}

// The limit counts the words typed, before repeats are dropped: "7 7 9" uses three places and
// gives 7 and 9, in the order typed. One bad word refuses the whole list.
std::optional<std::vector<int>> parseSerials(std::string_view typed, int most)
{
    const auto found = words(typed, std::size_t(most));
    if (!found || found->empty())
        return std::nullopt;
    std::vector<int> serials;
    for (const std::string_view word : *found) {
        const std::optional<int> serial = serialOf(word);
        if (!serial)
            return std::nullopt;
        if (std::find(serials.begin(), serials.end(), *serial) == serials.end())
            serials.push_back(*serial);
    }
    return serials;
}

Request parseRequest(std::string_view message)
{
    // Checked first, so that an overlong message is refused before any of it is split or copied.
    if (message.size() > kMaxRequestBytes)
        return invalid("Messaggio troppo lungo");
    // Without a space the whole message is the verb and the rest is empty, which each of the three
    // verbs then refuses with its own text.
    const std::size_t space = message.find(' ');
    const std::string_view verb = message.substr(0, space);
    const std::string_view rest
        = space == std::string_view::npos ? std::string_view() : message.substr(space + 1);
    if (verb == "cartelle") {
        const auto serials = parseSerials(rest);
        if (!serials)
            return invalid("Scrivi da 1 a " + std::to_string(kMaxCardsPerPhone)
                           + " numeri di cartella, separati da spazi");
        Request request;
        request.kind = Request::Kind::Cards;
        request.serials = *serials;
        return request;
    }
    if (verb == "nome") {
        // The name is turned into its key here, so that a name that cannot be used gets its own
        // message and is never looked up.
        std::string key = nameKey(rest);
        if (key.empty())
            return invalid("Scrivi il nome che ti ha dato chi tiene il tabellone");
        Request request;
        request.kind = Request::Kind::Name;
        request.name = std::move(key);
        return request;
    }
    if (verb == "reclamo") {
        const auto parts = words(rest, 2);
        if (!parts || parts->size() != 2)
            return invalid("Reclamo non valido");
        const std::optional<int> serial = serialOf((*parts)[0]);
        const std::optional<game::Prize> prize = prizeNamed((*parts)[1]);
        if (!serial || !prize)
            return invalid("Reclamo non valido");
        Request request;
        request.kind = Request::Kind::Claim;
        request.serials = {*serial};
        request.prize = *prize;
        return request;
    }
    return invalid("Richiesta sconosciuta");
}

// Returns the reason for a refusal, or an empty string when done. Every check comes before the
// first change, so a refusal leaves the assignments as they were.
std::string Assignments::assign(std::string_view name, const std::vector<int> &serials,
                                const game::Game &game)
{
    const std::string key = nameKey(name);
    if (key.empty())
        return "Il nome è vuoto o troppo lungo (al massimo " + std::to_string(kMaxNameBytes) + " caratteri)";
    if (serials.empty() || serials.size() > std::size_t(kMaxCardsPerPhone))
        return "Da 1 a " + std::to_string(kMaxCardsPerPhone) + " cartelle per giocatore";
    for (const int serial : serials)
        if (!game.check(serial))
            return cardText(serial) + " non è in gioco";
    // A card belongs to one player at a time: if Anna has 5, 6 and 7 and Luca is given 6, Anna
    // keeps 5 and 7. A player left without cards is then dropped, so that cardsOf finds no empty
    // entry.
    for (auto &[other, cards] : m_byName)
        std::erase_if(cards, [&](int serial) {
            return std::find(serials.begin(), serials.end(), serial) != serials.end();
        });
    std::erase_if(m_byName, [](const auto &entry) { return entry.second.empty(); });
    // Replaces the player's list rather than adding to it: cards held before and not named again
    // are free.
    m_byName[key] = serials;
    return {};
}

std::vector<int> Assignments::cardsOf(std::string_view name) const
{
    const auto found = m_byName.find(nameKey(name));
    return found == m_byName.end() ? std::vector<int>() : found->second;
}

// One sealed line per player: tag, journal, name, then the serials with a single space between
// them. The journal is repeated on each line, so that readAssigned can tell lines of another game.
std::string assignedLines(const Assignments &assignments, std::string_view journal)
{
    std::string text;
    for (const auto &[name, serials] : assignments.all()) {
        std::string body = std::string(kKeptNamesTag) + ';' + game::lines::escaped(journal) + ';'
            + game::lines::escaped(name) + ';';
        for (std::size_t i = 0; i < serials.size(); ++i) {
            if (i > 0)
                body += ' ';
            body += std::to_string(serials[i]);
        }
        text += game::lines::sealed(body);
    }
    return text;
}

Assignments readAssigned(std::string_view text, std::string_view journal, const game::Game &game)
{
    if (text.size() > kMaxKeptBytes)
        return {};
    // Read whole before any is taken: one line out of place and the text
    // is not what this board wrote for this game.
    std::vector<std::pair<std::string, std::vector<int>>> found;
    // Indexed by serial, hence the one extra place. It refuses a card that appears twice, whether
    // for one player or for two.
    std::vector<bool> taken(std::size_t(game::kMaxSerial) + 1, false);
    game::lines::LineReader reader(text);
    game::lines::Line line;
    while (reader.next(line)) {
        const std::optional<std::string_view> body = game::lines::unsealed(line.text);
        if (!line.complete || !body)
            return {};
        std::array<std::string_view, 4> fields;
        const std::size_t count = game::lines::split(*body, fields);
        // The address line of keptLine may stand first in the same text; it is passed over there
        // and refused anywhere else.
        if (line.number == 1 && count > 0 && fields[0] == kKeptAddressTag)
            continue;
        if (count != fields.size() || fields[0] != kKeptNamesTag)
            return {};
        const std::optional<std::string> journalField = game::lines::unescaped(fields[1]);
        const std::optional<std::string> name = game::lines::unescaped(fields[2]);
        // The stored name must already be in the form nameKey gives. One spelled otherwise was not
        // written by assignedLines, and could land on another player's key when assigned.
        if (!journalField || *journalField != journal || !name || name->empty() || nameKey(*name) != *name
            || std::any_of(found.begin(), found.end(),
                           [&](const auto &entry) { return entry.first == *name; }))
            return {};
        std::vector<int> serials;
        std::size_t at = 0;
        // Runs up to and including the field's end, so that an empty field or a trailing space
        // still gives decimal() an empty word to judge. For "12 7" the words start at 0 and 3, and
        // at becomes 5, past the size of 4, which ends it.
        while (at <= fields[3].size()) {
            const std::size_t space = std::min(fields[3].find(' ', at), fields[3].size());
            const std::optional<int> serial
                = game::lines::decimal(fields[3].substr(at, space - at), game::kMaxSerial);
            if (!serial || *serial == 0 || serials.size() == std::size_t(kMaxCardsPerPhone)
                || taken[std::size_t(*serial)])
                return {};
            taken[std::size_t(*serial)] = true;
            serials.push_back(*serial);
            at = space + 1;
        }
        found.emplace_back(*name, std::move(serials));
    }
    Assignments assignments;
    // A player with even one card not in this game is left out whole, while the others are kept;
    // the damage checks above instead empty the entire result.
    for (const auto &[name, serials] : found)
        if (std::all_of(serials.begin(), serials.end(),
                        [&](int serial) { return game.check(serial).has_value(); }))
            assignments.assign(name, serials, game);
    return assignments;
}

// Without a style the defaults of PageStyle stand. The mask keeps the 24 bits of the colour and
// drops whatever lies above them.
PageStyle pageStyle(const std::optional<game::RunStyle> &style)
{
    PageStyle page;
    if (style) {
        page.phrase = style->phrase;
        page.phraseColor = style->phraseColor & 0xFFFFFF;
        for (std::size_t row = 0; row < page.rowColors.size(); ++row)
            page.rowColors[row] = style->rowColors[row] & 0xFFFFFF;
    }
    return page;
}

// Returns the text with its quotes, ready to be put into a message. Valid UTF-8 beyond ASCII goes
// through unchanged.
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8Length(text, at);
        // Only one byte is skipped, so that a good character right after a bad byte is still read:
        // FF followed by "a" gives the escape and then "a".
        if (length == 0) {
            out += "\\ufffd";
            ++at;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[at]);
        if (length > 1) {
            out.append(text.substr(at, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
            // Control characters, and what could end a script if the text
            // were ever put into HTML, as escapes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
        at += length;
    }
    return out + '"';
}

// The text depends on the arguments alone, with its fields in a fixed order:
// PhoneGame::gameChanged compares it with the last one sent to decide whether the phones need to
// hear. A clock or counter added here would make every call a broadcast.
std::string stateMessage(const game::Game &game, const PageStyle &style, std::uint32_t cardSet)
{
    std::string out = "{\"t\":\"stato\",\"carte\":" + std::to_string(cardSet) + ",\"estratti\":[";
    const std::vector<int> &draws = game.draws();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        separate(out, i > 0);
        out += std::to_string(draws[i]);
    }
    // 0 stands for no number drawn yet, as back() may not be called on an empty list.
    const int last = draws.empty() ? 0 : draws.back();
    out += "],\"ultimo\":" + std::to_string(last);
    out += ",\"smorfia\":" + jsonString(game::smorfia(last));
    const std::optional<game::Prize> prize = game.currentPrize();
    // An empty name tells the phones that no prize is in play.
    out += ",\"premio\":" + jsonString(prize ? game::prizeName(*prize) : std::string_view());
    out += ",\"attesa\":";
    out += game.pendingWinners().empty() ? "false" : "true";
    out += ",\"finita\":";
    out += game.finished() ? "true" : "false";
    out += ",\"vinti\":[";
    bool firstPrize = true;
    for (const game::AwardedPrize &awarded : game.awarded()) {
        out += firstPrize ? "" : ",";
        firstPrize = false;
        out += "{\"premio\":" + jsonString(game::prizeName(awarded.prize)) + ",\"vincitori\":[";
        // A prize shared by very many is named in part, the rest counted.
        constexpr std::size_t kNamed = 20;
        for (std::size_t i = 0; i < awarded.winners.size() && i < kNamed; ++i) {
            separate(out, i > 0);
            out += jsonString(winnerText(awarded.winners[i]));
        }
        // With 23 winners, 20 are named and 3 counted here. The comparison comes first because the
        // sizes are unsigned and 5 - 20 would wrap to a huge number.
        out += "],\"altri\":"
            + std::to_string(awarded.winners.size() > kNamed ? awarded.winners.size() - kNamed : 0);
        out += '}';
    }
    out += "],\"stile\":{\"frase\":" + jsonString(style.phrase)
        + ",\"colore\":" + colourText(style.phraseColor) + ",\"righe\":[";
    for (std::size_t row = 0; row < style.rowColors.size(); ++row) {
        separate(out, row > 0);
        out += colourText(style.rowColors[row]);
    }
    out += "]}}";
    return out;
}

// Answers for every serial asked: cards in play with their rows, the others listed by number at
// the end. So a request with some wrong serials still gets its good cards.
std::string cardsMessage(const game::Game &game, const std::vector<int> &serials, std::string_view name)
{
    std::string out = "{\"t\":\"cartelle\",\"nome\":" + jsonString(name) + ",\"cartelle\":[";
    std::string unknown;
    bool first = true;
    for (const int serial : serials) {
        const std::optional<game::CardCheck> check = game.check(serial);
        if (!check) {
            separate(unknown, !unknown.empty());
            unknown += std::to_string(serial);
            continue;
        }
        // A flag rather than the loop's index, since the first serial may be unknown and write
        // nothing here.
        out += first ? "" : ",";
        first = false;
        out += "{\"serie\":" + std::to_string(serial) + ",\"righe\":[";
        for (std::size_t row = 0; row < check->card.cells.size(); ++row) {
            out += row ? ",[" : "[";
            for (std::size_t column = 0; column < check->card.cells[row].size(); ++column) {
                separate(out, column > 0);
                out += std::to_string(check->card.cells[row][column]);
            }
            out += ']';
        }
        out += "]}";
    }
    return out + "],\"sconosciute\":[" + unknown + "]}";
}

std::string noticeMessage(std::string_view kind, bool valid, std::string_view text)
{
    return "{\"t\":" + jsonString(kind) + ",\"valido\":" + (valid ? "true" : "false")
        + ",\"testo\":" + jsonString(text) + "}";
}

// The checks go from the widest reason to the narrowest, so that the player is told the first
// thing that rules the claim out. The game is only read: a valid claim awards nothing here.
Verdict checkClaim(const game::Game &game, int serial, game::Prize claimed)
{
    const std::optional<game::CardCheck> check = game.check(serial);
    const std::string card = cardText(serial);
    if (!check)
        return {false, card + ": non è in gioco"};
    const std::optional<game::Prize> prize = game.currentPrize();
    if (!prize)
        return {false, card + ": la partita è finita"};
    // Must come before the winners are searched: they are those of the prize in play, and a claim
    // for another prize would otherwise be found valid by the serial alone.
    if (*prize != claimed)
        return {false,
                card + ": " + std::string(game::prizeName(claimed))
                    + " non è il premio in gioco, ora si gioca " + std::string(game::prizeName(*prize))};
    // The game's own list of winners decides, and this is the one way to a valid verdict. What
    // follows only finds the words for a refusal.
    for (const game::Winner &winner : game.pendingWinners())
        if (winner.kind == game::Winner::Kind::Card && winner.id == serial)
            return {true,
                    winner.row > 0 ? card + ", riga " + std::to_string(winner.row) + ": valida"
                                   : card + ": valida"};
    const int needed = game::prizeCount(*prize);
    // A prize not played on a row is judged by the numbers drawn on the whole card.
    if (!game::isRowPrize(*prize))
        return {false,
                card + ": non valida, ha " + std::to_string(check->drawnOnCard) + " numeri estratti su "
                    + std::to_string(needed)};
    // On a tie the first row is taken. With 1, 3 and 2 numbers drawn on the rows and 4 needed, the
    // refusal below says 3 out of 4.
    const auto best = std::max_element(check->drawnOnRow.begin(), check->drawnOnRow.end());
    // The row has numbers enough and yet is not among the pending winners, so a count alone would
    // look like a mistake to the player. The position is counted from 0 and the rows from 1, hence
    // the + 1.
    if (*best >= needed)
        return {false,
                card + ", riga " + std::to_string(best - check->drawnOnRow.begin() + 1)
                    + ": non valida, la riga ha già concorso a questo premio"};
    return {false,
            card + ": non valida, la riga migliore ha " + std::to_string(*best) + " numeri estratti su "
                + std::to_string(needed)};
}

} // namespace tombola::remote
