// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/register.h"

#include "game/lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

namespace tombola::game {

namespace {

constexpr std::string_view kFormat = "tombola-registro";
// The versions read; the last is the one written.
constexpr std::string_view kVersion1 = "1";
constexpr std::string_view kVersion2 = "2";
constexpr std::string_view kEmptyCell = "-";
// The serial, then the 27 cells row by row.
constexpr std::size_t kCardFields = 1 + kCardRows * kCardColumns;
constexpr std::string_view kPage = "pagina";
constexpr std::string_view kRunEnd = "fine";
// The fields of a version 2 first line after the run's start.
constexpr std::string_view kSheetWindowKey = "finestra";
constexpr std::string_view kPhraseKey = "frase";
constexpr std::string_view kPhraseColorKey = "colore-frase";
constexpr std::string_view kRowColorsKey = "colori-numeri";
// More than the fields a first line of this version has, to leave room for
// fields of newer ones.
constexpr std::size_t kMaxHeaderFields = 64;
// More pages than a run can have: 32,767 cards make 5462 sheets.
constexpr int kMaxPage = 9999;

// What a page's state means for its cards.
enum class Fate : std::uint8_t {
    Sent, // the page is on its way: its cards stay, perhaps not printed
    Printed, // its cards stay
    NotPrinted, // its cards go
    Unsure, // the print service says nothing final: its cards stay, perhaps not printed
    CanceledAtPrinter, // its cards go, named
    Interrupted, // a fault of the printer ended it: its cards stay, named as perhaps not printed
};

// Every page state, how it is written and what it means. A new state is
// one row here (and its name in PageState): a reader of version 2 that
// does not know a state keeps the page's cards, as perhaps not printed.
struct PageStateRow
{
    PageState state;
    std::string_view text;
    Fate fate;
};
constexpr PageStateRow kPageStates[] = {
    {PageState::Sending, "in stampa", Fate::Sent},
    {PageState::Printed, "stampata", Fate::Printed},
    {PageState::NotPrinted, "non stampata", Fate::NotPrinted},
    {PageState::PrintedAtPrinter, "stampata alla stampante", Fate::Printed},
    {PageState::CanceledAtPrinter, "annullata alla stampante", Fate::CanceledAtPrinter},
    {PageState::AbortedAtPrinter, "interrotta alla stampante", Fate::Interrupted},
    // Taken by the service, which then said nothing final: as every page
    // before the printer's word was, it plays without a word.
    {PageState::UnknownAtPrinter, "esito sconosciuto", Fate::Printed},
    {PageState::CanceledByProgram, "annullata dal programma", Fate::NotPrinted},
};

const PageStateRow *pageStateNamed(std::string_view text)
{
    for (const PageStateRow &row : kPageStates)
        if (row.text == text)
            return &row;
    return nullptr;
}

void appendNumber(std::string &out, int value)
{
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

std::string colorText(std::uint32_t rgb)
{
    return lines::hex8(rgb & 0xFFFFFFu).substr(2);
}

std::optional<std::uint32_t> parseColor(std::string_view text)
{
    if (text.size() != 6)
        return std::nullopt;
    return lines::parseHex8("00" + std::string(text));
}

// The value of "key=value", or empty when the field has another key.
std::optional<std::string_view> valueOf(std::string_view field, std::string_view key)
{
    if (field.size() <= key.size() || !field.starts_with(key) || field[key.size()] != '=')
        return std::nullopt;
    return field.substr(key.size() + 1);
}

// Reads the fields of a version 2 first line after the run's start into
// contents; false when one this version knows is malformed. Fields of
// other names, from newer versions, are passed over.
bool parseOrigin(std::span<const std::string_view> fields, RegisterContents &contents)
{
    bool sound = true;
    RunStyle style;
    bool styled = false;
    for (const std::string_view field : fields) {
        if (const auto window = valueOf(field, kSheetWindowKey)) {
            std::optional<std::string> text = lines::unescaped(*window);
            sound = sound && text.has_value();
            if (text)
                contents.sheetWindow = std::move(*text);
        } else if (const auto phrase = valueOf(field, kPhraseKey)) {
            std::optional<std::string> text = lines::unescaped(*phrase);
            sound = sound && text.has_value();
            if (text)
                style.phrase = std::move(*text);
            styled = true;
        } else if (const auto phraseColor = valueOf(field, kPhraseColorKey)) {
            const std::optional<std::uint32_t> color = parseColor(*phraseColor);
            sound = sound && color.has_value();
            style.phraseColor = color.value_or(0);
            styled = true;
        } else if (const auto rowColors = valueOf(field, kRowColorsKey)) {
            const bool wellFormed
                = rowColors->size() == 3 * 6 + 2 && (*rowColors)[6] == ',' && (*rowColors)[13] == ',';
            for (std::size_t r = 0; wellFormed && r < kCardRows; ++r) {
                const std::optional<std::uint32_t> color = parseColor(rowColors->substr(7 * r, 6));
                sound = sound && color.has_value();
                style.rowColors[r] = color.value_or(0);
            }
            sound = sound && wellFormed;
            styled = true;
        }
    }
    if (styled)
        contents.style = std::move(style);
    return sound && !contents.sheetWindow.empty();
}

// The card a line's fields describe, or why they describe none.
std::optional<Card> parseCard(std::span<const std::string_view, kCardFields> fields, std::string &problem)
{
    Card card;
    const std::optional<int> serial = lines::decimal(fields[0], kMaxSerial);
    if (!serial) {
        problem = "numero di serie non valido «" + std::string(fields[0].substr(0, 20)) + "»";
        return std::nullopt;
    }
    card.serial = *serial;
    for (std::size_t i = 1; i < kCardFields; ++i) {
        const std::string_view field = fields[i];
        if (field == kEmptyCell)
            continue;
        const std::optional<int> n = lines::decimal(field, kNumbers);
        // A written 0 is refused because 0 in the cells stands for an empty one, which the text
        // spells "-".
        if (!n || *n == 0) {
            problem = "cartella " + std::to_string(card.serial) + ": casella non valida «"
                + std::string(field.substr(0, 20)) + "»";
            return std::nullopt;
        }
        // Field 0 is the serial, so i - 1 counts the cells from 0, row by row: with nine columns,
        // field 12 gives 11 / 9 = 1 and 11 % 9 = 2, the third cell of the second row.
        card.cells[(i - 1) / kCardColumns][(i - 1) % kCardColumns] = static_cast<std::uint8_t>(*n);
    }
    if (const std::string why = cardProblem(card); !why.empty()) {
        problem = "cartella " + std::to_string(card.serial) + ": " + why;
        return std::nullopt;
    }
    return card;
}

// A word of lowercase letters, as the kinds of lines other than cards
// begin with.
bool isLineKind(std::string_view field)
{
    return !field.empty() && field[0] >= 'a' && field[0] <= 'z';
}

} // namespace

std::string registerHeader(std::string_view runStart)
{
    std::string body(kFormat);
    body += ';';
    body += kVersion1;
    body += ';';
    body += lines::escaped(runStart);
    return lines::sealed(body);
}

std::string registerHeader(const RunOrigin &origin)
{
    std::string body(kFormat);
    body += ';';
    body += kVersion2;
    body += ';';
    body += lines::escaped(origin.runStart);
    body += ';';
    body += kSheetWindowKey;
    body += '=';
    body += lines::escaped(origin.sheetWindow);
    if (origin.style) {
        const RunStyle &style = *origin.style;
        body += ';';
        body += kPhraseKey;
        body += '=';
        body += lines::escaped(style.phrase);
        body += ';';
        body += kPhraseColorKey;
        body += '=';
        body += colorText(style.phraseColor);
        body += ';';
        body += kRowColorsKey;
        body += '=';
        for (std::size_t r = 0; r < kCardRows; ++r) {
            if (r > 0)
                body += ',';
            body += colorText(style.rowColors[r]);
        }
    }
    return lines::sealed(body);
}

std::string pageLine(int page, PageState state)
{
    std::string body(kPage);
    body += ';';
    appendNumber(body, page);
    body += ';';
    for (const PageStateRow &row : kPageStates)
        if (row.state == state)
            body += row.text;
    return lines::sealed(body);
}

std::string runEndLine()
{
    return lines::sealed(kRunEnd);
}

std::string registerLine(const Card &card)
{
    std::string body;
    body.reserve(4 * kCardFields);
    appendNumber(body, card.serial);
    for (const auto &row : card.cells)
        for (const std::uint8_t n : row) {
            body += ';';
            if (n == 0)
                body += kEmptyCell;
            else
                appendNumber(body, n);
        }
    return lines::sealed(body);
}

RegisterContents readRegister(std::string_view text)
{
    RegisterContents contents;
    lines::Problems problems;
    lines::LineReader reader(text);
    lines::Line line;

    if (!reader.next(line)) {
        contents.problems = {{1, "il file è vuoto"}};
        return contents;
    }
    std::array<std::string_view, kMaxHeaderFields> header{};
    const std::size_t headerFields = lines::split(line.text, header);
    if (headerFields < 2 || header[0] != kFormat) {
        contents.problems = {{1, "non è un registro delle cartelle"}};
        return contents;
    }
    if (header[1] != kVersion1 && header[1] != kVersion2) {
        contents.problems = {{1,
                              "versione del registro sconosciuta «" + std::string(header[1].substr(0, 20))
                                  + "»: il registro viene da una versione più recente del programma"}};
        return contents;
    }
    const bool version1 = header[1] == kVersion1;
    const std::optional<std::string_view> body = lines::unsealed(line.text);
    // A whole line whose end of line alone is missing is taken as it is.
    if (!line.complete && !body) {
        contents.problems = {{1, "la prima riga è incompleta: il registro non contiene cartelle"}};
        return contents;
    }
    contents.readable = true;
    contents.version = version1 ? 1 : 2;
    contents.usedBytes = reader.offset();
    std::optional<std::string> runStart;
    const std::size_t headerCount = body ? lines::split(*body, header) : 0;
    bool sound = headerCount <= header.size() && (version1 ? headerCount == 3 : headerCount >= 3);
    if (sound)
        runStart = lines::unescaped(header[2]);
    if (sound && !version1)
        sound = parseOrigin(std::span<const std::string_view>(header).subspan(3, headerCount - 3), contents);
    if (runStart)
        contents.runStart = std::move(*runStart);
    if (!runStart)
        problems.add(1, "la prima riga è danneggiata: l'ora della stampa non si legge");
    else if (!sound)
        problems.add(1, "la prima riga è danneggiata: la finestra delle cartelle e lo stile non si leggono");

    // The line where each serial was first seen, to name it on a repeat.
    std::vector<int> seenOnLine;
    // Each card's page, 0 for none; what became of each page seen.
    std::vector<int> pageOfCard;
    std::vector<std::optional<Fate>> pages(kMaxPage + 1);
    // The pages whose last word came before the printer's.
    std::vector<bool> waiting(kMaxPage + 1, false);
    int page = 0;
    std::array<std::string_view, kCardFields> fields{};
    while (reader.next(line)) {
        const std::optional<std::string_view> lineBody = lines::unsealed(line.text);
        if (!line.complete && !lineBody) {
            problems.add(line.number, "riga incompleta: il file si interrompe a metà della riga");
            break;
        }
        contents.usedBytes = reader.offset();
        if (!lineBody) {
            problems.add(line.number, "riga danneggiata: il codice di controllo non corrisponde");
            continue;
        }
        const std::size_t count = lines::split(*lineBody, fields);
        if (count == 3 && fields[0] == kPage) {
            const std::optional<int> number = lines::decimal(fields[1], kMaxPage);
            const PageStateRow *row = pageStateNamed(fields[2]);
            // A state of a newer version: what it means is not known, so
            // the cards stay and are named.
            const bool unknown = !row && !version1 && !fields[2].empty() && lines::unescaped(fields[2]);
            if (!number || *number == 0 || (!row && !unknown)) {
                problems.add(line.number, "riga di pagina non valida");
                continue;
            }
            const Fate said = row ? row->fate : Fate::Unsure;
            std::optional<Fate> &known = pages[static_cast<std::size_t>(*number)];
            // Version 1 has one verdict a page; from version 2 the print
            // service may say more later, and the last word counts.
            const bool allowed = said == Fate::Sent ? !known.has_value()
                                                    : known.has_value() && (!version1 || known == Fate::Sent);
            if (!allowed) {
                problems.add(line.number,
                             "la pagina " + std::to_string(*number)
                                 + (said == Fate::Sent ? " compare già prima" : " non era stata inviata"));
                continue;
            }
            if (unknown)
                problems.add(line.number,
                             "la pagina " + std::to_string(*number) + " ha uno stato sconosciuto «"
                                 + std::string(fields[2].substr(0, 40))
                                 + "», forse di una versione più recente del programma: le sue cartelle "
                                   "restano in gioco, ma forse non sono state stampate");
            known = said;
            waiting[static_cast<std::size_t>(*number)]
                = row && (row->state == PageState::Sending || row->state == PageState::Printed);
            if (said == Fate::Sent)
                page = *number;
            continue;
        }
        if (!version1 && count == 1 && fields[0] == kRunEnd) {
            contents.ended = true;
            continue;
        }
        if (!version1 && isLineKind(fields[0])) {
            problems.add(line.number,
                         "riga di un tipo sconosciuto «" + std::string(fields[0].substr(0, 20))
                             + "», forse di una versione più recente del programma: non è usata");
            continue;
        }
        if (count != kCardFields) {
            problems.add(line.number, "riga non valida: una cartella ha il numero di serie e 27 caselle");
            continue;
        }
        std::string problem;
        const std::optional<Card> card = parseCard(fields, problem);
        if (!card) {
            problems.add(line.number, std::move(problem));
            continue;
        }
        if (seenOnLine.size() <= static_cast<std::size_t>(card->serial))
            seenOnLine.resize(std::max<std::size_t>(2 * seenOnLine.size(), card->serial + 1), 0);
        int &seen = seenOnLine[card->serial];
        if (seen != 0) {
            problems.add(line.number,
                         "la cartella " + std::to_string(card->serial) + " compare già alla riga "
                             + std::to_string(seen));
            continue;
        }
        seen = line.number;
        contents.cards.push_back(*card);
        pageOfCard.push_back(page);
    }
    // The cards of the pages not printed go; those of a page still being
    // sent, or of one whose fate is not known, stay and are named.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contents.cards.size(); ++i) {
        const int p = pageOfCard[i];
        const Fate fate = p == 0 ? Fate::Printed : pages[static_cast<std::size_t>(p)].value_or(Fate::Printed);
        if (fate == Fate::NotPrinted)
            continue;
        if (fate == Fate::CanceledAtPrinter) {
            contents.canceledAtPrinter.push_back(contents.cards[i]);
            continue;
        }
        if (fate == Fate::Sent || fate == Fate::Unsure)
            contents.unconfirmed.push_back(contents.cards[i].serial);
        if (fate == Fate::Interrupted)
            contents.unconfirmedByPrinter.push_back(contents.cards[i].serial);
        contents.cards[kept++] = contents.cards[i];
    }
    contents.cards.resize(kept);
    contents.awaitingPrinter
        = contents.ended && std::find(waiting.begin(), waiting.end(), true) != waiting.end();
    contents.problems = problems.take();
    // Told first: it matters more than any damaged line.
    if (contents.cards.empty())
        contents.problems.insert(contents.problems.begin(), {0, "il registro non contiene cartelle"});
    return contents;
}

std::string mergeCards(std::vector<Card> &into, const std::vector<Card> &more)
{
    // Holds pointers into both vectors, which inserting into one of them may invalidate; the
    // insertion therefore comes last, when the table is no longer used.
    std::vector<const Card *> bySerial(kMaxSerial + 1, nullptr);
    for (const Card &card : into)
        if (card.serial >= 0 && card.serial <= kMaxSerial)
            bySerial[card.serial] = &card;
    int clashes = 0;
    int firstClash = 0;
    bool sameCards = true;
    for (const Card &card : more) {
        if (const std::string problem = cardProblem(card); !problem.empty())
            return "Il registro contiene una cartella non valida (cartella " + std::to_string(card.serial)
                + ": " + problem + ").";
        const Card *&held = bySerial[card.serial];
        if (held) {
            if (clashes++ == 0)
                firstClash = card.serial;
            sameCards = sameCards && *held == card;
        }
        // Recording the new card as well makes a serial repeated inside more count as a clash, not
        // just one shared with into.
        held = &card;
    }
    // This answer needs every card of more to clash with an identical one. Otherwise one clash is
    // enough to refuse: if serials 7, 8 and 9 clash in that order, the message names card 7 "e
    // altre 2".
    if (clashes > 0 && sameCards && clashes == static_cast<int>(more.size()))
        return "Queste cartelle sono già caricate.";
    if (clashes > 0)
        return "Il registro ha numeri di serie già presenti (la cartella " + std::to_string(firstClash)
            + (clashes > 1 ? " e altre " + std::to_string(clashes - 1) : std::string()) + "). "
            + "I numeri di serie ripartono da 1 ogni volta che si apre il foglio delle cartelle: "
              "cartelle stampate in due aperture diverse non si possono giocare insieme.";
    into.insert(into.end(), more.begin(), more.end());
    return {};
}

// Feeds each card as its serial, low byte first, followed by its cells row by row, and hands the
// running value to the next call. Serial 258 gives the bytes 2 and 1. With another byte layout the
// same cards would get a different value and no longer match a stored one. An empty list gives 0.
std::uint32_t cardsFingerprint(const std::vector<Card> &cards)
{
    std::uint32_t crc = 0;
    for (const Card &card : cards) {
        std::array<char, 2 + kCardRows * kCardColumns> bytes{};
        bytes[0] = static_cast<char>(card.serial & 0xFF);
        bytes[1] = static_cast<char>((card.serial >> 8) & 0xFF);
        for (int r = 0; r < kCardRows; ++r)
            for (int c = 0; c < kCardColumns; ++c)
                bytes[2 + r * kCardColumns + c] = static_cast<char>(card.cells[r][c]);
        crc = lines::crc32({bytes.data(), bytes.size()}, crc);
    }
    return crc;
}

} // namespace tombola::game

namespace tombola::game {

RegisterExtent extentOf(std::string_view text, const RegisterContents &contents)
{
    const std::string_view used = text.substr(0, std::min(contents.usedBytes, text.size()));
    return {used.size(), lines::crc32(used)};
}

std::optional<std::string_view> textAsItWas(std::string_view text, const RegisterExtent &extent)
{
    if (extent.bytes > text.size())
        return std::nullopt;
    const std::string_view before = text.substr(0, static_cast<std::size_t>(extent.bytes));
    if (lines::crc32(before) != extent.crc)
        return std::nullopt;
    return before;
}

} // namespace tombola::game
