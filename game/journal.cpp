// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/journal.h"

#include "game/lines.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <stdexcept>

namespace tombola::game {

namespace {

constexpr std::string_view kFormat = "tombola-partita";
// The versions read; the last is the one written.
constexpr std::string_view kVersion1 = "1";
// journalHeader() writes this version, while readJournal() takes both.
constexpr std::string_view kVersion2 = "2";
// From version 2: the part of the register named just before.
constexpr std::string_view kExtentKey = "parte";
// Fields of a newer version whose names begin so change how the game is
// played: a reader that does not know one cannot replay the game.
constexpr std::string_view kRulePrefix = "regola-";
// The house rules this version plays, each written only when on, so that a
// game without them stays readable by the programs before them.
constexpr std::string_view kRowWinsOnce = "regola-riga-una-volta";
// Fewer of the board's blocks play than its six (the holder sold some):
// a reader that knows it not would let the others win.
constexpr std::string_view kBlocksInPlay = "regola-blocchi-in-gioco";
// The event words are shared by journalLine() and parseEvent(). Changing one makes the journals
// already written unreadable.
constexpr std::string_view kDraw = "estratto";
constexpr std::string_view kUndo = "annulla";
constexpr std::string_view kConfirm = "conferma";
// The prize money's fields, from version 2.
constexpr std::string_view kPriceKey = "prezzo";
// A key has to match right up to its '=', so these names can share parts without being confused.
constexpr std::string_view kSoldKey = "vendute";
constexpr std::string_view kBlocksSoldKey = "blocchi-venduti";
constexpr std::string_view kSharesKey = "quote";
constexpr std::string_view kSetAside = "accantona";
// Name, version, the two options, card count, fingerprint, start; then one
// field per register.
constexpr std::size_t kFixedFields = 7;
// parseStart() refuses a journal that names more registers than this.
constexpr std::size_t kMaxRegisters = 100;
// Room for a part of each register and for the fields of newer versions.
constexpr std::size_t kMaxFields = kFixedFields + 2 * kMaxRegisters + 32;

// The value of "key=value", or empty when the field has another key.
std::optional<std::string_view> valueOf(std::string_view field, std::string_view key)
{
    // The length test makes sure there is a character after the key. For the key "parte", the
    // field "partenza=1" is refused because 'n' stands where '=' should. "parte=" gives an empty
    // value, which differs from no value.
    if (field.size() <= key.size() || !field.starts_with(key) || field[key.size()] != '=')
        return std::nullopt;
    return field.substr(key.size() + 1);
}

std::optional<bool> parseFlag(std::string_view field, std::string_view key)
{
    // Empty covers both another key and a value other than 0 or 1. Callers that must tell the two
    // apart ask valueOf() first.
    const std::optional<std::string_view> value = valueOf(field, key);
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return std::nullopt;
}

std::optional<RegisterExtent> parseExtent(std::string_view text)
{
    // The text is the size in bytes, a comma and the checksum. Both halves must parse, or the
    // whole part is refused.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> bytes = lines::decimal(text.substr(0, comma), int(kMaxRegisterBytes));
    const std::optional<std::uint32_t> crc = lines::parseHex8(text.substr(comma + 1));
    if (!bytes || !crc)
        return std::nullopt;
    return RegisterExtent{static_cast<std::uint64_t>(*bytes), *crc};
}

// The money's fields as they are met; all but the blocks sold are needed
// once any is there, and each comes at most once.
struct MoneyFields
{
    // Optional rather than zero, so that a price or count of 0 differs from a field not met yet,
    // and a second one can be recognised.
    std::optional<int> price;
    std::optional<int> sold;
    std::optional<int> blocksSold;
    std::optional<std::vector<int>> shares;
    bool any = false;

