// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/texts.h"

#include "game/prizemoney.h"
#include "game/smorfia.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tombola::board {

// Builds the Italian wording the tombola board shows or speaks: numbers, prizes, winners,
// questions, status lines and error messages. The functions keep no state between calls; each
// takes plain values and returns a string, leaving display and speech to its caller. Small pieces
// feed larger ones: the article picked for a number or prize goes into questions and refusals, and
// winner labels go into announcements and the prize record. Fixed wording sits in switches over an
// enum, while failure messages join a reason given by the caller to what it means for the game.
// Pieces meant for the middle of a sentence start in lower case and are capitalised where they
// open one.
QString numberInWords(int number)
{
    // Index 0 is an empty string on purpose: a round ten such as 40 has unit 0, so appending
    // small[0] leaves "quaranta" unchanged.
    static const std::array<const char *, 20> small
        = {"",       "uno",         "due",      "tre",       "quattro", "cinque",  "sei",         "sette",
           "otto",   "nove",        "dieci",    "undici",    "dodici",  "tredici", "quattordici", "quindici",
           "sedici", "diciassette", "diciotto", "diciannove"};
    // Indexed by the tens digit. The first two entries stay empty because numbers below 20 are
    // answered from the other table before this one is read.
    static const std::array<const char *, 10> tens
        = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
    // Besides refusing numbers the board does not have, this keeps both table lookups in range.
    // The empty result is the signal callText tests for.
    if (number < 1 || number > 90)
        return {};
    if (number < 20)
        return QString::fromUtf8(small[number]);
    QString words = QString::fromUtf8(tens[number / 10]);
    // Worked cases: 28 starts as "venti", loses its last letter to give "vent", then takes "otto"
    // for "ventotto"; 23 keeps "venti" and takes "tré"; 90 has unit 0 and stays "novanta".
    const int unit = number % 10;
    // The tens lose their last vowel before "uno" and "otto", and a final
    // "tre" takes its accent: ventuno, ventotto, ventitré.
    if (unit == 1 || unit == 8)
        words.chop(1);
    // Only compound numbers get here, so 3 on its own and 13 keep the unaccented spelling from the
    // table.
    if (unit == 3)
        words += QStringLiteral("tré");
    else
        words += QString::fromUtf8(small[unit]);
    return words;
}

// Gives the sentence for calling a number: 23 becomes "Ventitré.", followed by its smorfia meaning
// and another full stop when withMeaning is set and a meaning exists. A number outside 1 to 90
// gives an empty string.
QString callText(int number, bool withMeaning)
{
    QString text = numberInWords(number);
    // Must come before the capital letter is set, since an empty string has no first character to
    // change.
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    text += QLatin1Char('.');
    if (withMeaning) {
        const std::string_view meaning = game::smorfia(number);
        // Without this test a number with no meaning would end in a stray space and full stop.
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
    // The test follows how the number is spoken, not its digits: 18 is "diciotto" and takes "il",
    // while 80 to 89 all start with "ottanta" or "ottant".
    return number == 1 || number == 8 || number == 11 || (number >= 80 && number <= 89);
}

} // namespace

// Writes the number in digits with its article, in lower case for use inside a sentence: "l'8",
// "il 18", "l'85". Callers that open a sentence with it set the capital themselves.
QString numberWithArticle(int number)
{
    return (startsWithVowel(number) ? QStringLiteral("l'") : QStringLiteral("il ")) + QString::number(number);
}

// The same choice as numberWithArticle for the form with "di": "dell'11" but "del 12".
// undoQuestion and undoneStatus put it straight after "l'estrazione".
QString ofNumber(int number)
{
    return (startsWithVowel(number) ? QStringLiteral("dell'") : QStringLiteral("del "))
        + QString::number(number);
}

// The result ends in exactly one exclamation mark; recordEntryText relies on that when it cuts the
// last character off to get the bare name.
QString prizeHeadline(game::Prize prize)
{
    const std::string_view name = game::prizeName(prize);
    QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('!');
}

