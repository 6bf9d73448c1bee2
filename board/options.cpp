// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/options.h"

#include "board/texts.h"
#include "settings/store.h"

#include <QDir>

#include <algorithm>

namespace tombola::board {

namespace {

// The length of the run of ASCII digits at from.
qsizetype digitsAt(const QString &text, qsizetype from)
{
    // Compared with '0' and '9' by hand, as QChar::isDigit takes the digits of other scripts too.
    // A start at the very end of the text gives 0, which typedEuro counts on for "2,".
    qsizetype end = from;
    while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9'))
        ++end;
    return end - from;
}

// The keys of the options file. A renamed key no longer finds the value saved under the old name.
const QString kRowRule = QStringLiteral("regole/riga-una-volta");
const QString kMoney = QStringLiteral("montepremi/attivo");
const QString kPrice = QStringLiteral("montepremi/prezzo");
const QString kSold = QStringLiteral("montepremi/vendute");
const QString kBlocksSold = QStringLiteral("montepremi/blocchi-venduti");
const QString kShares = QStringLiteral("montepremi/quote");
const QString kTombolinoShare = QStringLiteral("montepremi/quota-tombolino");

// A whole number as typed, with a "%" after it allowed; empty when none.
std::optional<int> typedWhole(QString text, int most)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    // Trimmed again for a blank before the sign, as in "25 %".
    text = text.trimmed();
    // Read by hand rather than by a regular expression: the board reads its
    // options as it starts, and compiling one costs more than the reading.
    const qsizetype digits = digitsAt(text, 0);
    // Nine digits at most always fit an int, so toInt cannot overflow. A sign, a comma or a blank
    // inside makes digits shorter than the text, and the text is refused.
    if (digits < 1 || digits > 9 || digits != text.size())
        return std::nullopt;
    const int value = text.toInt();
    if (value > most)
        return std::nullopt;
    return value;
}

QString sentence(const std::string &reason)
{
    // The reason comes as a bare phrase, and is made a sentence for the window. An empty one would
    // give a lone full stop, so the caller tests for that first.
    QString text = QString::fromStdString(reason);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace

bool boardBlocksPlay(const game::GameOptions &options)
{
    // Both are needed: withBoardOptions leaves blocksInPlay at kBlocks when the board has no
    // blocks, and at 0 when money is on and none was sold.
    return options.boardBlocks && options.blocksInPlay > 0;
}

std::optional<game::MoneySettings> moneyFor(const BoardOptions &options, int cardsInPlay)
{
    if (!options.money)
        return std::nullopt;
    game::MoneySettings money;
    money.priceCents = options.priceCents;
    // With 80 sold and 60 in play, 60 count. The inner max keeps the upper bound from falling
    // under 0, where std::clamp is undefined.
    money.cardsSold = std::clamp(options.cardsSold.value_or(cardsInPlay), 0, std::max(0, cardsInPlay));
    money.cardsSold = std::min(money.cardsSold, game::kMaxCardsSold);
    money.blocksSold = options.blocksSold;
    money.shares = options.shares;
    money.tombolinoShare = options.tombolinoShare;
    // Settings that make no valid pot end like money switched off: the caller gets empty in both
    // cases, and no reason.
    if (!game::moneyProblem(money).empty())
        return std::nullopt;
    return money;
}

game::GameOptions withBoardOptions(game::GameOptions options, const BoardOptions &board)
{
    options.rowWinsOnce = board.rowWinsOnce;
    // Without the blocks none plays, and the journal keeps no count of them.
    options.blocksInPlay = board.money && options.boardBlocks ? board.blocksSold : game::kBlocks;
    return options;
}

BoardOptions boardOptionsOf(const game::GameOptions &options, const std::optional<game::MoneySettings> &money,
                            int cardsInPlay)
{
    BoardOptions board;
    board.rowWinsOnce = options.rowWinsOnce;
    // Without money there is nothing to restore, and the other fields keep their defaults.
    if (!money)
        return board;
    board.money = true;
    board.priceCents = money->priceCents;
    // The way back from moneyFor: a count equal to the cards in play becomes empty, so that it
    // follows the cards again. A number the host typed that happened to be equal is treated the
    // same.
    if (money->cardsSold != cardsInPlay)
        board.cardsSold = money->cardsSold;
    board.blocksSold = money->blocksSold;
    board.shares = money->shares;
    board.tombolinoShare = money->tombolinoShare;
    return board;
}

// An option that is not set becomes an empty field, which readOptions turns back into one not set.
OptionsInput inputOf(const BoardOptions &options)
{
    OptionsInput input;
    input.rowWinsOnce = options.rowWinsOnce;
    input.money = options.money;
    input.price = euroInput(options.priceCents);
    if (options.cardsSold)
        input.cardsSold = QString::number(*options.cardsSold);
    input.blocksSold = QString::number(options.blocksSold);
    for (std::size_t i = 0; i < options.shares.size(); ++i)
        input.shares[i] = QString::number(options.shares[i]);
    if (options.tombolinoShare)
        input.tombolinoShare = QString::number(*options.tombolinoShare);
    return input;
}

std::variant<BoardOptions, QString> readOptions(const OptionsInput &input, int cardsInPlay,
                                                const BoardOptions &keep)
{
    // Works on a copy, so a refused field leaves nothing half changed. The fields are read in
    // order, and the first that fails gives the answer.
    BoardOptions options = keep;
    options.rowWinsOnce = input.rowWinsOnce;
    options.money = input.money;
    if (!input.money)
        return options;
    const std::optional<std::int64_t> price = typedEuro(input.price);
    if (!price)
        return notAnAmountText(input.price);
    options.priceCents = *price;
    // keep may bring a number from before; a field the host emptied has to clear it.
    options.cardsSold.reset();
    if (!input.cardsSold.trimmed().isEmpty()) {
        const std::optional<int> sold = typedWhole(input.cardsSold, game::kMaxCardsSold);
        if (!sold)
            return notACountText(input.cardsSold, game::kMaxCardsSold);
        // Refused here, with a reason, where moneyFor would quietly lower it.
        if (*sold > cardsInPlay)
            return moreSoldThanInPlayText(*sold, cardsInPlay);
        options.cardsSold = sold;
    }
    const std::optional<int> blocks = typedWhole(input.blocksSold, game::kBlocks);
    if (!blocks)
        return notBlocksSoldText(input.blocksSold);
    options.blocksSold = *blocks;
    for (std::size_t i = 0; i < options.shares.size(); ++i) {
        const std::optional<int> share = typedWhole(input.shares[i], 100);
        // The index is also the Prize, so shares must stay in the order of that enum.
        if (!share)
            return notAShareText(static_cast<game::Prize>(i), input.shares[i]);
        options.shares[i] = *share;
    }
    options.tombolinoShare.reset();
    if (!input.tombolinoShare.trimmed().isEmpty()) {
        const std::optional<int> share = typedWhole(input.tombolinoShare, 100);
        if (!share)
            return notAShareText(game::Prize::Tombolino, input.tombolinoShare);
        options.tombolinoShare = share;
    }
    game::MoneySettings money;
    money.priceCents = options.priceCents;
    // An unset count is checked as moneyFor will fill it in, so that what is accepted here holds
    // there for the same cards in play.
    money.cardsSold = options.cardsSold.value_or(std::min(cardsInPlay, game::kMaxCardsSold));
    money.blocksSold = options.blocksSold;
    money.shares = options.shares;
    money.tombolinoShare = options.tombolinoShare;
    // Each field was good alone; this checks them together.
    if (const std::string problem = game::moneyProblem(money); !problem.empty())
        return sentence(problem);
    return options;
}

std::optional<std::int64_t> typedEuro(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QChar(0x20ac)))
        text.chop(1);
    text = text.trimmed();
    // Euro of one to seven digits, then a comma or a point and one or two
    // digits of cents, or none.
    const qsizetype euro = digitsAt(text, 0);
    // Seven digits keep the whole amount under a thousand million cents.
    if (euro < 1 || euro > 7)
        return std::nullopt;
    QString fraction;
    if (euro < text.size()) {
        if (text[euro] != QLatin1Char(',') && text[euro] != QLatin1Char('.'))
            return std::nullopt;
        const qsizetype cents = digitsAt(text, euro + 1);
        // The digits must reach the end of the text. So "1.500" is refused, with three digits
        // after the point, and not taken as fifteen hundred or as one and a half.
        if (cents < 1 || cents > 2 || euro + 1 + cents != text.size())
            return std::nullopt;
        fraction = text.mid(euro + 1);
    }
    std::int64_t cents = text.left(euro).toLongLong() * 100;
    // One digit is tenths of a euro: "0,5" becomes "50" and gives 50 cents, where the bare 5 would
    // give 5.
    if (fraction.size() == 1)
        fraction += QLatin1Char('0');
    if (!fraction.isEmpty())
        cents += fraction.toInt();
    return cents;
}