    // False when the field is one of the money's but malformed or repeated;
    // known tells whether it was one of them.
    bool take(std::string_view field, bool &known)
    {
        // Set before the keys are tried, so that a malformed money field still counts as one. Only
        // a field with none of the four keys reaches the end, where known turns false and the
        // caller tries other keys.
        known = true;
        if (const std::optional<std::string_view> v = valueOf(field, kPriceKey))
            return once(price, lines::decimal(*v, int(kMaxCardPriceCents)));
        if (const std::optional<std::string_view> v = valueOf(field, kSoldKey))
            return once(sold, lines::decimal(*v, kMaxCardsSold));
        if (const std::optional<std::string_view> v = valueOf(field, kBlocksSoldKey))
            return once(blocksSold, lines::decimal(*v, kBlocks));
        if (const std::optional<std::string_view> v = valueOf(field, kSharesKey)) {
            // This list does not go through once(), so it makes its own test for a repeated field.
            if (shares)
                return false;
            std::vector<int> parsed;
            std::string_view rest = *v;
            // Up to seven values are read although six is the most allowed: the seventh is enough
            // for the size test below to refuse a list that is too long.
            while (parsed.size() < 7) {
                const std::size_t comma = rest.find(',');
                const std::optional<int> share = lines::decimal(rest.substr(0, comma), 100);
                if (!share)
                    return false;
                parsed.push_back(*share);
                // Without a comma, substr(0, npos) above took all that was left, so this was the
                // last share.
                if (comma == std::string_view::npos)
                    break;
                rest = rest.substr(comma + 1);
            }
            // Five shares are for the ordinary prizes; a sixth is the tombolino's. Only the number
            // of values tells the two forms apart.
            if (parsed.size() != 5 && parsed.size() != 6)
                return false;
            shares = std::move(parsed);
            any = true;
            return true;
        }
        known = false;
        return true;
    }

