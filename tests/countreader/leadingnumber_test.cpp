/*
 * Runs the count reader over a table of typed answers and over very long or extreme ones. The two
 * readers are tested one above the other: leadingNumber must give the exact double, and
 * countFromText the nearest whole number, with halves going to even. An empty optional from either
 * means that the number is out of range, while an answer without a number reads as 0.
 */
#include "countreader/leadingnumber.h"

#include "countreader/count_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tombola {
namespace {

TEST(PrintingCount, ReadsTheLeadingNumberToTheNearestEvenWhole)
{
    for (const CountCase &c : kCountCases) {
        SCOPED_TRACE(printable(c.answer));
        const std::optional<Int16> count = countFromText(c.answer);
        if (c.askAgain) {
            EXPECT_FALSE(count.has_value());
        } else {
            // ASSERT ends the test at this row, because the next line would read an empty
            // optional.
            ASSERT_TRUE(count.has_value());
            EXPECT_EQ(count->value(), c.count);
        }
    }
}

TEST(PrintingCount, LeadingNumberIsTheExactDecimalValue)
{
    struct Case
    {
        std::u16string_view text;
        double value;
    };
    const Case cases[] = {
        {u"0.1", 0.1},
        {u"-0.3e1", -3.0},
        {u"123456789012345678901234567890", 123456789012345678901234567890.0},
        {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {u"2.2250738585072014D-308", std::numeric_limits<double>::min()},
        {u"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {u"&O1777777777777777777777", 18446744073709551615.0},
        {u"4e-320", 4e-320},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(printable(c.text));
        const std::optional<double> value = leadingNumber(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
    EXPECT_FALSE(leadingNumber(u"1.8e308").has_value());
    // -0.0 compares equal to 0.0, so only signbit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(leadingNumber(u"-0").value()));
}

TEST(PrintingCount, VeryLongAnswers)
{
    const std::u16string zeros(100000, u'0');
    const auto count = [](const std::u16string &text) { return countFromText(text); };
    // Many digits, yet a small value: leading zeros, or a long fraction.
    EXPECT_EQ(count(zeros + u"42")->value(), 42);
    EXPECT_EQ(count(u"6." + zeros + u"1")->value(), 6);
    EXPECT_EQ(count(u"6.5" + zeros)->value(), 6);
    // Read as a double first: the tail is lost and the half goes to even.
    EXPECT_EQ(count(u"6.5" + zeros + u"1")->value(), 6);
    EXPECT_EQ(count(u"6.500000000001")->value(), 7);
    // The digit 1 stands at decimal place 100001, so the value is 10^(100005 - 100001) = 10^4 =
    // 10000.
    EXPECT_EQ(count(u"0." + zeros + u"1e100005")->value(), 10000);
    // Too many digits for a double, in either base.
    EXPECT_FALSE(count(u"1" + zeros).has_value());
    EXPECT_FALSE(count(u"&H1" + zeros).has_value());
    EXPECT_FALSE(count(u"&O1" + zeros).has_value());
    // Blanks between every digit.
    EXPECT_EQ(count(u"1 2 3 4 5 . 5")->value(), 12346);
}

} // namespace
} // namespace tombola
