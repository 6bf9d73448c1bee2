// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/prizemoney.h"

#include <numeric>
#include <stdexcept>

namespace tombola::game {

namespace {

// In the order of settings.shares, whose index picks the name in moneyProblem().
constexpr const char *kOfPrize[]
    = {"dell'ambo", "del terno", "della quaterna", "della cinquina", "della tombola"};

// "1.234" for 1234: the thousands as Italian writes them.
std::string grouped(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three; i > 0 keeps it
        // from the front, so 123 stays "123".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out;
}

// Turns the reason found by moneyProblem() into an exception. potCents() and prizeShares() call it
// before calculating, and prizeAmounts() and payout() are covered through them.
void check(const MoneySettings &settings)
{
    if (const std::string problem = moneyProblem(settings); !problem.empty())
        throw std::invalid_argument(problem);
}

int tombolinoShareOf(const MoneySettings &settings)
{
    // The default is a quarter of the tombola's share, rounded down: 30 gives 7. A share
    // explicitly set to 0 is kept, since only a missing one is replaced.
    return settings.tombolinoShare.value_or(settings.shares[4] / 4);
}

} // namespace

// Gives the first problem met, or an empty text when the settings are valid. The tombola's own
// share is checked before the tombolino's, which uses it as its upper limit.
std::string moneyProblem(const MoneySettings &settings)
{
    if (settings.priceCents < 1 || settings.priceCents > kMaxCardPriceCents)
        return "il prezzo della cartella dev'essere tra " + euroText(1) + " e "
            + euroText(kMaxCardPriceCents);
    if (settings.cardsSold < 0 || settings.cardsSold > kMaxCardsSold)
        return "le cartelle vendute devono essere tra 0 e " + grouped(kMaxCardsSold);
    if (settings.blocksSold < 0 || settings.blocksSold > kBlocks)
        return "i blocchi del tabellone venduti devono essere tra 0 e 6";
    for (std::size_t i = 0; i < settings.shares.size(); ++i)
        if (settings.shares[i] < 0 || settings.shares[i] > 100)
            return std::string("la quota ") + kOfPrize[i] + " dev'essere tra 0% e 100%, non "
                + std::to_string(settings.shares[i]) + "%";
    const int sum = std::accumulate(settings.shares.begin(), settings.shares.end(), 0);
    if (sum != 100)
        return "le quote dei premi devono fare in tutto 100%, ora fanno " + std::to_string(sum) + "%";
    if (settings.tombolinoShare
        && (*settings.tombolinoShare < 0 || *settings.tombolinoShare > settings.shares[4]))
        return "la quota del tombolino viene da quella della tombola: dev'essere tra 0% e "
            + std::to_string(settings.shares[4]) + "%, non " + std::to_string(*settings.tombolinoShare) + "%";
    return {};
}

std::int64_t potCents(const MoneySettings &settings)
{
    // Has to come before the product, whose bound rests on the limits checked here.
    check(settings);
    // At most 1000 euro times 100006: far inside 64 bits, and inside them
    // again when multiplied by 100 below.
    return settings.priceCents * (static_cast<std::int64_t>(settings.cardsSold) + settings.blocksSold);
}

std::vector<int> prizeShares(const MoneySettings &settings, bool tombolino)
{
    check(settings);
    std::vector<int> shares(settings.shares.begin(), settings.shares.end());
    // The tombolino's share is moved, not added, so the total stays 100: shares of 10, 15, 20, 25
    // and 30 with no tombolino share set become 10, 15, 20, 25, 23 and 7.
    if (tombolino) {
        const int share = tombolinoShareOf(settings);
        shares[4] -= share;
        shares.push_back(share);
    }
    return shares;
}

std::vector<std::int64_t> prizeAmounts(const MoneySettings &settings, bool tombolino)
{
    const std::int64_t pot = potCents(settings);
    const std::vector<int> shares = prizeShares(settings, tombolino);
    std::vector<std::int64_t> amounts;
    std::int64_t given = 0;
    for (const int share : shares) {
        // Division rounds down, so the amounts never exceed the pot. With 1001 cents and shares of
        // 10, 15, 20, 25 and 30 they are 100, 150, 200, 250 and 300; the cent left over brings the
        // tombola to 301.
        amounts.push_back(pot * share / 100);
        given += amounts.back();
    }
    // The cents lost in rounding go to the tombola.
    amounts[4] += pot - given;
    return amounts;
}

std::vector<std::int64_t> splitAmong(std::int64_t amountCents, int winners)
{
    if (amountCents < 0 || winners < 0)
        throw std::invalid_argument("importo o vincitori negativi");
    // Returns before the division below, which zero winners would make invalid.
    if (winners == 0)
        return {};
    std::vector<std::int64_t> parts(static_cast<std::size_t>(winners), amountCents / winners);
    // The remainder is smaller than the number of winners, so one cent each to the first ones uses
    // it up: 1000 cents among three give 334, 333 and 333, which add up to the amount again.
    const std::int64_t left = amountCents % winners;
    for (std::int64_t i = 0; i < left; ++i)
        ++parts[static_cast<std::size_t>(i)];
    return parts;
}

Payout payout(const MoneySettings &settings, const GameOptions &options,
              const std::vector<AwardedPrize> &awarded)
{
    Payout result;
    result.potCents = potCents(settings);
    const std::vector<std::int64_t> amounts = prizeAmounts(settings, options.tombolino);
    // The position of an amount is also the value of its Prize, so the order of prizeShares() and
    // that of the enumerators must stay in step.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        PrizePayout prize;
        prize.prize = static_cast<Prize>(i);
        prize.amountCents = amounts[i];
        // A prize listed without winners counts as not awarded, and its amount goes to
        // unawardedCents.
        for (const AwardedPrize &won : awarded)
            if (won.prize == prize.prize && !won.winners.empty()) {
                prize.awarded = true;
                prize.perWinnerCents = splitAmong(amounts[i], static_cast<int>(won.winners.size()));
            }
        // As the amounts add up to the pot, those of the awarded prizes and unawardedCents
        // together always make potCents.
        if (!prize.awarded)
            result.unawardedCents += amounts[i];
        result.prizes.push_back(std::move(prize));
    }
    return result;
}

std::string euroText(std::int64_t cents)
{
    const bool negative = cents < 0;
    // The magnitude without overflow, even for the smallest value.
    const std::uint64_t magnitude
        = negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    const std::uint64_t hundredths = magnitude % 100;
    // The sign is written apart because the magnitude has none; this way -5 cents keeps its minus
    // although the euro part is 0: "-0,05 €".
    std::string out = negative ? "-" : "";
    out += grouped(magnitude / 100);
    // Pads the cents to two digits: 123405 gives "1.234,05 €", where the bare number would read as
    // ",5".
    out += hundredths < 10 ? ",0" : ",";
    out += std::to_string(hundredths);
    out += " €";
    return out;
}

} // namespace tombola::game