    // The settings, or empty when the journal has none; false when they are
    // incomplete or out of bounds.
    bool settings(std::optional<MoneySettings> &out) const
    {
        // No money field at all is a valid journal, and out stays empty.
        if (!any)
            return true;
        // A price alone, for example, sets any but is refused here, since the number sold and the
        // shares are missing.
        if (!price || !sold || !shares)
            return false;
        MoneySettings money;
        money.priceCents = *price;
        money.cardsSold = *sold;
        // A missing field for the blocks sold means none were sold.
        money.blocksSold = blocksSold.value_or(0);
        std::copy_n(shares->begin(), money.shares.size(), money.shares.begin());
        if (shares->size() == 6)
            money.tombolinoShare = (*shares)[5];
        // The same test journalHeader() makes before writing, so settings it accepted are accepted
        // again on reading.
        if (!moneyProblem(money).empty())
            return false;
        out = money;
        return true;
    }

private:
    bool once(std::optional<int> &slot, std::optional<int> value)
    {
        // Refuses a field that came before, since slot is full, as well as a value that did not
        // parse.
        if (slot || !value)
            return false;
        slot = value;
        any = true;
        return true;
    }
};

// The first line's fields; with a rule of a newer version, rule names it.
std::optional<JournalStart> parseStart(std::string_view body, bool version1, std::string &rule)
{
    // Room for 7 + 2 * 100 + 32 = 239 fields.
    std::array<std::string_view, kMaxFields> fields{};
    const std::size_t count = lines::split(body, fields);
    // Version 1 has only registers after the fixed fields, so it stops at 107. The lower bound
    // must hold before fields[2] to fields[6] are read.
    if (count < kFixedFields || count > (version1 ? kFixedFields + kMaxRegisters : fields.size()))
        return std::nullopt;
    JournalStart start;
    // The fixed fields are found by position, and each must also carry its own key. The first two,
    // name and version, were tested by readJournal() before this call.
    const std::optional<bool> blocks = parseFlag(fields[2], "blocchi");
    const std::optional<bool> tombolino = parseFlag(fields[3], "tombolino");
    const std::optional<std::string_view> cardCount = valueOf(fields[4], "cartelle");
    const std::optional<std::string_view> fingerprint = valueOf(fields[5], "impronta");
    const std::optional<std::string_view> started = valueOf(fields[6], "inizio");
    if (!blocks || !tombolino || !cardCount || !fingerprint || !started)
        return std::nullopt;
    start.options.boardBlocks = *blocks;
    start.options.tombolino = *tombolino;
    const std::optional<int> cards = lines::decimal(*cardCount, kMaxSerial);
    const std::optional<std::uint32_t> print = lines::parseHex8(*fingerprint);
    std::optional<std::string> when = lines::unescaped(*started);
    if (!cards || !print || !when)
        return std::nullopt;
    start.cardCount = *cards;
    start.cardsFingerprint = *print;
    start.started = std::move(*when);
    MoneyFields money;
    bool seenBlocksInPlay = false;
    for (std::size_t i = kFixedFields; i < count; ++i) {
        // In version 1 whatever is not a register gets through to the name test below and is
        // refused there.
        const std::optional<std::string_view> field = valueOf(fields[i], "registro");
        bool moneyField = false;
        // Asked only of version 2 fields that are not registers. False means a money field that is
        // malformed or repeated, which refuses the whole line.
        if (!version1 && !field && !money.take(fields[i], moneyField))
            return std::nullopt;
        if (moneyField)
            continue;
        if (!version1 && !field) {
            // A register's part follows its name; other fields are of newer
            // versions, passed over unless they change the game.
            if (const std::optional<std::string_view> part = valueOf(fields[i], kExtentKey)) {
                // A part belongs to the last register named. It is refused when no register came
                // before it or when that register already has one; the empty test comes first
                // because back() needs an element.
                const std::optional<RegisterExtent> extent = parseExtent(*part);
                if (!extent || start.registers.empty() || start.extents.back())
                    return std::nullopt;
                start.extents.back() = extent;
            } else if (valueOf(fields[i], kRowWinsOnce)) {
                // The rule is written only when on, so a value of 0 is refused, as is the field
                // coming twice.
                if (parseFlag(fields[i], kRowWinsOnce) != true || start.options.rowWinsOnce)
                    return std::nullopt;
                start.options.rowWinsOnce = true;
            } else if (const std::optional<std::string_view> inPlay = valueOf(fields[i], kBlocksInPlay)) {
                // The bound is five, not six: when all six blocks play, the field is left out and
                // the default stands.
                const std::optional<int> blocks = lines::decimal(*inPlay, kBlocks - 1);
                if (!blocks || seenBlocksInPlay)
                    return std::nullopt;
                seenBlocksInPlay = true;
                start.options.blocksInPlay = *blocks;
            } else if (fields[i].starts_with(kRulePrefix)) {
                // The name is handed out although the result is empty, so that readJournal() can
                // report an unknown rule instead of a damaged line.
                rule = fields[i].substr(0, fields[i].find('='));
                return std::nullopt;
            } else if (fields[i].find('=') == std::string_view::npos) {
                // An unknown "key=value" is passed over, but a field with no '=' has no known form
                // and refuses the line.
                return std::nullopt;
            }
            continue;
        }
        std::optional<std::string> name = field ? lines::unescaped(*field) : std::nullopt;
        // The size is tested before the push, so the hundredth register is taken and the next one
        // refused.
        if (!name || start.registers.size() == kMaxRegisters)
            return std::nullopt;
        start.registers.push_back(std::move(*name));
        // Keeps extents as long as registers in version 2, with an empty place that a part may
        // fill later.
        if (!version1)
            start.extents.emplace_back();
    }
    // Waits for the end of the loop, because the money's fields may come in any order and are
    // judged together.
    if (!money.settings(start.money))
        return std::nullopt;
    // All unknown, as in version 1: no parts at all.
    if (std::none_of(start.extents.begin(), start.extents.end(),
                     [](const std::optional<RegisterExtent> &e) { return e.has_value(); }))
        start.extents.clear();
    return start;
}

std::optional<JournalEvent> parseEvent(std::string_view body)
{
    // The number of fields is tested along with the word, so an undo with a number after it is not
    // taken for an undo.
    std::array<std::string_view, 2> fields{};
    const std::size_t count = lines::split(body, fields);
    if (count == 1 && fields[0] == kUndo)
        return JournalEvent{JournalEvent::Kind::Undo, 0};
    if (count == 1 && fields[0] == kConfirm)
        return JournalEvent{JournalEvent::Kind::Confirm, 0};
    if (count == 1 && fields[0] == kSetAside)
        return JournalEvent{JournalEvent::Kind::SetAside, 0};
    // The number needs its own lower test, since the bound given to decimal() is only the upper
    // one.
    if (count == 2 && fields[0] == kDraw)
        if (const std::optional<int> n = lines::decimal(fields[1], kNumbers); n && *n >= 1)
            return JournalEvent{JournalEvent::Kind::Draw, *n};
    return std::nullopt;
}

// What can be told of a sequence of events without the cards: a number is
// drawn at most once until undone, an undo needs a draw, and a confirmation
// follows the draw whose prize it confirms.
class EventCheck
{
public:
    // Under the house rule a row prize's confirmation may leave the tombola
    // pending on the same draw: a confirmation then follows another.
    explicit EventCheck(bool confirmsInARow) : m_confirmsInARow(confirmsInARow) {}

