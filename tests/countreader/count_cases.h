#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tombola {

struct CountCase
{
    std::u16string_view answer;
    int count; // ignored when askAgain
    bool askAgain = false;
};

// The answers a user may type and the count each stands for.
inline constexpr CountCase kCountCases[] = {
    {u"", 0},
    {u"cartelle", 0},
    {u"20 cartelle", 20},
    {u"1 2", 12},
    {u"\t1\n3 ", 13},
    {u"7,5", 7},
    {u"7.5", 8},
    {u"6.5", 6},
    {u"3.5", 4},
    {u"2.5", 2},
    {u"-2.5", -2},
    {u".5", 0},
    {u"1.5", 2},
    {u"0.4999999999999999", 0},
    {u"-3", -3},
    {u" - 3", -3},
    {u"+5", 5},
    {u"+-5", 0},
    {u"--5", 0},
    {u"1.2.3", 1},
    {u"12abc", 12},
    {u"1e", 1},
    {u"1e+", 1},
    {u"1E2", 100},
    {u"1e-1", 0},
    {u"15e-1", 2},
    {u"25E-1", 2},
    {u"1d3", 1000},
    {u"3D+1", 30},
    {u"2 e 1", 20},
    {u"1e1e1", 10},
    {u"&H10", 16},
    {u"&h1f", 31},
    {u"& H 7FFF", 32767},
    {u"&H", 0},
    {u"&Hx1", 0},
    {u"&O17", 15},
    {u"&o777", 511},
    {u"&O8", 0},
    {u"&O78", 7},
    {u"&17", 0},
    {u"-&H10", 0},
    {u"&H1.5", 1},
    {u"32767", 32767},
    {u"32767.4", 32767},
    {u"32767.5", 0, true},
    {u"32768", 0, true},
    {u"-32768", -32768},
    {u"-32768.5", -32768},
    {u"-32769", 0, true},
    {u"-32767.5", -32768},
    {u"40000", 0, true},
    {u"&H8000", 0, true},
    {u"&HFFFF", 0, true},
    {u"1e400", 0, true},
    {u"-1e400", 0, true},
    {u"1e-400", 0},
    {u"1e99999999999999999999", 0, true},
    {u"1e-99999999999999999999", 0},
    {u"0e99999999999999999999", 0},
    {u".", 0},
    {u"-", 0},
    {u"e5", 0},
    {u"٣", 0}, // digits of other scripts are no digits
};
// The answer for a failure message: ASCII as it is, any other character as
// \u{XXXX}.
inline std::string printable(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char code[12];
            std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

} // namespace tombola
