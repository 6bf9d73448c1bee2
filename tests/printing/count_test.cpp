/*
 * Checks the two ends of asking for a number of cards: the fixed Italian texts shown to the user,
 * and the reading of what was typed. The answers come from a shared table, and each one either
 * gives a 16-bit count or means the question must be put again.
 */
#include "printing/count.h"

#include "countreader/count_cases.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tombola {
namespace {

TEST(PrintingCount, PromptAndTitleAreTheSystemsOwnTexts)
{
    const QString prompt = countPrompt();
    // The three lines are parted by a bare carriage return, so a line feed anywhere would change
    // the text.
    EXPECT_FALSE(prompt.contains(QLatin1Char('\n')));
    const QStringList lines = prompt.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Inserisci il numero di cartelle da stampare."));
    EXPECT_EQ(
        lines[1],
        QStringLiteral("Premendo poi il pulsante STAMPA, si attiverà la relativa finestra di dialogo."));
    EXPECT_EQ(lines[2],
              QStringLiteral("Ricorda di scegliere, nelle preferenze, l'orientamento orizzontale."));
    EXPECT_EQ(countTitle(), QStringLiteral("Scegli il numero di cartelle e quindi premi  STAMPA"));
}

// The typed answer reaches the reader whole, characters beyond ASCII included.
TEST(PrintingCount, ReadsTheTypedAnswer)
{
    for (const CountCase &c : kCountCases) {
        SCOPED_TRACE(printable(c.answer));
        const QString answer = QString::fromUtf16(c.answer.data(), static_cast<qsizetype>(c.answer.size()));
        const std::optional<Int16> count = readCount(answer);
        if (c.askAgain) {
            EXPECT_FALSE(count.has_value());
        } else {
            // Stops the test here if there is no count, since reading the value of an empty
            // optional is undefined.
            ASSERT_TRUE(count.has_value());
            EXPECT_EQ(count->value(), c.count);
        }
    }
}

} // namespace
} // namespace tombola