    // Empty when the event can follow the ones before; otherwise why not.
    std::string apply(const JournalEvent &event)
    {
        // The kind before this one is kept aside, as m_previous takes the new one at once, even
        // when the event is refused. That does no harm to readJournal(), which stops at the first
        // refusal.
        const JournalEvent::Kind previous = m_previous;
        m_previous = event.kind;
        switch (event.kind) {
        case JournalEvent::Kind::Draw:
            // parseEvent() lets through only 1 to 90, which the set's 91 places can hold.
            if (m_drawn[static_cast<std::size_t>(event.number)])
                return "il numero " + std::to_string(event.number) + " risulta estratto due volte";
            m_drawn[static_cast<std::size_t>(event.number)] = true;
            m_draws.push_back(event.number);
            return {};
        case JournalEvent::Kind::Undo:
            if (m_draws.empty())
                return "un annullamento senza numeri estratti";
            // Frees the number again: drawing 5, undoing and drawing 5 once more is accepted.
            m_drawn[static_cast<std::size_t>(m_draws.back())] = false;
            m_draws.pop_back();
            return {};
        case JournalEvent::Kind::Confirm:
            // Looks only at the order. Under the house rule even three confirmations in a row pass
            // here; replay() throws at one that finds nothing pending.
            if (previous != JournalEvent::Kind::Draw
                && !(m_confirmsInARow && previous == JournalEvent::Kind::Confirm))
                return "una conferma che non segue un'estrazione";
            return {};
        case JournalEvent::Kind::SetAside:
            if (previous != JournalEvent::Kind::Draw)
                return "una vincita accantonata che non segue un'estrazione";
            return {};
        }
        return {};
    }

private:
    bool m_confirmsInARow = false;
    std::bitset<kNumbers + 1> m_drawn;
    // Kept in order beside the set, because an undo must know which number came last.
    std::vector<int> m_draws;
    // Undo stands for "nothing yet" as well: neither can be confirmed.
    JournalEvent::Kind m_previous = JournalEvent::Kind::Undo;
};

// Gives only the end of a sentence; replay() puts "il numero 5 non si può estrarre: " before it.
std::string refusalReason(DrawRefusal refusal)
{
    switch (refusal) {
    case DrawRefusal::OutOfRange: return "non è tra 1 e 90";
    case DrawRefusal::AlreadyDrawn: return "è già stato estratto";
    case DrawRefusal::AwaitingConfirmation: return "c'è ancora una vincita da confermare";
    case DrawRefusal::GameOver: return "la partita è già finita";
    }
    return {};
}

} // namespace

// Writes the seven fixed fields first and in the order parseStart() expects them by position. The
// rules, the money and the registers follow, each known by its key. Throws std::invalid_argument
// for settings out of bounds, so no line is returned for them.
std::string journalHeader(const JournalStart &start)
{
    std::string body(kFormat);
    body += ';';
    body += kVersion2;
    body += start.options.boardBlocks ? ";blocchi=1" : ";blocchi=0";
    body += start.options.tombolino ? ";tombolino=1" : ";tombolino=0";
    body += ";cartelle=" + std::to_string(start.cardCount);
    body += ";impronta=" + lines::hex8(start.cardsFingerprint);
    body += ";inizio=" + lines::escaped(start.started);
    // Left out when off: parseStart() refuses this field with any value but 1.
    if (start.options.rowWinsOnce) {
        body += ';';
        body += kRowWinsOnce;
        body += "=1";
    }
    if (start.options.blocksInPlay < 0 || start.options.blocksInPlay > kBlocks)
        throw std::invalid_argument("blocchi del tabellone in gioco fuori dai limiti");
    // Five blocks add "regola-blocchi-in-gioco=5". Six add nothing, and the reader falls back on
    // its default.
    if (start.options.boardBlocks && start.options.blocksInPlay < kBlocks)
        body += ';' + std::string(kBlocksInPlay) + '=' + std::to_string(start.options.blocksInPlay);
    if (const std::optional<MoneySettings> &money = start.money) {
        // Settings the reader would refuse would lose the game on resume.
        if (const std::string problem = moneyProblem(*money); !problem.empty())
            throw std::invalid_argument(problem);
        body += ';' + std::string(kPriceKey) + '=' + std::to_string(money->priceCents);
        body += ';' + std::string(kSoldKey) + '=' + std::to_string(money->cardsSold);
        body += ';' + std::string(kBlocksSoldKey) + '=' + std::to_string(money->blocksSold);
        body += ';' + std::string(kSharesKey) + '=';
        // A comma goes before each share but the first; the tombolino's, if there is one, is added
        // last, where settings() looks for it.
        for (std::size_t i = 0; i < money->shares.size(); ++i)
            body += (i == 0 ? "" : ",") + std::to_string(money->shares[i]);
        if (money->tombolinoShare)
            body += ',' + std::to_string(*money->tombolinoShare);
    }
    for (std::size_t i = 0; i < start.registers.size(); ++i) {
        body += ";registro=" + lines::escaped(start.registers[i]);
        // extents may be shorter than registers, or empty. The part must directly follow its
        // register's name, since the reader gives it to the last one named.
        if (i < start.extents.size() && start.extents[i]) {
            body += ';';
            body += kExtentKey;
            body += '=';
            body += std::to_string(start.extents[i]->bytes);
            body += ',';
            body += lines::hex8(start.extents[i]->crc);
        }
    }
    // Sealed as a whole once complete; readJournal() undoes this with unsealed() before it trusts
    // any field past the version.
    return lines::sealed(body);
}

std::string journalLine(const JournalEvent &event)
{
    switch (event.kind) {
    case JournalEvent::Kind::Draw:
        // A draw of 47 has the body "estratto;47"; the other events are a single word.
        return lines::sealed(std::string(kDraw) + ';' + std::to_string(event.number));
    case JournalEvent::Kind::Undo: return lines::sealed(kUndo);
    case JournalEvent::Kind::Confirm: return lines::sealed(kConfirm);
    case JournalEvent::Kind::SetAside: return lines::sealed(kSetAside);
    }
    return {};
}

// Reads the first line, then the events up to the first one that cannot be used. A bad first line
// leaves readable false. A bad event leaves it true, keeps the events before it and adds one
// problem.
JournalContents readJournal(std::string_view text)
{
    JournalContents contents;
    lines::LineReader reader(text);
    lines::Line line;
    if (!reader.next(line)) {
        contents.problems = {{1, "il file è vuoto"}};
        return contents;
    }
    // Name and version are read from the line as it stands, before it is unsealed, so that a
    // journal of a newer version gets its own message instead of being called damaged.
    std::array<std::string_view, 3> head{};
    const std::size_t headFields = lines::split(line.text, head);
    if (headFields < 2 || head[0] != kFormat) {
        contents.problems = {{1, "non è il diario di una partita"}};
        return contents;
    }
    // Must come before parseStart(), which is told only whether the version is 1 and takes
    // anything else for 2.
    if (head[1] != kVersion1 && head[1] != kVersion2) {
        contents.problems = {{1,
                              "versione del diario sconosciuta «" + std::string(head[1].substr(0, 20))
                                  + "»: la partita viene da una versione più recente del programma"}};
        return contents;
    }
    // An incomplete first line is not unsealed at all; it then leaves start empty and is reported
    // below as a game that never began.
    const std::optional<std::string_view> body = line.complete ? lines::unsealed(line.text) : std::nullopt;
    std::string rule;
    std::optional<JournalStart> start = body ? parseStart(*body, head[1] == kVersion1, rule) : std::nullopt;
    // Tested before start, which is empty in this case too and would give the message for a
    // damaged line.
    if (!rule.empty()) {
        contents.problems = {{1,
                              "la partita segue una regola sconosciuta «" + rule.substr(0, 40)
                                  + "»: viene da una versione più recente del programma"}};
        return contents;
    }
    if (!start) {
        contents.problems = {{1,
                              line.complete ? "la prima riga è danneggiata: la partita non si può riprendere"
                                            : "la prima riga è incompleta: la partita non è cominciata"}};
        return contents;
    }
    // From here on the game can be resumed, whatever is wrong with the events.
    contents.readable = true;
    contents.start = std::move(*start);

    // Only the house rule lets one draw lead to two confirmations, so the check has to know the
    // options first.
    EventCheck check(contents.start.options.rowWinsOnce);
    while (reader.next(line)) {
        std::string problem;
        const std::optional<std::string_view> eventBody = lines::unsealed(line.text);
        const std::optional<JournalEvent> event = eventBody ? parseEvent(*eventBody) : std::nullopt;
        // The tests go from the outermost fault inwards. A line cut short would usually fail its
        // checksum too, so it is reported as incomplete first. Only a well-formed event reaches
        // check.apply().
        if (!line.complete)
            problem = "riga incompleta: il file si interrompe a metà della riga";
        else if (!eventBody)
            problem = "riga danneggiata: il codice di controllo non corrisponde";
        else if (!event)
            problem = "riga non valida: un evento sconosciuto";
        else
            problem = check.apply(*event);
        if (problem.empty()) {
            contents.events.push_back(*event);
            continue;
        }
        // Saved now, because the loop below reads the following lines into the same variable.
        const int bad = line.number;
        int following = 0;
        while (reader.next(line))
            ++following;
        if (following > 0)
            problem += following == 1
                ? "; la riga seguente non è usata"
                : "; le " + std::to_string(following) + " righe seguenti non sono usate";
        contents.problems.push_back({bad, std::move(problem)});
        break;
    }
    return contents;
}

// Rebuilds a game by giving its events to a new Game one by one, with the same draw(), undo(),
// confirm() and setAside() as in play. Throws std::invalid_argument at the first event the game
// does not accept, so the caller gets a whole game or none.
Game replay(const JournalStart &start, std::vector<Card> cards, const std::vector<JournalEvent> &events)
{
    // The fingerprint catches a set with the right number of cards but other contents. The message
    // then adds "ma diverse", because the two counts it shows are equal.
    if (static_cast<int>(cards.size()) != start.cardCount
        || cardsFingerprint(cards) != start.cardsFingerprint)
        throw std::invalid_argument(
            "le cartelle non sono quelle della partita: la partita ne aveva "
            + std::to_string(start.cardCount) + ", ne sono state trovate " + std::to_string(cards.size())
            + (static_cast<int>(cards.size()) == start.cardCount ? " ma diverse" : ""));
    // The cards are moved only after the test above, whose message still needs them. The
    // constructor may throw std::invalid_argument as well, for an invalid card or a repeated
    // serial.
    Game game(std::move(cards), start.options);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const JournalEvent &event = events[i];
        const std::string where = "riga " + std::to_string(i + 2) + ": ";
        switch (event.kind) {
        case JournalEvent::Kind::Draw:
            if (const std::optional<DrawRefusal> refusal = game.draw(event.number))
                throw std::invalid_argument(where + "il numero " + std::to_string(event.number)
                                            + " non si può estrarre: " + refusalReason(*refusal));
            break;
        case JournalEvent::Kind::Undo:
            if (!game.undo())
                throw std::invalid_argument(where + "un annullamento senza numeri estratti");
            break;
        case JournalEvent::Kind::Confirm:
            // EventCheck could only see that a draw came before. Whether that draw won anything
            // depends on the cards and is known only here.
            if (!game.confirm())
                throw std::invalid_argument(where + "una conferma senza vincite da confermare");
            break;
        case JournalEvent::Kind::SetAside:
            if (!game.setAside())
                throw std::invalid_argument(where + "una vincita accantonata senza vincite in attesa");
            break;
        }
    }
    return game;
}

} // namespace tombola::game
