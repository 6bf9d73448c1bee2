#include "game/register.h"

#include "game/lines.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tombola::game {

namespace {

constexpr std::string_view kFormat = "tombola-registro";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kEmptyCell = "-";
// The serial, then the 27 cells row by row.
constexpr std::size_t kCardFields = 1 + kCardRows * kCardColumns;
constexpr std::string_view kPage = "pagina";
// Each page state as written, in the order of PageState.
constexpr std::array<std::string_view, 8> kPageStates = {"in stampa",
                                                         "stampata",
                                                         "non stampata",
                                                         "stampata alla stampante",
                                                         "annullata alla stampante",
                                                         "interrotta alla stampante",
                                                         "esito sconosciuto",
                                                         "annullata dal programma"};

bool isVerdict(PageState state)
{
    return state >= PageState::PrintedAtPrinter;
}
// More pages than a run can have: 32,767 cards make 5462 sheets.
constexpr int kMaxPage = 9999;

void appendNumber(std::string &out, int value)
{
    std::array<char, 12> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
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
        if (!n || *n == 0) {
            problem = "cartella " + std::to_string(card.serial) + ": casella non valida «"
                + std::string(field.substr(0, 20)) + "»";
            return std::nullopt;
        }
        card.cells[(i - 1) / kCardColumns][(i - 1) % kCardColumns] = static_cast<std::uint8_t>(*n);
    }
    if (const std::string why = cardProblem(card); !why.empty()) {
        problem = "cartella " + std::to_string(card.serial) + ": " + why;
        return std::nullopt;
    }
    return card;
}

} // namespace

std::string registerHeader(std::string_view runStart)
{
    std::string body(kFormat);
    body += ';';
    body += kVersion;
    body += ';';
    body += lines::escaped(runStart);
    return lines::sealed(body);
}

std::string pageLine(int page, PageState state)
{
    std::string body(kPage);
    body += ';';
    appendNumber(body, page);
    body += ';';
    body += kPageStates[static_cast<std::size_t>(state)];
    return lines::sealed(body);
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
    std::array<std::string_view, 4> header{};
    const std::size_t headerFields = lines::split(line.text, header);
    if (headerFields < 2 || header[0] != kFormat) {
        contents.problems = {{1, "non è un registro delle cartelle"}};
        return contents;
    }
    if (header[1] != kVersion) {
        contents.problems = {{1,
                              "versione del registro sconosciuta «" + std::string(header[1].substr(0, 20))
                                  + "»: il registro viene da una versione più recente del programma"}};
        return contents;
    }
    if (!line.complete) {
        contents.problems = {{1, "la prima riga è incompleta: il registro non contiene cartelle"}};
        return contents;
    }
    contents.readable = true;
    const std::optional<std::string_view> body = lines::unsealed(line.text);
    std::optional<std::string> runStart;
    if (body && lines::split(*body, header) == 3)
        runStart = lines::unescaped(header[2]);
    if (runStart)
        contents.runStart = std::move(*runStart);
    else
        problems.add(1, "la prima riga è danneggiata: l'ora della stampa non si legge");

    // The line where each serial was first seen, to name it on a repeat.
    std::vector<int> seenOnLine;
    // Each card's page, 0 for none; the state of each page seen.
    std::vector<int> pageOfCard;
    std::vector<std::optional<PageState>> pages(kMaxPage + 1);
    int page = 0;
    std::array<std::string_view, kCardFields> fields{};
    while (reader.next(line)) {
        if (!line.complete) {
            problems.add(line.number, "riga incompleta: il file si interrompe a metà della riga");
            break;
        }
        const std::optional<std::string_view> cardBody = lines::unsealed(line.text);
        if (!cardBody) {
            problems.add(line.number, "riga danneggiata: il codice di controllo non corrisponde");
            continue;
        }
        const std::size_t count = lines::split(*cardBody, fields);
        if (count == 3 && fields[0] == kPage) {
            const std::optional<int> number = lines::decimal(fields[1], kMaxPage);
            const auto state = std::find(kPageStates.begin(), kPageStates.end(), fields[2]);
            if (!number || *number == 0 || state == kPageStates.end()) {
                problems.add(line.number, "riga di pagina non valida");
                continue;
            }
            const auto said = static_cast<PageState>(state - kPageStates.begin());
            std::optional<PageState> &known = pages[static_cast<std::size_t>(*number)];
            // A verdict follows a page the print service took, or one given
            // up while sent; every other state follows only its sending.
            const bool follows = said == PageState::Sending ? !known.has_value()
                : isVerdict(said) ? known == PageState::Sending || known == PageState::Printed
                                  : known == PageState::Sending;
            if (!follows) {
                problems.add(line.number,
                             "la pagina " + std::to_string(*number)
                                 + (said == PageState::Sending ? " compare già prima"
                                        : isVerdict(said) && known && isVerdict(*known)
                                        ? " ha già un esito dalla stampante"
                                        : " non era stata inviata"));
                continue;
            }
            known = said;
            if (said == PageState::Sending)
                page = *number;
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
    // sent stay, and are named.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contents.cards.size(); ++i) {
        const int p = pageOfCard[i];
        const std::optional<PageState> state
            = p == 0 ? PageState::Printed : pages[static_cast<std::size_t>(p)];
        if (state == PageState::NotPrinted || state == PageState::CanceledByProgram)
            continue;
        contents.cardsWithCanceled.push_back(contents.cards[i]);
        if (state == PageState::CanceledAtPrinter) {
            contents.canceledAtPrinter.push_back(contents.cards[i]);
            continue;
        }
        if (state == PageState::Sending)
            contents.unconfirmed.push_back(contents.cards[i].serial);
        // A page whose end the service never told was taken, as every page
        // before the printer's word was: it plays without a word.
        if (state == PageState::AbortedAtPrinter)
            contents.unconfirmedByPrinter.push_back(contents.cards[i].serial);
        contents.cards[kept++] = contents.cards[i];
    }
    contents.cards.resize(kept);
    contents.problems = problems.take();
    return contents;
}

std::string mergeCards(std::vector<Card> &into, const std::vector<Card> &more)
{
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
        held = &card;
    }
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
