// Feeds arbitrary text to the register and journal readers and checks what
// must hold for every input; any breach aborts, and the fuzzer keeps the
// input.
#include "game/journal.h"
#include "game/lines.h"
#include "game/register.h"

#include <bitset>
#include <cstdint>
#include <cstdlib>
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
    std::set<int> serials;
    for (const Card &card : read.cards) {
        check(cardProblem(card).empty());
        check(serials.insert(card.serial).second);
    }
    // The cards of a page cut off while sent are among those kept.
    for (const int serial : read.unconfirmed)
        check(serials.count(serial) == 1);
    check(read.problems.size() <= lines::Problems::kListed + 1);
    int previous = 0;
    for (const ReadProblem &problem : read.problems) {
        check(problem.line > previous && !problem.message.empty());
        previous = problem.line;
    }
    // What was accepted, written again, reads back the same and clean.
    std::string again = registerHeader(read.runStart);
    for (const Card &card : read.cards)
        again += registerLine(card);
    const RegisterContents reread = readRegister(again);
    check(reread.readable && reread.problems.empty() && reread.cards == read.cards
          && reread.runStart == read.runStart);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkRegister(text);
    checkJournal(text);
    return 0;
}
