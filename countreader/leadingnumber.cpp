#include "countreader/leadingnumber.h"

#include "countreader/rounding.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace tombola {

namespace {

// Walks the answer one character at a time, never seeing the blanks, tabs
// and line feeds that may stand anywhere, even between digits.
class Reader
{
public:
    explicit Reader(std::u16string_view text) : m_text(text) {}

    char16_t peek()
    {
        while (m_pos < m_text.size() && isIgnored(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : u'\0';
    }
    void next() { ++m_pos; }
    bool take(char16_t c) { return take(c, c); }
    bool take(char16_t a, char16_t b)
    {
        const char16_t c = peek();
        if (c != a && c != b)
            return false;
        next();
        return true;
    }
    // Appends the run of digits for which isDigit holds.
    template <typename Pred>
    void digits(std::string &out, Pred isDigit)
    {
        for (char16_t c = peek(); isDigit(c); c = peek()) {
            out += static_cast<char>(c);
            next();
        }
    }

private:
    static bool isIgnored(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

    std::u16string_view m_text;
    std::size_t m_pos = 0;
};

bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isOctal(char16_t c)
{
    return c >= u'0' && c <= u'7';
}
bool isHex(char16_t c)
{
    return isDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// An octal digit string as the hexadecimal digits of the same value: three
// bits per digit, regrouped by four.
std::string octalToHex(const std::string &octal)
{
    std::string bits;
    for (char c : octal)
        bits += std::bitset<3>(static_cast<unsigned>(c - '0')).to_string();
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    for (std::size_t i = 0; i < bits.size(); i += 4)
        hex += "0123456789abcdef"[std::bitset<4>(bits, i, 4).to_ulong()];
    return hex;
}

// Converts with the standard library's correctly rounded, locale-free
// conversion. An underflow is a value too small to tell from 0; an overflow
// does not fit a double.
std::optional<double> convert(const std::string &text, std::chars_format format, bool tiny)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (error == std::errc::result_out_of_range) {
        if (!tiny)
            return std::nullopt;
        return text.front() == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != text.data() + text.size())
        return 0.0; // cannot happen: the text holds only what the reader accepted
    return value;
}

std::optional<double> wholeInBase(Reader &reader, bool hex)
{
    std::string digits;
    if (hex)
        reader.digits(digits, isHex);
    else
        reader.digits(digits, isOctal);
    if (digits.empty())
        return 0.0;
    return convert(hex ? digits : octalToHex(digits), std::chars_format::hex, false);
}

// Exponents beyond this many decimal places overflow or underflow any
// double, whatever the digits; saturating keeps the arithmetic in range.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

} // namespace

std::optional<double> leadingNumber(std::u16string_view text)
{
    Reader reader(text);

    if (reader.take(u'&')) {
        if (reader.take(u'H', u'h'))
            return wholeInBase(reader, true);
        if (reader.take(u'O', u'o'))
            return wholeInBase(reader, false);
        return 0.0;
    }

    const bool negative = reader.take(u'-');
    if (!negative)
        reader.take(u'+');

    std::string whole, fraction;
    reader.digits(whole, isDecimal);
    if (reader.take(u'.'))
        reader.digits(fraction, isDecimal);
    if (whole.empty() && fraction.empty())
        return 0.0;

    std::int64_t exponent = 0;
    if (reader.take(u'E', u'e') || reader.take(u'D', u'd')) {
        const bool negativeExponent = reader.take(u'-');
        if (!negativeExponent)
            reader.take(u'+');
        std::string exponentDigits;
        reader.digits(exponentDigits, isDecimal);
        for (char c : exponentDigits)
            exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }

    // Where the first significant digit stands tells a value too small for a
    // double from one too large when the conversion reports it out of range.
    const std::string digits = whole + fraction;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return negative ? -0.0 : 0.0;
    const std::int64_t magnitude = static_cast<std::int64_t>(whole.size())
        - static_cast<std::int64_t>(firstSignificant) - 1 + exponent;

    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on
    // a literal added to a temporary string.
    std::string number = negative ? "-" : "";
    number += whole.empty() ? std::string_view("0") : std::string_view(whole);
    if (!fraction.empty())
        number.append(".").append(fraction);
    if (exponent != 0)
        number.append("e").append(std::to_string(exponent));
    return convert(number, std::chars_format::general, magnitude < 0);
}

std::optional<Int16> countFromText(std::u16string_view answer)
{
    const std::optional<double> number = leadingNumber(answer);
    if (!number)
        return std::nullopt;
    return roundedInt16(*number);
}

} // namespace tombola
