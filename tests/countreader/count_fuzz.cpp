// Feeds arbitrary answers to the count reader and checks what must hold for
// every one of them; any breach aborts, and the fuzzer keeps the input.
#include "countreader/leadingnumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using tombola::countFromText;
using tombola::leadingNumber;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The same reading, or no reading, both times.
bool same(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One character per byte: the grammar is all below 128, and the bytes
    // above stand for any other character.
    const std::u16string text(data, data + size);
    const std::optional<double> number = leadingNumber(text);
    if (number)
        check(std::isfinite(*number));

    // Blanks, tabs and line feeds count nowhere.
    if (size > 0) {
        std::u16string spaced = text;
        spaced.insert(data[0] % (size + 1), 1, u" \t\n"[data[size - 1] % 3]);
        check(same(leadingNumber(spaced), number));
    }
    // Reading stops at a character that continues no number.
    check(same(leadingNumber(text + u"\rx" + text), number));

    // The count is the nearest whole number, halves to even, when it fits.
    const std::optional<tombola::Int16> count = countFromText(text);
    if (!number) {
        check(!count);
    } else if (!count) {
        check(*number >= 32767.5 || *number < -32768.5);
    } else {
        const double c = count->value();
        const double distance = std::fabs(c - *number);
        check(distance <= 0.5);
        if (distance == 0.5)
            check(std::fmod(c, 2.0) == 0);
    }
    return 0;
}
