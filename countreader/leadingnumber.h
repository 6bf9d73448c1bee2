#pragma once

#include "generation/int16.h"

#include <optional>
#include <string_view>

namespace tombola {

// The leading number of a typed answer as a double: blanks, tabs and line
// feeds are skipped anywhere; sign, digits, one "." and an exponent with E or
// D; "&H" hexadecimal and "&O" octal whole numbers. No number gives 0.
// Empty when the number does not fit a double (for example "1e400").
std::optional<double> leadingNumber(std::u16string_view text);

// The count an answer stands for: the leading number taken to the nearest
// whole number, halves to the even neighbour. Empty when it falls outside
// -32768..32767: the box then asks again.
std::optional<Int16> countFromText(std::u16string_view answer);

} // namespace tombola
