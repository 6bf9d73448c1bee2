/*
 * Writes and reads sealed lines of ';'-separated fields. On the way out, escaped() makes free text
 * fit for a field and sealed() closes the joined body with its checksum; on the way in, LineReader
 * cuts the text into lines, unsealed() checks and strips the seal, split() cuts the body, and
 * unescaped() or decimal() decodes one field. split() has to run before unescaped(), because a
 * decoded field may itself contain ';'. Lines, bodies and split fields are views into the caller's
 * text, which must outlive them.
 */
#include "game/lines.h"

#include <array>

namespace tombola::game::lines {

namespace {

// Each entry is the CRC of one byte value, worked out bit by bit at compile time, so that crc32()
// needs one lookup per byte instead of eight steps.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

// Checksums in lowercase, escapes in uppercase: each has one spelling only.
constexpr char kHex[] = "0123456789abcdef";
constexpr char kEscapeHex[] = "0123456789ABCDEF";
constexpr std::string_view kSeal = ";#";
constexpr std::size_t kSealSize = kSeal.size() + 8;

// Shared by escaped() and unescaped(), so that both agree on which bytes need it. Bytes from 0x80
// up don't, so UTF-8 letters stay as they are.
bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '%' || c == ';';
}

// The value of each character as a digit of digits (16 of them), or -1.
constexpr std::array<signed char, 256> digitValues(const char *digits)
{
    std::array<signed char, 256> values{};
    // Without this, characters that are no digit would keep the value 0 and pass for '0'.
    values.fill(-1);
    for (int v = 0; v < 16; ++v)
        values[static_cast<unsigned char>(digits[v])] = static_cast<signed char>(v);
    return values;
}

constexpr std::array<signed char, 256> kHexValues = digitValues(kHex);
constexpr std::array<signed char, 256> kEscapeHexValues = digitValues(kEscapeHex);

int hexValue(char c, const std::array<signed char, 256> &values)
{
    return values[static_cast<unsigned char>(c)];
}

} // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc)
{
    // The inversion here undoes the one on return, which is what lets a sum continue: crc32("b",
    // crc32("a")) equals crc32("ab").
    crc = ~crc;
    for (const char ch : bytes)
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::string hex8(std::uint32_t value)
{
    std::string text(8, '0');
    // Fills from the right, lowest four bits first, so the leading zeros stay: 0x1f gives
    // "0000001f".
    for (std::size_t i = 8; i-- > 0; value >>= 4)
        text[i] = kHex[value & 0xFu];
    return text;
}

std::optional<std::uint32_t> parseHex8(std::string_view text)
{
    if (text.size() != 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = hexValue(c, kHexValues);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string sealed(std::string_view body)
{
    std::string line;
    line.reserve(body.size() + kSealSize + 1);
    line += body;
    line += kSeal;
    line += hex8(crc32(body));
    line += '\n';
    return line;
}

std::optional<std::string_view> unsealed(std::string_view line)
{
    // The length is tested first because the subtraction would wrap around on a shorter line. A
    // line that is nothing but a seal is accepted, with an empty body.
    if (line.size() < kSealSize || line.substr(line.size() - kSealSize, kSeal.size()) != kSeal)
        return std::nullopt;
    const std::optional<std::uint32_t> written = parseHex8(line.substr(line.size() - 8));
    const std::string_view body = line.substr(0, line.size() - kSealSize);
    if (!written || crc32(body) != *written)
        return std::nullopt;
    return body;
}

std::string escaped(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative, count as a control
        // character and give a wrong index below.
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            field += '%';
            field += kEscapeHex[c >> 4];
            field += kEscapeHex[c & 0xFu];
        } else {
            field += ch;
        }
    }
    return field;
}

std::optional<std::string> unescaped(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c != '%') {
            if (needsEscape(c))
                return std::nullopt;
            text += field[i];
            continue;
        }
        // Both digits must still be there: "%3" at the end of a field is refused.
        if (i + 2 >= field.size())
            return std::nullopt;
        const int high = hexValue(field[i + 1], kEscapeHexValues);
        const int low = hexValue(field[i + 2], kEscapeHexValues);
        // Refuses escapes that were not needed, such as "%41" for 'A', and lowercase ones such as
        // "%3b", so a text has one written form only.
        if (high < 0 || low < 0 || !needsEscape(static_cast<unsigned char>(high * 16 + low)))
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}

std::optional<int> decimal(std::string_view text, int max)
{
    // Nine digits at most keep the value within a 32-bit int, so the loop cannot overflow before
    // max is compared. "0" passes, "07" does not.
    if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1))
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

std::size_t split(std::string_view body, std::span<std::string_view> fields)
{
    // A plain scan: fields are a few bytes long, too short for find() to pay.
    std::size_t count = 0;
    std::size_t begin = 0;
    // Runs one step past the end, which counts as a last separator: "a;;b" gives "a", "" and "b",
    // and an empty body gives one empty field.
    for (std::size_t i = 0; i <= body.size(); ++i) {
        if (i < body.size() && body[i] != ';')
            continue;
        if (count == fields.size())
            return fields.size() + 1;
        fields[count++] = body.substr(begin, i - begin);
        begin = i + 1;
    }
    return count;
}

LineReader::LineReader(std::string_view text) : m_size(text.size()), m_rest(text)
{
    // m_size was taken before the mark is dropped, so offset() counts its three bytes.
    if (m_rest.starts_with("\xEF\xBB\xBF"))
        m_rest.remove_prefix(3);
}

bool LineReader::next(Line &line)
{
    if (m_rest.empty())
        return false;
    line.number = ++m_number;
    const std::size_t end = m_rest.find('\n');
    if (end == std::string_view::npos) {
        line.text = m_rest;
        line.complete = false;
        m_rest = {};
        return true;
    }
    line.text = m_rest.substr(0, end);
    if (line.text.ends_with('\r'))
        line.text.remove_suffix(1);
    line.complete = true;
    m_rest.remove_prefix(end + 1);
    return true;
}

void Problems::add(int line, std::string message)
{
    if (m_listed.size() < kListed) {
        m_listed.push_back({line, std::move(message)});
        return;
    }
    // Keeps the line of the first problem that found no room; take() gives its closing entry that
    // line.
    if (m_unlisted++ == 0)
        m_firstUnlisted = line;
}

std::vector<ReadProblem> Problems::take()
{
    if (m_unlisted > 0)
        m_listed.push_back({m_firstUnlisted,
                            "e " + std::to_string(m_unlisted)
                                + (m_unlisted == 1 ? " altra riga" : " altre righe")
                                + " con problemi da qui in poi"});
    m_unlisted = 0;
    return std::move(m_listed);
}

} // namespace tombola::game::lines