QString euroInput(std::int64_t cents)
{
    // The cents are padded to two digits, or 105 would show as "1,5" and be read back by typedEuro
    // as 150.
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString boardOptionsFile(const QString &journalsFolder)
{
    return QDir(journalsFolder).filePath(QStringLiteral("opzioni-tabellone.ini"));
}

BoardOptions loadBoardOptions(const QString &file)
{
    const settings::Store store(file);
    BoardOptions options;
    options.rowWinsOnce = store.value(kRowRule, false).toBool();
    options.money = store.value(kMoney, false).toBool();
    // Stored values go through the same readers as typed ones, and one that does not read leaves
    // the default in place.
    if (const std::optional<std::int64_t> price = typedEuro(store.value(kPrice).toString()))
        options.priceCents = *price;
    if (const std::optional<int> sold = typedWhole(store.value(kSold).toString(), game::kMaxCardsSold))
        options.cardsSold = sold;
    if (const std::optional<int> blocks = typedWhole(store.value(kBlocksSold).toString(), game::kBlocks))
        options.blocksSold = *blocks;
    const QStringList shares = store.value(kShares).toString().split(QLatin1Char(' '));
    // The five shares are taken together or not at all, as some of them mixed with defaults would
    // be a division nobody chose. A doubled blank gives an empty sixth part, and so the defaults.
    if (shares.size() == int(options.shares.size())) {
        std::array<int, 5> read{};
        bool all = true;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::optional<int> share = typedWhole(shares[qsizetype(i)], 100);
            all = all && share;
            read[i] = share.value_or(0);
        }
        if (all)
            options.shares = read;
    }
    if (const std::optional<int> share = typedWhole(store.value(kTombolinoShare).toString(), 100))
        options.tombolinoShare = share;
    // Values that no longer make a valid pot (a file edited by hand) give
    // way to the defaults.
    game::MoneySettings check{options.priceCents, 0, options.blocksSold, options.shares,
                              options.tombolinoShare};
    // Checked with no cards sold, as the cards in play are not known yet. The four values go back
    // to the defaults together, since any of them may be what spoils the pot; cardsSold stays, and
    // moneyFor limits it to the game's cards.
    if (!game::moneyProblem(check).empty()) {
        const BoardOptions defaults;
        options.priceCents = defaults.priceCents;
        options.blocksSold = defaults.blocksSold;
        options.shares = defaults.shares;
        options.tombolinoShare = defaults.tombolinoShare;
    }
    return options;
}

bool saveBoardOptions(const QString &file, const BoardOptions &options)
{
    settings::Store store(file);
    store.setValue(kRowRule, options.rowWinsOnce);
    store.setValue(kMoney, options.money);
    store.setValue(kPrice, euroInput(options.priceCents));
    // An unset count removes its key, or the number of an earlier save would come back at the next
    // load.
    if (options.cardsSold)
        store.setValue(kSold, QString::number(*options.cardsSold));
    else
        store.remove(kSold);
    store.setValue(kBlocksSold, QString::number(options.blocksSold));
    QStringList shares;
    for (const int share : options.shares)
        shares.append(QString::number(share));
    // One blank between shares, as loadBoardOptions splits them.
    store.setValue(kShares, shares.join(QLatin1Char(' ')));
    if (options.tombolinoShare)
        store.setValue(kTombolinoShare, QString::number(*options.tombolinoShare));
    else
        store.remove(kTombolinoShare);
    return store.save();
}

} // namespace tombola::board