// The gender has to be chosen per prize because the name alone does not carry it: ambo elides to
// "l'", terno and tombolino are masculine, and the remaining three are feminine.
QString prizeWithArticle(game::Prize prize)
{
    const std::string_view name = game::prizeName(prize);
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    switch (prize) {
    case game::Prize::Ambo: return QStringLiteral("l'") + text;
    case game::Prize::Terno:
    case game::Prize::Tombolino: return QStringLiteral("il ") + text;
    // These cases are spelled out instead of using a default, so a compiler that checks enum
    // switches can point here when a prize is added and its article is still to be chosen.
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

// Names one winner, as in "Cartella 12, riga 2" or "Tabellone, blocco 3". winnerLabel and
// winnersText both build on it, so a change of wording here reaches the announcement and the
// record alike.
QString winnerText(const game::Winner &winner)
{
    QString text = winner.kind == game::Winner::Kind::Block
        ? QStringLiteral("Tabellone, blocco %1").arg(winner.id)
        : QStringLiteral("Cartella %1").arg(winner.id);
    // Rows count from 1 here. A row of 0 means the win belongs to no single row, so none is named.
    if (winner.row > 0)
        text += QStringLiteral(", riga %1").arg(winner.row);
    return text;
}

// Makes a one-line announcement that names at most maxNamed winners and counts the others. With 5
// winners and maxNamed 3 it names three and ends in "— e altri 2"; with 4 winners it ends in "— e
// un altro".
QString winnersText(game::Prize prize, const std::vector<game::Winner> &winners, int maxNamed)
{
    QStringList named;
    // The inner max keeps at least one name even when maxNamed is 0 or negative; the outer min
    // stops the loop at the end of a shorter list.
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

QString announcementHeadline(game::Prize prize)
{
    return prizeHeadline(prize).toUpper();
}

// The spaces become non-breaking, so when a list of winners wraps, the line does not split inside
// "Cartella 12, riga 2" and part a card from its number.
QString winnerLabel(const game::Winner &winner)
{
    return winnerText(winner).replace(QLatin1Char(' '), QChar(QChar::Nbsp));
}

// Expects rest to be at least 1, which recordEntryText checks before calling. The two wordings
// differ in gender: "cartella" is feminine, while "vincitore" also covers blocks of the board.
QString moreWinnersText(int rest, bool onlyCards)
{
    if (onlyCards)
        return rest == 1 ? QStringLiteral("e un'altra cartella")
                         : QStringLiteral("e altre %1 cartelle").arg(rest);
    return rest == 1 ? QStringLiteral("e un altro vincitore")
                     : QStringLiteral("e altri %1 vincitori").arg(rest);
}

// The count goes on its own line, followed by a blank line and one winner per line; the entries
// are used exactly as the caller wrote them.
QString allWinnersText(const QStringList &winners)
{
    return QStringLiteral("Vincitori: %1\n\n").arg(winners.size()) + winners.join(QLatin1Char('\n'));
}

QString setAsideStatus(game::Prize prize)
{
    // The marker %1 appears twice, and a single arg call fills both places with the same prize,
    // since QString::arg replaces every occurrence of the lowest marker.
    QString text = QStringLiteral("Nessuno reclama %1: si gioca ancora per %1.").arg(prizeWithArticle(prize));
    text[0] = text[0].toUpper();
    return text;
}

// Makes one line of the prize record: prize, winners, winning number and the position of the draw.
// The number comes in as a parameter, while the position is taken from the prize itself.
QString recordEntryText(const game::AwardedPrize &prize, int number)
{
    constexpr int kNamed = 3;
    QStringList named;
    // Taken over all the winners, named ones included. One winning block among them is therefore
    // enough to turn "altre cartelle" into "altri vincitori", even if that block is already named.
    bool onlyCards = true;
    for (const game::Winner &winner : prize.winners) {
        if (named.size() < kNamed)
            named.append(winnerLabel(winner));
        onlyCards = onlyCards && winner.kind == game::Winner::Kind::Card;
    }
    // With 5 winning cards, three are named and rest is 2, which adds "e altre 2 cartelle". With
    // three winners or fewer it is 0 and nothing is added.
    const int rest = static_cast<int>(prize.winners.size()) - static_cast<int>(named.size());
    if (rest > 0)
        named.append(moreWinnersText(rest, onlyCards));
    QString headline = prizeHeadline(prize.prize);
    // Drops the exclamation mark that prizeHeadline adds, since a colon follows the name here.
    headline.chop(1);
    // The four strings go in through one arg call, so they are placed in a single pass and a
    // percent sign inside one of them is not taken for a marker.
    return QStringLiteral("%1: %2 — %3, %4° estratto")
        .arg(headline, named.join(QStringLiteral(", ")), numberWithArticle(number),
             QString::number(prize.draw));
}

QString setAsideNotSavedText(const QString &why)
{
    return why
        + QStringLiteral("\n\nLa vincita non è accantonata: liberate spazio "
                         "sul disco e riprovate.");
}

// Amounts are whole cents throughout, which keeps rounding out of the texts; the euro form comes
// from game::euroText alone.
QString amountText(std::int64_t cents)
{
    return QString::fromStdString(game::euroText(cents));
}

// Shows the whole prize and, when it is shared, what each winner gets. It expects perWinner in
// winner order with the larger parts first, because it reads the smallest part from the back and
// the largest from the front.
QString prizeAmountText(std::int64_t amountCents, const std::vector<std::int64_t> &perWinner)
{
    const QString amount = amountText(amountCents);
    // One winner takes the whole amount, so a share would only repeat it. This also covers an
    // empty list, for which back() and front() would be invalid.
    if (perWinner.size() < 2)
        return amount;
    const std::int64_t least = perWinner.back();
    // Counts the winners who receive a leftover cent. For 1000 cents among three the parts are
    // 334, 333, 333, so least is 333 and more is 1, worded "al primo"; for 1100 cents they are
    // 367, 367, 366 and it says "ai primi 2". An even split gives 0 and adds nothing.
    const auto more = std::count_if(perWinner.begin(), perWinner.end(),
                                    [least](std::int64_t part) { return part > least; });
    QString text = QStringLiteral("%1: %2 a testa").arg(amount, amountText(least));
    if (more == 1)
        text += QStringLiteral(", %1 al primo").arg(amountText(perWinner.front()));
    else if (more > 1)
        text += QStringLiteral(", %1 ai primi %2").arg(amountText(perWinner.front())).arg(more);
    return text;
}

// This overload extends the plain one with the prize money, so the wording of the prize stays in
// one place.
QString playingForText(game::Prize prize, std::int64_t amountCents)
{
    return playingForText(prize) + QStringLiteral(" — ") + amountText(amountCents);
}

// Holds the fixed wording of the options window. There is no default case, so a compiler that
// checks enum switches can report a label without text; the empty string at the end serves a value
// outside the enum.
QString optionsLabel(OptionsLabel which)
{
    switch (which) {
    case OptionsLabel::Title: return QStringLiteral("Opzioni");
    case OptionsLabel::MenuEntry: return QStringLiteral("Montepremi e regole…");
    case OptionsLabel::Taken: return QStringLiteral("Le opzioni valgono da questa partita.");
    case OptionsLabel::NextGame:
        return QStringLiteral(
            "La partita in corso resta com'è cominciata: le opzioni valgono dalla prossima.");
    case OptionsLabel::HouseRules: return QStringLiteral("Regole della casa");
    case OptionsLabel::RowWinsOnce:
        return QStringLiteral("Una riga che ha vinto non vince un premio successivo");
    case OptionsLabel::Money: return QStringLiteral("Montepremi");
    case OptionsLabel::Price: return QStringLiteral("Prezzo di una cartella (€):");
    case OptionsLabel::CardsSold: return QStringLiteral("Cartelle vendute:");
    case OptionsLabel::CardsSoldNote: return QStringLiteral("vuoto: tutte quelle in gioco");
    case OptionsLabel::BlocksSold:
        return QStringLiteral("Blocchi del tabellone venduti (dal blocco 1; vincono solo quelli venduti):");
    case OptionsLabel::Shares: return QStringLiteral("Quote del montepremi, in percento:");
    case OptionsLabel::TombolinoShare: return QStringLiteral("Tombolino (%):");
    case OptionsLabel::TombolinoShareNote:
        return QStringLiteral("vuoto: un quarto della quota della tombola, che la cede");
    // These sentences tell the players how odd cents are dealt out, and prizeAmountText words its
    // shares to the same rule. If the division of the money changes, both need to change with it.
    case OptionsLabel::CentsRule:
        return QStringLiteral(
            "Ogni premio è arrotondato al centesimo in meno; i centesimi che avanzano vanno alla "
            "tombola. Fra più vincitori il premio si divide in parti uguali, e i centesimi "
            "che avanzano vanno uno ciascuno ai primi vincitori nominati.");
    case OptionsLabel::Ok: return QStringLiteral("OK");
    case OptionsLabel::Cancel: return QStringLiteral("Annulla");
    }
    return {};
}

// Says the same as the CardsSoldNote label, with the number of cards filled in.
QString cardsInPlayHint(int cardsInPlay)
{
    return QStringLiteral("tutte quelle in gioco (%1)").arg(cardsInPlay);
}

// Quotes what the host typed, with spaces at the ends trimmed, and shows the decimal comma in its
// example so the host knows the form to use.
QString notAnAmountText(const QString &typed)
{
    return QStringLiteral("Il prezzo della cartella «%1» non è un importo in euro: scrivetelo per esempio "
                          "come 1,50.")
        .arg(typed.trimmed());
}

// The upper limit comes from the caller, so the sentence follows whatever limit the check used.
QString notACountText(const QString &typed, int most)
{
    return QStringLiteral("Le cartelle vendute «%1» non sono un numero da 0 a %2.")
        .arg(typed.trimmed())
        .arg(most);
}

// Differs from notACountText in that the entry is a proper number here, but larger than the number
// of cards in the game.
QString moreSoldThanInPlayText(int sold, int inPlay)
{
    return QStringLiteral("Le cartelle vendute (%1) sono più di quelle in gioco (%2).").arg(sold).arg(inPlay);
}

// The limit of 6 is written into the sentence, unlike the limit in notACountText, so it has to be
// kept in step with the check by hand.
QString notBlocksSoldText(const QString &typed)
{
    return QStringLiteral("I blocchi del tabellone venduti «%1» non sono un numero da 0 a 6.")
        .arg(typed.trimmed());
}

// The prize stands here as a bare name with a capital and no article, because it follows "del
// premio".
QString notAShareText(game::Prize prize, const QString &typed)
{
    const std::string_view prizeName = game::prizeName(prize);
    QString name = QString::fromUtf8(prizeName.data(), qsizetype(prizeName.size()));
    name[0] = name[0].toUpper();
    return QStringLiteral("La quota «%1» del premio %2 non è un numero da 0 a 100.")
        .arg(typed.trimmed(), name);
}

// One sentence serves both ways out of the summary window; only the participle changes, "salvato"
// for the PDF file and "stampato" for the printer.
QString summaryFailedText(bool toPdfFile, const QString &why)
{
    return QStringLiteral("Il riepilogo non è stato %1: %2")
        .arg(toPdfFile ? QStringLiteral("salvato") : QStringLiteral("stampato"), why);
}

QString summaryPageText(int page, int pages)
{
    return QStringLiteral("Pagina %1 di %2").arg(page).arg(pages);
}

QString optionsNotKeptStatus(const QString &file)
{
    return QStringLiteral("Le opzioni valgono per questa partita, ma non si possono conservare per le "
                          "prossime in %1.")
        .arg(file);
}

// Explains why a number was not taken. The number matters only for OutOfRange and AlreadyDrawn;
// for the other two reasons it is ignored.
QString refusalText(game::DrawRefusal refusal, int number)
{
    switch (refusal) {
    // Shares its sentence with typedRefusalText, so a number refused by the game and one refused
    // as typed read the same.
    case game::DrawRefusal::OutOfRange: return typedRefusalText(QString::number(number));
    case game::DrawRefusal::AlreadyDrawn: {
        // Opens the sentence, so the article needs its capital: for 8 the result is "L'8 è già
        // estratto.", for 45 "Il 45 è già estratto."
        QString text = numberWithArticle(number) + QStringLiteral(" è già estratto.");
        text[0] = text[0].toUpper();
        return text;
    }
    case game::DrawRefusal::AwaitingConfirmation:
        return QStringLiteral("Prima si conferma il premio dell'ultima estrazione.");
    // Leaves the switch for the sentence after it, which is thus also the answer for a value
    // outside the enum.
    case game::DrawRefusal::GameOver: break;
    }
    return QStringLiteral("La partita è finita: «Nuova partita» per giocarne un'altra.");
}

// Holds the board's fixed wording, one case per value and no default, so a new value without its
// text can be reported by the compiler. Several functions here have a local variable named text
// that hides this one, which matters if one of them should ever need to call it.
QString text(Text which)
{
    switch (which) {
    case Text::Title: return QStringLiteral("Tabellone della tombola");
    case Text::ResumeChoiceTitle: return QStringLiteral("Partite interrotte");
    case Text::ResumeChoiceQuestion:
        return QStringLiteral("Più partite sono rimaste a metà. Quale riprendere? Le altre restano nei "
                              "loro giornali.");
    case Text::ResumeChoiceButton: return QStringLiteral("Riprendi");
    case Text::RunChoiceTitle: return QStringLiteral("Stampe della serata");
    case Text::RunChoiceQuestion:
        return QStringLiteral(
            "Questa sera sono state stampate cartelle con gli stessi numeri di serie di quelle in gioco: "
            "una stessa cartella non può essere in gioco due volte. Scegli le stampe le cui cartelle "
            "sono in sala; sono segnate quelle dell'ultima finestra di stampa.");
    case Text::RunChoiceButton: return QStringLiteral("Gioca con queste");
    case Text::NoRunChosen: return QStringLiteral("Scegli almeno una stampa.");
    case Text::DrawButton: return QStringLiteral("Estrai");
    case Text::UndoButton: return QStringLiteral("Annulla l'ultimo");
    // confirmPrompt quotes this label and the one for undo word for word, so renaming either
    // button means changing that prompt too.
    case Text::ConfirmButton: return QStringLiteral("Conferma premio");
    case Text::CheckButton: return QStringLiteral("Controlla cartella");
    // cardInOtherRunText sends the host to this button by its name, ellipsis included, so the two
    // have to stay the same.
    case Text::RegisterButton: return QStringLiteral("Apri registro…");
    // Quoted in refusalText and in the OptionsFixed text below; a new name for the button has to
    // reach both.
    case Text::NewGameButton: return QStringLiteral("Nuova partita");
    case Text::VoiceButton: return QStringLiteral("Voce");
    case Text::OptionsButton: return QStringLiteral("Opzioni");
    case Text::FullScreenButton: return QStringLiteral("Schermo intero");
    case Text::BlocksOption: return QStringLiteral("Giocano anche i blocchi del tabellone");
    case Text::TombolinoOption: return QStringLiteral("Si gioca anche il tombolino");
    case Text::MeaningOption: return QStringLiteral("La voce dice il significato (smorfia)");
    case Text::VoicePreparing: return QStringLiteral("Voce: in preparazione");
    case Text::VoiceMissing: return QStringLiteral("Voce: non disponibile");
    case Text::VoiceOn: return QStringLiteral("Voce: sì");
    case Text::VoiceOff: return QStringLiteral("Voce: no");
    case Text::GameOver: return QStringLiteral("Partita finita");
    case Text::ReadyForFirstDraw: return QStringLiteral("Pronti per la prima estrazione");
    case Text::JournalTitle: return QStringLiteral("Giornale della partita");
    case Text::RegisterTitle: return QStringLiteral("Registro delle cartelle");
    case Text::OpenRegisterTitle: return QStringLiteral("Apri registro");
    case Text::ChooseRegisterTitle: return QStringLiteral("Scegli il registro delle cartelle");
    // Written in the filter form of Qt's file dialogs: two semicolons separate the entries, and
    // the pattern stands in brackets after each description.
    case Text::RegisterFilter: return QStringLiteral("Registri delle cartelle (*.csv);;Tutti i file (*)");
    case Text::CheckPrompt: return QStringLiteral("Numero della cartella da controllare:");
    case Text::OnlyBlocksStatus: return QStringLiteral("Si gioca con i soli blocchi del tabellone.");
    case Text::NoCardsInPlay: return QStringLiteral("Nessuna cartella è in gioco.");
    case Text::NewGameOnlyBlocks: return QStringLiteral("Partita nuova con i soli blocchi del tabellone.");
    case Text::OptionsFixed:
        return QStringLiteral("Le opzioni si cambiano prima della prima estrazione o con «Nuova partita».");
    case Text::ConfirmNotSavedStatus:
        return QStringLiteral("Premio non confermato: il giornale della partita non si può scrivere.");
    case Text::GameFinishedConfirmed: return QStringLiteral("Premio confermato: la partita è finita.");
    case Text::UndoNotSavedStatus:
        return QStringLiteral("Estrazione non annullata: il giornale della partita non si può scrivere.");
    case Text::OtherRegisterQuestion:
        return QStringLiteral("Con un altro registro si comincia una partita nuova. Continuare?");
    case Text::NewGameQuestion:
        return QStringLiteral("Cominciare una partita nuova? I numeri estratti finora lasciano "
                              "il tabellone.");
    case Text::NothingToUndo: return QStringLiteral("Non c'è nessun numero da annullare.");
    case Text::NothingToConfirm: return QStringLiteral("Non c'è nessun premio da confermare.");
    case Text::SetAsideButton: return QStringLiteral("Nessuno la reclama");
    case Text::RepeatButton: return QStringLiteral("Ripeti");
    case Text::SummaryButton: return QStringLiteral("Riepilogo");
    case Text::SummaryTitle: return QStringLiteral("Riepilogo della partita");
    case Text::PrintSummaryButton: return QStringLiteral("Stampa…");
    case Text::SaveSummaryButton: return QStringLiteral("Salva in PDF…");
    case Text::CloseButton: return QStringLiteral("Chiudi");
    case Text::SummaryPrinted: return QStringLiteral("Riepilogo inviato alla stampante.");
    case Text::SummarySaved: return QStringLiteral("Riepilogo salvato nel file PDF.");
    case Text::NothingToRepeat: return QStringLiteral("Non c'è ancora nessun numero da ripetere.");
    case Text::RepeatSilent: return QStringLiteral("La voce non è attiva: il numero si legge sul tabellone.");
    case Text::SetAsideNotSavedStatus:
        return QStringLiteral("Vincita non accantonata: il giornale della partita non si può scrivere.");
    // This and CardsChanged are fragments with a small first letter and no full stop, shaped to
    // follow a colon or stand in brackets, as in cannotResumeText and unresumableEntry.
    case Text::JournalDamagedFromStart:
        return QStringLiteral("il suo giornale è danneggiato fin dalla prima riga");
    case Text::CardsChanged:
        return QStringLiteral("le cartelle dei suoi registri non sono più quelle con cui è stata giocata");
    case Text::VoiceNoEngine:
        return QStringLiteral("Nessuna voce disponibile (manca il motore di sintesi vocale): "
                              "il tabellone funziona in silenzio.");
    case Text::VoiceNoService:
        return QStringLiteral("Nessuna voce disponibile (il servizio di sintesi vocale non "
                              "risponde): il tabellone funziona in silenzio.");
    case Text::VoiceNoItalian:
        return QStringLiteral("Nessuna voce italiana disponibile: il tabellone funziona in silenzio.");
    case Text::VoiceStopped:
        return QStringLiteral("La voce non risponde più: il tabellone continua in silenzio.");
    }
    return {};
}

namespace {

// A message lists this many problems; the rest are counted.
constexpr int kProblemsListed = 12;

// Accepts an empty string and returns it unchanged, so callers need no check of their own.
QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

// Gives one bullet line per problem, in the order received, and stops after kProblemsListed so
// that a badly damaged file cannot make the message outgrow the screen. With 15 problems it lists
// 12 and adds "e altri 3 problemi"; with exactly 12 no counting line appears. An empty list gives
// an empty string.
QString problemList(const QStringList &problems)
{
    QStringList lines;
    for (qsizetype i = 0; i < problems.size() && i < kProblemsListed; ++i)
        lines.append(QStringLiteral("• ") + problems[i]);
    if (problems.size() > kProblemsListed)
        lines.append(QStringLiteral("• e altri %1 problemi").arg(problems.size() - kProblemsListed));
    return lines.join(QLatin1Char('\n'));
}

QString journalLineProblem(int line, const QString &message)
{
    return QStringLiteral("riga %1: %2").arg(line).arg(message);
}

// The problem must come without a full stop, since the sentence adds one. The path of the journal
// is shown because the file is kept even though a new game begins.
QString cannotResumeText(const QString &problem, const QString &journal)
{
    return QStringLiteral("La partita interrotta non si può riprendere: %1.\n\n"
                          "Il suo giornale resta in %2.\nSi comincia una partita nuova.")
        .arg(problem, journal);
}

// The count is worded apart for 1, because "1 numeri estratti" would be wrong Italian; 0 takes the
// plural like the larger counts.
QString resumeQuestion(const QString &started, int drawn, const QString &cards)
{
    return QStringLiteral("Riprendere la partita interrotta?\n\nIniziata il %1, %2.\n%3")
        .arg(started)
        .arg(drawn == 1 ? QStringLiteral("1 numero estratto")
                        : QStringLiteral("%1 numeri estratti").arg(drawn))
        .arg(cards);
}

// Tells the host that the game goes on from the sound part of the journal; drawn is the count
// after the damaged end has been left out, so it may be lower than the host remembers.
QString damagedJournalTailText(const QString &problems, int drawn)
{
    return QStringLiteral("La fine del giornale della partita è danneggiata e non è stata "
                          "usata:\n%1\n\nLa partita riprende da ciò che vi è scritto "
                          "prima: %2 numeri estratti.")
        .arg(problems)
        .arg(drawn);
}

QString resumedStatus(int drawn)
{
    return QStringLiteral("Partita ripresa: %1.").arg(drawnCountText(drawn));
}

QString noRegisterStatus(const QString &folder)
{
    return QStringLiteral("Nessun registro delle cartelle in %1: si gioca con i soli blocchi del tabellone.")
        .arg(folder);
}

QString validCardsText(int cards)
{
    return QStringLiteral("Si gioca con le %1 cartelle valide.").arg(cards);
}

// The problems are expected as finished lines, such as problemList makes, and the outcome as a
// full sentence such as validCardsText gives.
QString registerProblemsText(const QString &problems, const QString &outcome)
{
    return QStringLiteral("Nel registro delle cartelle ci sono problemi:\n%1\n\n%2").arg(problems, outcome);
}

QString registerProblemsStatus(const QString &outcome)
{
    return QStringLiteral("Registro con problemi: %1").arg(outcome);
}

// Shows both the limit and the number chosen, so the host can tell how many to leave out.
QString tooManyRegistersText(int most, int chosen)
{
    return QStringLiteral("Si possono giocare insieme al più %1 registri: ne sono stati scelti %2.")
        .arg(most)
        .arg(chosen);
}

// The closing sentence promises that the current game is unchanged, so this text suits only a
// register turned down before anything was replaced.
QString unusableRegisterText(const QString &problems)
{
    return QStringLiteral("Il registro scelto non si può usare:\n%1\n\nLa partita resta com'era.")
        .arg(problems);
}

QString newGameStatus(const QString &cards)
{
    return QStringLiteral("Partita nuova: %1.").arg(cards);
}

// The reason opens the sentence and the full stop is added here, so it should arrive with a
// capital first letter and without a final stop.
QString leftGameNotClosedStatus(const QString &why)
{
    return QStringLiteral("%1. La partita lasciata sarà proposta di nuovo alla prossima apertura del "
                          "tabellone.")
        .arg(why);
}

QString drawnStatus(int number)
{
    return QStringLiteral("Estratto %1.").arg(numberWithArticle(number));
}

namespace {

// What the host can do about a journal that could not be written.
QString journalAdvice(game::FileTrouble trouble)
{
    // The advice begins in lower case because its callers put it after a colon. A cause that is
    // not known in detail gets the general advice to check the disk.
    switch (trouble) {
    case game::FileTrouble::NoRoom: return QStringLiteral("liberate spazio sul disco e riprovate.");
    case game::FileTrouble::NotWritable:
        return QStringLiteral("la cartella dei giornali non accetta scritture; date il permesso di "
                              "scrivervi e riprovate.");
    case game::FileTrouble::Other: break;
    }
    return QStringLiteral("controllate il disco e riprovate.");
}

} // namespace

// Joins the reason, the draw that did not happen and the advice fitting the trouble. It states
// that the number was not drawn, so it holds only when the failed write has stopped the draw;
// unjournaledText is the counterpart for a game that goes on without its journal.
QString drawNotSavedText(const QString &why, int number, game::FileTrouble trouble)
{
    return why
        + QStringLiteral("\n\nPer questo %1 non è stato estratto: %2")
              .arg(numberWithArticle(number), journalAdvice(trouble));
}

// The short form for the status line: without reason or advice, and with the article capitalised
// because it opens the sentence.
QString drawNotSavedStatus(int number)
{
    return capitalized(numberWithArticle(number))
        + QStringLiteral(" non è stato estratto: il giornale della partita non si può scrivere.");
}

// Asks for confirmation and says what follows from it: the next prize when there is one, or the
// end of the game when next is empty. The same reminder of the button, the key C and undo closes
// both forms.
QString confirmPrompt(game::Prize prize, std::optional<game::Prize> next)
{
    // Starts with a space because it is appended directly to a finished sentence.
    const QString how = QStringLiteral(" «Conferma premio» o il tasto C; «Annulla l'ultimo» se non va.");
    return (next ? QStringLiteral("Confermare %1 e giocare per %2?")
                       .arg(prizeWithArticle(prize), prizeWithArticle(*next))
                 : QStringLiteral("Confermare %1? La partita finisce.").arg(prizeWithArticle(prize)))
        + how;
}

QString confirmNotSavedText(const QString &why, game::FileTrouble trouble)
{
    return why + QStringLiteral("\n\nIl premio non è confermato: %1").arg(journalAdvice(trouble));
}

// Warns that play continues while the game is not being saved, with a consequence for each cause.
// A full disk is described as recoverable, with the whole game saved at the next draw once there
// is room; an unwritable folder means no journal at all; for any other trouble the text says only
// that the journal may not have reached the disk.
QString unjournaledText(const QString &why, game::FileTrouble trouble)
{
    switch (trouble) {
    case game::FileTrouble::NoRoom:
        // This text makes a promise about the journal, that it is written in full once space is
        // found. Whoever changes how the journal recovers has to check that the sentence still
        // holds.
        return why
            + QStringLiteral("\n\nIl disco è pieno: la partita si gioca lo stesso, ma da qui in poi non "
                             "viene salvata. Se il programma si chiude per un guasto, questa partita non "
                             "si potrà riprendere da dove è arrivata: liberate spazio sul disco, e appena "
                             "c'è posto la partita viene salvata per intero alla prossima estrazione.");
    case game::FileTrouble::NotWritable:
        return why
            + QStringLiteral("\n\nLa cartella dei giornali è di sola lettura o non vi si può scrivere: "
                             "la partita si gioca lo stesso, ma senza giornale. Se il programma si chiude "
                             "per un guasto, questa partita non si potrà riprendere.");
    case game::FileTrouble::Other: break;
    }
    return why
        + QStringLiteral("\n\nIl giornale della partita potrebbe non essere arrivato sul disco: la partita "
                         "si gioca lo stesso, ma se il programma si chiude per un guasto, questa partita "
                         "potrebbe non riprendersi da dove è arrivata. Controllate il disco.");
}

// The one-line version of unjournaledText. What has just been done comes first and the warning
// follows, so the host still sees the result of the last command.
QString unjournaledStatus(const QString &done, game::FileTrouble trouble)
{
    switch (trouble) {
    case game::FileTrouble::NoRoom:
        return done
            + QStringLiteral(
                   " Partita non salvata (disco pieno): non sopravvive a un arresto del programma.");
    case game::FileTrouble::NotWritable:
        return done + QStringLiteral(" Partita senza giornale: non sopravvive a un arresto del programma.");
    case game::FileTrouble::Other: break;
    }
    return done + QStringLiteral(" Partita non salvata: non sopravvive a un arresto del programma.");
}

// Ends the warning given by unjournaledStatus, again after the sentence that tells what was done.
QString savedAgainStatus(const QString &done)
{
    return done + QStringLiteral(" Il giornale della partita è di nuovo completo: la partita è salvata.");
}

// Reuses playingForText, so the result reads "Premio confermato. Si gioca per: " with the next
// prize and its article after it.
QString prizeConfirmedStatus(game::Prize next)
{
    return QStringLiteral("Premio confermato. %1.").arg(playingForText(next));
}

QString undoQuestion(int number)
{
    return QStringLiteral("Annullare l'estrazione %1?").arg(ofNumber(number));
}

QString undoneStatus(int number)
{
    return QStringLiteral("Annullata l'estrazione %1.").arg(ofNumber(number));
}

// Used with a reason in front, it makes clear that the drawn number still stands although the host
// asked to undo it.
QString undoNotSavedText(const QString &why)
{
    return why + QStringLiteral("\n\nL'estrazione non è stata annullata.");
}

// With no cards in play the second half becomes "nessuna cartella è in gioco" instead of a count
// of 0. The typed text is quoted as it came, since it need not be a number.
QString cardNotInPlayText(const QString &typed, int cardsInPlay)
{
    const QString range = cardsInPlay == 0 ? QStringLiteral("nessuna cartella è in gioco")
                                           : QStringLiteral("le cartelle in gioco sono %1").arg(cardsInPlay);
    return QStringLiteral("La cartella «%1» non è nel registro: %2.").arg(typed, range);
}

QString unfinishedEntry(const QString &started, int drawn, const QString &cards)
{
    return QStringLiteral("Iniziata il %1, %2 — %3")
        .arg(started,
             drawn == 1 ? QStringLiteral("1 numero estratto")
                        : QStringLiteral("%1 numeri estratti").arg(drawn),
             cards);
}

// The first arg call fills two markers together and the next two fill %3 and %4. A run of 200
// cards from 201 to 400 ends in "200 cartelle: 201-400".
QString eveningRunEntry(const QString &runStart, int cards, int lowest, int highest)
{
    return QStringLiteral("Stampa del %1 — %2: %3-%4")
        .arg(runStart, cards == 1 ? QStringLiteral("1 cartella") : QStringLiteral("%1 cartelle").arg(cards))
        .arg(lowest)
        .arg(highest);
}

// Both runs are named by their start, because the host has to give up one of them: the same serial
// may not stand for two cards in one game.
QString runsClashText(const QString &firstStart, const QString &secondStart)
{
    return QStringLiteral("Le stampe del %1 e del %2 hanno numeri di serie in comune: non possono essere in "
                          "gioco insieme.")
        .arg(firstStart, secondStart);
}

// Only the file name is shown, not the folder, to keep the entry short in a list of games.
QString unresumableEntry(const QString &journal, const QString &problem)
{
    return QStringLiteral("%1: non si può riprendere (%2)").arg(QFileInfo(journal).fileName(), problem);
}

// Goes further than cardNotInPlayText: the card exists, but in a run this game does not play. The
// text says where it is, how large that run is and how to play it, namely in a new game.
QString cardInOtherRunText(int serial, const RunHolding &run, int cardsInPlay)
{
    const QString name = QFileInfo(run.file).fileName();
    // A run without a recorded start can be pointed to only by its register's file name; otherwise
    // the start comes first and the file name follows in brackets.
    const QString where = run.runStart.isEmpty()
        ? QStringLiteral("nel registro «%1»").arg(name)
        : QStringLiteral("nella stampa del %1 (registro «%2»)").arg(run.runStart, name);
    // A run of one card gets no range, which would only repeat the same serial on both sides of
    // the dash.
    const QString cards = run.cards == 1
        ? QStringLiteral("1 cartella")
        : QStringLiteral("%1 cartelle: %2-%3").arg(run.cards).arg(run.lowestSerial).arg(run.highestSerial);
    const QString inPlay = cardsInPlay == 0 ? QStringLiteral("nessuna cartella è in gioco")
                                            : QStringLiteral("le cartelle in gioco sono %1").arg(cardsInPlay);
    return QStringLiteral("La cartella %1 non è in gioco: è %2, %3, che questa partita non gioca (%4). "
                          "Per giocarla, sceglietela con «Apri registro…» per una nuova partita.")
        .arg(serial)
        .arg(where, cards, inPlay);
}

// Takes text and not a number, so it can also quote an entry that could not be read as one. The
// range 1 to 90 is the one numberInWords accepts.
QString typedRefusalText(const QString &typed)
{
    return QStringLiteral("Il numero %1 non è sul tabellone: i numeri vanno da 1 a 90.").arg(typed);
}

QString typedText(const QString &typed)
{
    return QStringLiteral("Segna: %1").arg(typed);
}

QString lastInTitle(int number)
{
    return QStringLiteral("Ultimo: %1").arg(number);
}

// Describes what is being played, in a form short enough for a line of the window. There are three
// forms: no register at all, several runs of one sheet window with their range of serials, and
// otherwise the first register with a count of the others.
QString cardSetText(const CardSet &set, bool boardBlocks)
{
    // Begins with a space and is empty when the blocks do not play, so the sentences below can
    // append it without a condition.
    const QString blocks = boardBlocks ? QStringLiteral(" e i blocchi del tabellone") : QString();
    // Answered first because the code below reads the first file of the list, which an empty list
    // does not have.
    if (set.files.isEmpty())
        return boardBlocks ? QStringLiteral("Nessun registro: giocano i soli blocchi del tabellone")
                           : QStringLiteral("Nessun registro e nessun blocco in gioco");
    const QString cards = set.cards.size() == 1 ? QStringLiteral("1 cartella")
                                                : QStringLiteral("%1 cartelle").arg(set.cards.size());
    // The start of the print run tells the host more than a file name does, so the name is used
    // only when no start is known.
    const QString run = set.runStart.isEmpty() ? QFileInfo(set.files.first()).fileName()
                                               : QStringLiteral("stampa del %1").arg(set.runStart);
    // The test for cards matters as much as the others: on an empty set minmax_element returns the
    // end, and reading a serial through that would be invalid.
    if (set.files.size() > 1 && !set.sheetWindow.isEmpty() && !set.cards.empty()) {
        // The runs of one window: their serials run on from one to the next.
        const auto [low, high] = std::minmax_element(
            set.cards.begin(), set.cards.end(),
            [](const game::Card &a, const game::Card &b) { return a.serial < b.serial; });
        // Three runs with 600 cards, serials 1 to 600, read "Registro: 3 stampe, 600 cartelle:
        // 1-600". The lowest and highest serial are searched for, so the cards need not be sorted.
        return QStringLiteral("Registro: %1 stampe, %2: %3-%4%5")
            .arg(set.files.size())
            .arg(cards)
            .arg(low->serial)
            .arg(high->serial)
            .arg(blocks);
    }
    // Registers that do not share a sheet window get no range, which might suggest one unbroken
    // series; three of them show the first and "(e altri 2 registri)".
    const QString more = set.files.size() > 1
        ? QStringLiteral(" (e altri %1 registri)").arg(set.files.size() - 1)
        : QString();
    return QStringLiteral("Registro: %1%2 — %3%4").arg(run, more, cards, blocks);
}

QString registerChangedProblem(const QString &file)
{
    return QStringLiteral("%1: il registro non comincia più con le righe lette all'inizio della partita")
        .arg(file);
}

// Here the count covers only the cards sent to the printer up to now; cardsJoinedStatus tells of
// the later ones as they enter the game.
QString stillPrintingProblem(const QString &file, int cards)
{
    return QStringLiteral(
               "%1: la stampa è ancora in corso: sono in gioco le %2 cartelle inviate finora alla stampante; "
               "le altre entrano in gioco man mano che vengono stampate")
        .arg(file)
        .arg(cards);
}

// Reports a card whose serial is already taken by a card with different numbers. The one in play
// wins, so a card the players may already hold does not change during the game.
QString lateCardClashProblem(const QString &file, int serial)
{
    return QStringLiteral("%1: la cartella %2 è già in gioco con altri numeri: resta quella già in gioco")
        .arg(file)
        .arg(serial);
}

// The verb changes with the count, "Entra" for 1 and "Entrano" for more, so the whole opening is
// chosen at once and not just the noun.
QString cardsJoinedStatus(const QString &file, int added, int inPlay)
{
    const QString cards = added == 1 ? QStringLiteral("Entra in gioco 1 cartella")
                                     : QStringLiteral("Entrano in gioco %1 cartelle").arg(added);
    return QStringLiteral("%1 della stampa in corso (%2): ora le cartelle in gioco sono %3.")
        .arg(cards, file)
        .arg(inPlay);
}

// The reason is a fragment without a final stop. The second sentence reassures the host that the
// cards already playing are not affected.
QString cardsNotJoinedText(const QString &why)
{
    return QStringLiteral("Le cartelle nuove della stampa in corso non possono entrare in gioco: %1. "
                          "La partita continua con le cartelle già in gioco.")
        .arg(why);
}

// A line above 0 is named; 0 or less marks a problem with the file as a whole, and the line is
// left out.
QString registerProblem(const QString &file, int line, const QString &message)
{
    return line > 0 ? QStringLiteral("%1, riga %2: %3").arg(file, QString::number(line), message)
                    : QStringLiteral("%1: %2").arg(file, message);
}

// The cards stay in play even though they may not exist on paper, because leaving them out could
// deny a prize to someone who does hold one. The texts that follow make the same distinction for
// what the printer reports.
QString unconfirmedCardsProblem(const QString &file, int first, int last)
{
    return QStringLiteral(
               "%1: la stampa si è interrotta mentre si inviava una pagina: le cartelle da %2 a %3 "
               "sono in gioco, ma forse non sono state stampate")
        .arg(file)
        .arg(first)
        .arg(last);
}

// The count is given by the caller and not worked out from first and last, so the sentence stays
// right when the range has gaps.
QString unconfirmedByPrinterProblem(const QString &file, int first, int last, int count)
{
    return QStringLiteral("%1: la stampante non ha confermato di aver stampato le cartelle da %2 a %3 "
                          "(%4): sono in gioco, ma forse non sono state stampate")
        .arg(file)
        .arg(first)
        .arg(last)
        .arg(count);
}

// The one case of these where the cards are out of the game: the printer cancelled the page before
// they were taken in.
QString canceledPageProblem(const QString &file, int first, int last)
{
    return QStringLiteral("%1: la stampante ha annullato la pagina delle cartelle da %2 a %3: non sono state "
                          "stampate e non sono in gioco")
        .arg(file)
        .arg(first)
        .arg(last);
}

// The same cancellation learnt too late. The cards have already joined the game, so they stay in
// it, and the text says only that they may not have been printed.
QString canceledInPlayProblem(const QString &file, int first, int last)
{
    return QStringLiteral("%1: la stampante ha annullato la pagina delle cartelle da %2 a %3 quando erano "
                          "già in gioco: restano in gioco, ma forse non sono state stampate")
        .arg(file)
        .arg(first)
        .arg(last);
}

QString resumedCardsText(const QString &problems)
{
    return QStringLiteral("Le cartelle della partita ripresa:\n%1").arg(problems);
}

// A fragment for use as the problem in cannotResumeText or unresumableEntry, like
// journalDisagreesProblem below; hence the small first letter and the missing full stop.
QString unreadableJournalProblem(const QString &why)
{
    return QStringLiteral("il suo giornale non si può leggere (%1)").arg(why);
}

QString journalDisagreesProblem(const QString &why)
{
    return QStringLiteral("il suo giornale non si accorda con le cartelle (%1)").arg(why);
}

QString journalNotWritableText(const QString &why)
{
    return QStringLiteral("Il giornale della partita non si può scrivere: %1").arg(why);
}

QString cardCheckTitle(int serial, int drawn)
{
    return QStringLiteral("Cartella %1: %2 numeri su %3 estratti")
        .arg(serial)
        .arg(drawn)
        .arg(game::kNumbersPerCard);
}

// The row counts from 0 here, as an index into the arrays of the check, and is shown counting from
// 1: row 0 is written "Riga 1". That differs from Winner::row, which already counts from 1.
QString rowSummary(const game::CardCheck &check, int row)
{
    const int drawn = check.drawnOnRow[static_cast<std::size_t>(row)];
    QString text = QStringLiteral("Riga %1: %2 su %3").arg(row + 1).arg(drawn).arg(game::kNumbersPerRow);
    // Empty when the row has reached no prize yet; the line then ends after the count.
    if (const auto best = check.rowBest[static_cast<std::size_t>(row)]) {
        const std::string_view name = game::prizeName(*best);
        text += QStringLiteral(" — ") + QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    return text;
}

// Collects what one card has won, in the order the prizes were awarded. A card that won one prize
// with two rows is listed once for each row. The result is empty when it has won nothing, so the
// caller can leave the line out.
QString awardsSummary(const std::vector<game::AwardedPrize> &awarded, int serial)
{
    QStringList won;
    for (const game::AwardedPrize &prize : awarded) {
        for (const game::Winner &winner : prize.winners) {
            // Checking the kind is essential, because blocks and cards are both known by a number:
            // without it, a prize won by block 3 would be credited to card 3.
            if (winner.kind != game::Winner::Kind::Card || winner.id != serial)
                continue;
            QString text = prizeWithArticle(prize.prize);
            if (winner.row > 0)
                text += QStringLiteral(" (riga %1)").arg(winner.row);
            won.append(text);
        }
    }
    return won.isEmpty() ? QString() : QStringLiteral("Ha vinto: ") + won.join(QStringLiteral(", "));
}

// The last number is tested first and wins over drawn, so it gets its own wording whatever the
// other flag says.
QString numberStateText(int number, bool drawn, bool last)
{
    if (last)
        return QStringLiteral("%1, estratto per ultimo").arg(number);
    return (drawn ? QStringLiteral("%1, estratto") : QStringLiteral("%1, non estratto")).arg(number);
}

// Zero stands for no number drawn yet, which works because the numbers start at 1.
QString lastNumberReadText(int last)
{
    return last == 0 ? QStringLiteral("Ultimo numero: nessuno")
                     : QStringLiteral("Ultimo numero: %1").arg(last);
}

// Keeps the order of the caller's list and says "nessuno" when it is empty, so the text does not
// break off after the colon.
QString previousNumbersReadText(const std::vector<int> &numbers)
{
    QStringList written;
    for (const int number : numbers)
        written.append(QString::number(number));
    return QStringLiteral("Numeri precedenti: ")
        + (written.isEmpty() ? QStringLiteral("nessuno") : written.join(QStringLiteral(", ")));
}

// Wording for the parts of the window as they are read out. NoCards shares the final return with
// any value outside the enum, so this function does not return an empty string.
QString readText(ReadText which)
{
    switch (which) {
    case ReadText::Board: return QStringLiteral("Tabellone");
    case ReadText::BoardDescription:
        return QStringLiteral("I 90 numeri, l'ultimo estratto e lo stato della partita");
    case ReadText::PressToMark: return QStringLiteral("Premi per segnarlo come estratto");
    case ReadText::NoPrize: return QStringLiteral("Nessun premio in gioco");
    case ReadText::NoWinner: return QStringLiteral("Nessun vincitore");
    case ReadText::NoCards: break;
    }
    return QStringLiteral("Nessuna cartella in gioco");
}

// Puts the whole card into one text, row by row, with "estratto" after each number already drawn:
// a row with 5 drawn and 23 not drawn reads "Riga 1: 5 estratto, 23". Full stops separate the
// rows, so they remain distinct without the grid to look at.
QString cardReadText(const game::CardCheck &check)
{
    QStringList parts{QStringLiteral("Cartella %1").arg(check.card.serial)};
    for (int row = 0; row < game::kCardRows; ++row) {
        QStringList numbers;
        for (int column = 0; column < game::kCardColumns; ++column) {
            const int number = check.card.cells[row][column];
            // A cell of 0 is a blank square of the card; skipping it leaves only the printed
            // numbers in the list.
            if (number == 0)
                continue;
            numbers.append(check.drawn[row][column] ? QStringLiteral("%1 estratto").arg(number)
                                                    : QString::number(number));
        }
        parts.append(QStringLiteral("Riga %1: ").arg(row + 1) + numbers.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

} // namespace tombola::board
