#pragma once

#include "game/register.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text lines that registers and journals are made of: fields separated by
// ';', and at the end of each line a checksum of everything before it, so
// that a damaged or half-written line is told from a whole one.
namespace tombola::game::lines {

// CRC-32 as in zip and PNG; pass the previous result to continue a sum.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

// A checksum as 8 lowercase hex digits, and back (empty for any other text).
std::string hex8(std::uint32_t value);
std::optional<std::uint32_t> parseHex8(std::string_view text);

// body, then ";#" and the checksum of body in 8 lowercase hex digits, then
// the end of line.
std::string sealed(std::string_view body);
// The body of a sealed line given without its end of line; empty when the
// checksum is missing or does not match.
std::optional<std::string_view> unsealed(std::string_view line);

// Free text as one field: '%', ';' and control characters as %XX, so that
// no text can end a field or a line.
std::string escaped(std::string_view text);
// The text back; empty for anything escaped() cannot have written.
std::optional<std::string> unescaped(std::string_view field);

// A number written in decimal digits without sign or leading zero, at most
// max; empty otherwise.
std::optional<int> decimal(std::string_view text, int max);
// Splits body at ';' into fields; the count of fields, or fields.size() + 1
// when there are more than fit.
std::size_t split(std::string_view body, std::span<std::string_view> fields);

// One line of a text, numbered from 1, without its end of line ("\n" or
// "\r\n"); complete is false for a last line the text breaks off in.
struct Line
{
    std::string_view text;
    int number = 0;
    bool complete = true;
};

// The lines of a text one after the other; a byte order mark before the
// first is skipped, as spreadsheets write one.
class LineReader
{
public:
    explicit LineReader(std::string_view text);
    bool next(Line &line);
    // The bytes of the text read so far, up to the end of the last line
    // given, its end of line included.
    std::size_t offset() const { return m_size - m_rest.size(); }

private:
    std::size_t m_size = 0;
    std::string_view m_rest;
    int m_number = 0;
};

// Problems found while reading: the first hundred each with its line, then
// one that counts the rest, so that a ruined file gives a short report.
class Problems
{
public:
    static constexpr std::size_t kListed = 100;

    void add(int line, std::string message);
    std::vector<ReadProblem> take();

private:
    std::vector<ReadProblem> m_listed;
    int m_firstUnlisted = 0;
    int m_unlisted = 0;
};

} // namespace tombola::game::lines
