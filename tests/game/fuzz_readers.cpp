// Feeds arbitrary text to the register and journal readers and checks what
// must hold for every input; any breach aborts, and the fuzzer keeps the
// input. An input is read as it is, or with every line sealed afresh with a
// correct checksum, so that the parsers behind the checksums (cards, page
// lines, first lines, events) see the mutated fields too.
#include "game/journal.h"
#include "game/lines.h"
#include "game/register.h"

#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace tombola::game;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRegister(std::string_view text)
{
    const RegisterContents read = readRegister(text);
    if (!read.readable) {
        check(read.cards.empty() && read.problems.size() == 1 && read.problems[0].line == 1);
        return;
    }
    check(read.version == 1 || read.version == 2);
    check(read.version == 2 || (read.sheetWindow.empty() && !read.style && !read.ended));
    std::set<int> serials;
    for (const Card &card : read.cards) {
        check(cardProblem(card).empty());
        check(serials.insert(card.serial).second);
    }
    // The cards of a page cut off while sent are among those kept.
    for (const int serial : read.unconfirmed)
        check(serials.count(serial) == 1);
    // A register without cards says so first, at line 0; the others come
    // in the order of their lines.
    check(read.cards.empty() == (!read.problems.empty() && read.problems[0].line == 0));
    check(read.problems.size() <= lines::Problems::kListed + 2);
    int previous = -1;
    for (const ReadProblem &problem : read.problems) {
        check(problem.line > previous && !problem.message.empty());
        previous = problem.line;
    }
    // The part the cards come from gives the same cards again.
    check(read.usedBytes <= text.size());
    const std::optional<std::string_view> used = textAsItWas(text, extentOf(text, read));
    check(used && used->size() == read.usedBytes);
    const RegisterContents part = readRegister(*used);
    check(part.cards == read.cards && part.unconfirmed == read.unconfirmed);
    // What was accepted, written again, reads back the same and clean.
    const bool version1 = read.version == 1;
    std::string again = version1 ? registerHeader(read.runStart)
                                 : registerHeader(RunOrigin{read.runStart, read.sheetWindow, read.style});
    for (const Card &card : read.cards)
        again += registerLine(card);
    const RegisterContents reread = readRegister(again);
    const bool sound = version1 || !read.sheetWindow.empty();
    check(reread.readable && reread.cards == read.cards && reread.runStart == read.runStart
          && reread.sheetWindow == read.sheetWindow && reread.style == read.style);
    check(reread.problems.size() == (read.cards.empty() ? 1u : 0u) + (sound ? 0u : 1u));
}

void checkJournal(std::string_view text)
{
    const JournalContents read = readJournal(text);
    check(read.problems.size() <= 1);
    if (!read.readable) {
        check(read.events.empty() && read.problems.size() == 1 && read.problems[0].line == 1);
        return;
    }
    if (!read.problems.empty())
        check(read.problems[0].line >= static_cast<int>(read.events.size()) + 2);
    std::bitset<kNumbers + 1> drawn;
    std::vector<int> draws;
    for (const JournalEvent &event : read.events) {
        if (event.kind == JournalEvent::Kind::Draw) {
            check(event.number >= 1 && event.number <= kNumbers && !drawn[event.number]);
            drawn[event.number] = true;
            draws.push_back(event.number);
        } else if (event.kind == JournalEvent::Kind::Undo) {
            check(!draws.empty());
            drawn[draws.back()] = false;
            draws.pop_back();
        }
    }
    std::string again = journalHeader(read.start);
    for (const JournalEvent &event : read.events)
        again += journalLine(event);
    const JournalContents reread = readJournal(again);
    check(reread.readable && reread.problems.empty() && reread.start == read.start
          && reread.events == read.events);

    // Without cards the game either takes the events or says why not.
    JournalStart noCards = read.start;
    noCards.cardCount = 0;
    noCards.cardsFingerprint = cardsFingerprint({});
    try {
        const Game game = replay(noCards, {}, read.events);
        check(game.draws() == draws);
    } catch (const std::invalid_argument &) {}
}

// The text with every line sealed afresh: what stood before its checksum
// (or the whole line, where it had none) gets a correct one. Ends of line,
// "\r\n" and a last line without one, stay as they were, as does a byte
// order mark before the first line.
std::string resealed(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 64);
    if (text.starts_with("\xEF\xBB\xBF")) {
        out += text.substr(0, 3);
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view body = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const bool crlf = end != std::string_view::npos && body.ends_with('\r');
        if (crlf)
            body.remove_suffix(1);
        const std::size_t seal = body.size() >= 10 ? body.size() - 10 : std::string_view::npos;
        if (seal != std::string_view::npos && body.substr(seal, 2) == ";#"
            && lines::parseHex8(body.substr(seal + 2)))
            body = body.substr(0, seal);
        std::string line = lines::sealed(body);
        if (end == std::string_view::npos)
            line.pop_back();
        else if (crlf)
            line.insert(line.size() - 1, "\r");
        out += line;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // Half the inputs, by the length's parity, are read as they are and
    // half sealed afresh: both kinds are fuzzed in the time that one took,
    // and an input always takes the same way.
    if (size % 2 == 0) {
        checkRegister(text);
        checkJournal(text);
    } else {
        const std::string sealed = resealed(text);
        checkRegister(sealed);
        checkJournal(sealed);
    }
    return 0;
}
