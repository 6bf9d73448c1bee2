// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace tombola::board {

// Where the board's own draws come from: 32 uniform random bits at a time.
// The program's is the operating system's entropy; tests use a seeded one.
class DrawSource
{
public:
    virtual ~DrawSource() = default;
    virtual std::uint32_t next() = 0;
};

// The operating system's entropy (QRandomGenerator::system()): neither the
// clock nor the card generator, so no draw can be foreseen from either.
class SystemDrawSource : public DrawSource
{
public:
    std::uint32_t next() override;
};

// A uniform value 0..bound-1 (bound >= 1) without the bias of a plain
// remainder: words from the top partial range are drawn again.
std::uint32_t uniformBelow(DrawSource &source, std::uint32_t bound);

// A number drawn uniformly among 1..90 not yet drawn; 0 when all are out.
int drawUndrawn(DrawSource &source, const std::function<bool(int)> &isDrawn);

} // namespace tombola::board
