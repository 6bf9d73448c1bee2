// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/summary.h"

#include "board/texts.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tombola::board {

namespace {

using Kind = SummaryLine::Kind;

// The empty check comes first because at(0) needs a character to exist. Only the first letter
// changes, the rest keeps its case.
QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.at(0).toUpper() + text.mid(1);
}

// The name is a string_view, which need not end in a zero byte, so its length is passed along with
// its data.
QString prizeTitle(game::Prize prize)
{
    const std::string_view name = game::prizeName(prize);
    return capitalised(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// Text in any other form gives an invalid QDateTime rather than an error, so callers test
// isValid() before formatting it.
QDateTime startedAt(const QString &started)
{
    return QDateTime::fromString(started, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The tests run from the most specific to the least: a finished game whose last award is a Tombola
// or a Tombolino names that prize and its draw, and any other finished game falls through to the
// sentence about the 90 numbers. An unfinished game gives only its count of draws.
QString howItEnded(const game::Game &game)
{
    const auto drawn = static_cast<int>(game.draws().size());
    // The award list must be known to hold something before back() is called on it.
    if (game.finished() && !game.awarded().empty()) {
        const game::AwardedPrize &last = game.awarded().back();
        if (last.prize == game::Prize::Tombola || last.prize == game::Prize::Tombolino)
            return QStringLiteral("Finita con %1 al %2° estratto.")
                .arg(prizeWithArticle(last.prize))
                .arg(last.draw);
    }
    if (game.finished())
        return QStringLiteral("Finita: estratti tutti i 90 numeri.");
    return QStringLiteral("Non ancora finita: %1 numeri estratti.").arg(drawn);
}

// Singular and plural are worded apart, and blocks are mentioned only when some were sold: 12
// cards and 1 block give "12 cartelle e 1 blocco del tabellone", 12 cards and no block just "12
// cartelle".
QString soldText(const game::MoneySettings &money)
{
    QString sold = money.cardsSold == 1 ? QStringLiteral("1 cartella")
                                        : QStringLiteral("%1 cartelle").arg(money.cardsSold);
    if (money.blocksSold == 1)
        sold += QStringLiteral(" e 1 blocco del tabellone");
    else if (money.blocksSold > 1)
        sold += QStringLiteral(" e %1 blocchi del tabellone").arg(money.blocksSold);
    return sold;
}

} // namespace

// Builds the lines in reading order: title, facts, then each prize followed by its winners, and
// the closing notes on money. A Winner line carries no prize name, so it has meaning only below
// the Prize line it follows.
std::vector<SummaryLine> gameSummary(const SummaryInput &input)
{
    const game::Game &game = input.game;
    const game::GameOptions &options = game.options();
    std::vector<SummaryLine> lines;
    auto add = [&lines](Kind kind, QString text) { lines.push_back({kind, std::move(text)}); };

    add(Kind::Title, QStringLiteral("Riepilogo della partita"));
    const QDateTime started = startedAt(input.started);
    // A start time that cannot be parsed is shown as it was received, so the line is never left
    // blank.
    add(Kind::Fact,
        started.isValid() ? QStringLiteral("Partita del %1, cominciata alle %2.")
                                .arg(started.toString(QStringLiteral("dd/MM/yyyy")),
                                     started.toString(QStringLiteral("HH:mm")))
                          : QStringLiteral("Partita cominciata: %1.").arg(input.started));
    add(Kind::Fact, howItEnded(game));
    add(Kind::Fact, input.cards + QLatin1Char('.'));
    // Said only when the blocks play and some are left out. Zero has its own sentence, since "dal
    // 1 al 0" would make no sense.
    if (options.boardBlocks && options.blocksInPlay < game::kBlocks)
        add(Kind::Fact,
            options.blocksInPlay == 0
                ? QStringLiteral("Nessun blocco del tabellone venduto: i blocchi non giocano.")
                : QStringLiteral("Blocchi del tabellone venduti, i soli in gioco: dal 1 al %1.")
                      .arg(options.blocksInPlay));
    if (options.rowWinsOnce)
        add(Kind::Fact,
            QStringLiteral("Regola della casa: una riga che ha vinto non vince un premio successivo."));
    QStringList numbers;
    for (const int n : game.draws())
        numbers.append(QString::number(n));
    add(Kind::Fact,
        QStringLiteral("Numeri estratti (%1), in ordine: %2.")
            .arg(game.draws().size())
            .arg(numbers.isEmpty() ? QStringLiteral("nessuno") : numbers.join(QStringLiteral(", "))));

    // Stays empty for a game without prize money. The prize loop and the closing notes test it, so
    // amounts appear everywhere or nowhere.
    std::optional<game::Payout> paid;
    if (input.money) {
        paid = game::payout(*input.money, options, game.awarded());
        add(Kind::Fact,
            QStringLiteral("Montepremi: %1, da %2 a %3 l'una.")
                .arg(amountText(paid->potCents), soldText(*input.money),
                     amountText(input.money->priceCents)));
        // A share's position in the list is taken as the value of its Prize, so the two orders
        // must stay in step or percentages would go to the wrong names.
        const std::vector<int> shares = game::prizeShares(*input.money, options.tombolino);
        QStringList parts;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const std::string_view name = game::prizeName(static_cast<game::Prize>(i));
            parts.append(QStringLiteral("%1 %2%")
                             .arg(QString::fromUtf8(name.data(), qsizetype(name.size())))
                             .arg(shares[i]));
        }
        add(Kind::Fact, QStringLiteral("Quote: %1.").arg(parts.join(QStringLiteral(", "))));
    }

    const std::vector<game::Prize> passed = game.passedOver();
    // The sixth prize is listed only when the tombolino is played; otherwise p stops at 4. The
    // same p indexes paid->prizes below.
    const int prizes = options.tombolino ? 6 : 5;
    for (int p = 0; p < prizes; ++p) {
        const auto prize = static_cast<game::Prize>(p);
        const auto won = std::find_if(game.awarded().begin(), game.awarded().end(),
                                      [prize](const game::AwardedPrize &a) { return a.prize == prize; });
        const game::PrizePayout *part = paid ? &paid->prizes[static_cast<std::size_t>(p)] : nullptr;
        if (won != game.awarded().end()) {
            // Draws are counted from 1 and the vector from 0: a prize won at draw 14 reads element
            // 13.
            const int number = game.draws()[static_cast<std::size_t>(won->draw - 1)];
            QString heading = QStringLiteral("%1 — %2, %3° estratto")
                                  .arg(prizeTitle(prize), numberWithArticle(number))
                                  .arg(won->draw);
            if (part)
                heading += QStringLiteral(" — ") + amountText(part->amountCents);
            add(Kind::Prize, heading);
            for (std::size_t w = 0; w < won->winners.size(); ++w) {
                QString winner = winnerText(won->winners[w]);
                // Amounts are matched to winners by position. A winner beyond the end of the
                // amounts is still listed, without a sum.
                if (part && w < part->perWinnerCents.size())
                    winner += QStringLiteral(" — ") + amountText(part->perWinnerCents[w]);
                add(Kind::Winner, winner);
            }
        } else {
            // The Italian participle agrees with the prize: "non assegnata" for these three, "non
            // assegnato" for the others. The same choice serves "passata" or "passato" below.
            const bool feminine = prize == game::Prize::Quaterna || prize == game::Prize::Cinquina
                || prize == game::Prize::Tombola;
            QString heading
                = QStringLiteral("%1 — non assegnat%2").arg(prizeTitle(prize), feminine ? "a" : "o");
            if (std::find(passed.begin(), passed.end(), prize) != passed.end())
                heading += QStringLiteral(", passat%1 per la regola della casa").arg(feminine ? "a" : "o");
            if (part)
                heading += QStringLiteral(": la sua quota di %1 resta da assegnare")
                               .arg(amountText(part->amountCents));
            add(Kind::Prize, heading);
        }
        // Runs after both branches, so a prize set aside at one draw and won at a later one shows
        // its winners first, then those set aside.
        for (const game::AwardedPrize &aside : game.setAsides())
            if (aside.prize == prize)
                for (const game::Winner &winner : aside.winners)
                    add(Kind::Winner,
                        QStringLiteral("%1 — accantonata al %2° estratto: nessuno la reclamava")
                            .arg(winnerText(winner))
                            .arg(aside.draw));
    }
    if (paid) {
        // The awarded sum is the pot less what is unawarded, so the two figures add up to the pot:
        // 5000 cents with 1200 unawarded leave 3800.
        add(Kind::Note,
            QStringLiteral("Premi assegnati: %1; non assegnati: %2.")
                .arg(amountText(paid->potCents - paid->unawardedCents), amountText(paid->unawardedCents)));
        add(Kind::Note, optionsLabel(OptionsLabel::CentsRule));
    }
    return lines;
}

// The time is written with hyphens because Windows forbids colons in file names: 21:05:33 becomes
// 21-05. Seconds are dropped, so games begun within the same minute share a name, as do those
// whose start cannot be parsed.
QString summaryFileName(const QString &started)
{
    const QDateTime at = startedAt(started);
    return at.isValid()
        ? QStringLiteral("riepilogo-%1.pdf").arg(at.toString(QStringLiteral("yyyy-MM-dd_HH-mm")))
        : QStringLiteral("riepilogo.pdf");
}

} // namespace tombola::board
