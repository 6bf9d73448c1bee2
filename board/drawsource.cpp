// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/drawsource.h"

#include "game/card.h"

#include <QRandomGenerator>

#include <array>

namespace tombola::board {

std::uint32_t SystemDrawSource::next()
{
    return QRandomGenerator::system()->generate();
}

std::uint32_t uniformBelow(DrawSource &source, std::uint32_t bound)
{
    if (bound <= 1)
        return 0;
    // 2^32 mod bound words at the top would make the low values likelier;
    // (0 - bound) % bound is that count in 32-bit arithmetic.
    const std::uint32_t skip = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t word = source.next();
        if (word >= skip)
            return (word - skip) % bound;
    }
}

int drawUndrawn(DrawSource &source, const std::function<bool(int)> &isDrawn)
{
    std::array<int, game::kNumbers> left{};
    std::uint32_t count = 0;
    for (int number = 1; number <= game::kNumbers; ++number) {
        if (!isDrawn(number))
            left[count++] = number;
    }
    if (count == 0)
        return 0;
    return left[uniformBelow(source, count)];
}

} // namespace tombola::board
