/*
 * Builds the Italian phrases for calling numbers and announcing prizes, as pure functions that
 * share no state. The spoken call starts from the number in words, while the written forms keep
 * digits and only pick the article. Winner lines are composed in layers: a headline from the
 * prize's name, then one entry per named winner, then a count of the rest.
 */
#include "board/texts.h"

#include "game/smorfia.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace tombola::board {

QString numberInWords(int number)
{
    static const std::array<const char *, 20> small
        = {"",       "uno",         "due",      "tre",       "quattro", "cinque",  "sei",         "sette",
           "otto",   "nove",        "dieci",    "undici",    "dodici",  "tredici", "quattordici", "quindici",
           "sedici", "diciassette", "diciotto", "diciannove"};
    // Indexed by the tens digit; the first two entries are blank because numbers below 20 have
    // returned before this table is read.
    static const std::array<const char *, 10> tens
        = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
    // Keeps both table lookups in range, and the empty result is what callText tests before
    // touching the first letter.
    if (number < 1 || number > 90)
        return {};
    if (number < 20)
        return QString::fromUtf8(small[number]);
    QString words = QString::fromUtf8(tens[number / 10]);
    const int unit = number % 10;
    // The tens lose their last vowel before "uno" and "otto", and a final
    // "tre" takes its accent: ventuno, ventotto, ventitré.
    if (unit == 1 || unit == 8)
        words.chop(1);
    // A round ten adds the blank entry at index 0, so 40 stays "quaranta"; 38 becomes "trent" plus
    // "otto".
    if (unit == 3)
        words += QStringLiteral("tré");
    else
        words += QString::fromUtf8(small[unit]);
    return words;
}

QString callText(int number, bool withMeaning)
{
    QString text = numberInWords(number);
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    text += QLatin1Char('.');
    if (withMeaning) {
        // A number without a meaning gets no second sentence, so no stray full stop is spoken.
        const std::string_view meaning = game::smorfia(number);
        if (!meaning.empty())
            text += QLatin1Char(' ') + QString::fromUtf8(meaning.data(), qsizetype(meaning.size()))
                + QLatin1Char('.');
    }
    return text;
}

namespace {

// Uno, otto, undici and the eighties begin with a vowel.
bool startsWithVowel(int number)
{
    // 18 is left out because "diciotto" begins with a consonant; 80 to 89 all begin with "ottan"
    // or "ottant".
    return number == 1 || number == 8 || number == 11 || (number >= 80 && number <= 89);
}

} // namespace

QString numberWithArticle(int number)
{
    return (startsWithVowel(number) ? QStringLiteral("l'") : QStringLiteral("il ")) + QString::number(number);
}

QString ofNumber(int number)
{
    return (startsWithVowel(number) ? QStringLiteral("dell'") : QStringLiteral("del "))
        + QString::number(number);
}

QString prizeHeadline(game::Prize prize)
{
    const std::string_view name = game::prizeName(prize);
    QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('!');
}

QString prizeWithArticle(game::Prize prize)
{
    const std::string_view name = game::prizeName(prize);
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // The feminine prizes break out to the shared return below; without a default, compilers can
    // warn when a new prize is not listed.
    switch (prize) {
    case game::Prize::Ambo: return QStringLiteral("l'") + text;
    case game::Prize::Terno:
    case game::Prize::Tombolino: return QStringLiteral("il ") + text;
    case game::Prize::Quaterna:
    case game::Prize::Cinquina:
    case game::Prize::Tombola: break;
    }
    return QStringLiteral("la ") + text;
}

QString playingForText(game::Prize prize)
{
    return QStringLiteral("Si gioca per: ") + prizeWithArticle(prize);
}

QString drawnCountText(int drawn)
{
    return QStringLiteral("Estratti: %1 su %2").arg(drawn).arg(game::kNumbers);
}

QString winnerText(const game::Winner &winner)
{
    QString text = winner.kind == game::Winner::Kind::Block
        ? QStringLiteral("Tabellone, blocco %1").arg(winner.id)
        : QStringLiteral("Cartella %1").arg(winner.id);
    // Rows count from 1, so a row of 0 means the prize has none to name.
    if (winner.row > 0)
        text += QStringLiteral(", riga %1").arg(winner.row);
    return text;
}

QString winnersText(game::Prize prize, const std::vector<game::Winner> &winners, int maxNamed)
{
    QStringList named;
    // At least one winner is named even if maxNamed is zero or negative. With 15 winners and a
    // limit of 12, the text ends in "e altri 3"; with 13, in "e un altro".
    const int shown = std::min(static_cast<int>(winners.size()), std::max(maxNamed, 1));
    for (int i = 0; i < shown; ++i)
        named.append(winnerText(winners[static_cast<std::size_t>(i)]));
    QString text = prizeHeadline(prize) + QLatin1Char(' ') + named.join(QStringLiteral(" — "));
    const int rest = static_cast<int>(winners.size()) - shown;
    if (rest == 1)
        text += QStringLiteral(" — e un altro");
    else if (rest > 1)
        text += QStringLiteral(" — e altri %1").arg(rest);
    return text;
}

} // namespace tombola::board
