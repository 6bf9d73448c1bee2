#include "printing/count.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tombola {
namespace {

std::optional<double> leading(const QString &text)
{
    const QStringView view(text);
    return leadingNumber(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

TEST(PrintingCount, PromptAndTitleAreTheSystemsOwnTexts)
{
    const QString prompt = countPrompt();
    EXPECT_FALSE(prompt.contains(QLatin1Char('\n')));
    const QStringList lines = prompt.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Inserisci il numero di cartelle da stampare."));
    EXPECT_EQ(lines[1], QStringLiteral("Premendo poi il pulsante STAMPA, si attiverà la relativa finestra di dialogo."));
    EXPECT_EQ(lines[2], QStringLiteral("Ricorda di scegliere, nelle preferenze, l'orientamento orizzontale."));
    EXPECT_EQ(countTitle(), QStringLiteral("Scegli il numero di cartelle e quindi premi  STAMPA"));
}

struct CountCase
{
    const char *answer;
    int count; // ignored when askAgain
    bool askAgain = false;
};

// The answers a user may type and the count each stands for.
const CountCase kCountCases[] = {
    {"", 0},
    {"cartelle", 0},
    {"20 cartelle", 20},
    {"1 2", 12},
    {"\t1\n3 ", 13},
    {"7,5", 7},
    {"7.5", 8},
    {"6.5", 6},
    {"3.5", 4},
    {"2.5", 2},
    {"-2.5", -2},
    {".5", 0},
    {"1.5", 2},
    {"0.4999999999999999", 0},
    {"-3", -3},
    {" - 3", -3},
    {"+5", 5},
    {"+-5", 0},
    {"--5", 0},
    {"1.2.3", 1},
    {"12abc", 12},
    {"1e", 1},
    {"1e+", 1},
    {"1E2", 100},
    {"1e-1", 0},
    {"15e-1", 2},
    {"25E-1", 2},
    {"1d3", 1000},
    {"3D+1", 30},
    {"2 e 1", 20},
    {"1e1e1", 10},
    {"&H10", 16},
    {"&h1f", 31},
    {"& H 7FFF", 32767},
    {"&H", 0},
    {"&Hx1", 0},
    {"&O17", 15},
    {"&o777", 511},
    {"&O8", 0},
    {"&O78", 7},
    {"&17", 0},
    {"-&H10", 0},
    {"&H1.5", 1},
    {"32767", 32767},
    {"32767.4", 32767},
    {"32767.5", 0, true},
    {"32768", 0, true},
    {"-32768", -32768},
    {"-32768.5", -32768},
    {"-32769", 0, true},
    {"-32767.5", -32768},
    {"40000", 0, true},
    {"&H8000", 0, true},
    {"&HFFFF", 0, true},
    {"1e400", 0, true},
    {"-1e400", 0, true},
    {"1e-400", 0},
    {"1e99999999999999999999", 0, true},
    {"1e-99999999999999999999", 0},
    {"0e99999999999999999999", 0},
    {".", 0},
    {"-", 0},
    {"e5", 0},
    {"٣", 0}, // digits of other scripts are no digits
};

TEST(PrintingCount, ReadsTheLeadingNumberToTheNearestEvenWhole)
{
    for (const CountCase &c : kCountCases) {
        SCOPED_TRACE(c.answer);
        const std::optional<Int16> count = readCount(QString::fromUtf8(c.answer));
        if (c.askAgain) {
            EXPECT_FALSE(count.has_value());
        } else {
            ASSERT_TRUE(count.has_value());
            EXPECT_EQ(count->value(), c.count);
        }
    }
}

TEST(PrintingCount, LeadingNumberIsTheExactDecimalValue)
{
    struct Case { const char *text; double value; };
    const Case cases[] = {
        {"0.1", 0.1},
        {"-0.3e1", -3.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014D-308", std::numeric_limits<double>::min()},
        {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"&O1777777777777777777777", 18446744073709551615.0},
        {"4e-320", 4e-320},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = leading(QString::fromUtf8(c.text));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
    EXPECT_FALSE(leading(QStringLiteral("1.8e308")).has_value());
    EXPECT_TRUE(std::signbit(leading(QStringLiteral("-0")).value()));
}

TEST(PrintingCount, VeryLongAnswers)
{
    const QString zeros(100000, QLatin1Char('0'));
    // Many digits, yet a small value: leading zeros, or a long fraction.
    EXPECT_EQ(readCount(zeros + QStringLiteral("42"))->value(), 42);
    EXPECT_EQ(readCount(QStringLiteral("6.") + zeros + QStringLiteral("1"))->value(), 6);
    EXPECT_EQ(readCount(QStringLiteral("6.5") + zeros)->value(), 6);
    // Read as a double first: the tail is lost and the half goes to even.
    EXPECT_EQ(readCount(QStringLiteral("6.5") + zeros + QStringLiteral("1"))->value(), 6);
    EXPECT_EQ(readCount(QStringLiteral("6.500000000001"))->value(), 7);
    EXPECT_EQ(readCount(QStringLiteral("0.") + zeros + QStringLiteral("1e100005"))->value(), 10000);
    // Too many digits for a double, in either base.
    EXPECT_FALSE(readCount(QStringLiteral("1") + zeros).has_value());
    EXPECT_FALSE(readCount(QStringLiteral("&H1") + zeros).has_value());
    EXPECT_FALSE(readCount(QStringLiteral("&O1") + zeros).has_value());
    // Blanks between every digit.
    EXPECT_EQ(readCount(QStringLiteral("1 2 3 4 5 . 5"))->value(), 12346);
}

} // namespace
} // namespace tombola
