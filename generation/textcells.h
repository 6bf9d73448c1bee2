// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "generation/cells.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tombola {

// The 168 cells of a sheet kept in memory as plain text, for use without a
// window. Each cell holds at most kCapacity characters, enough for any 16-bit
// number with its sign, stored in place so that writing costs no allocation.
class TextCells : public SheetCells
{
public:
    static constexpr std::size_t kCapacity = 6;

    // Both throw std::out_of_range outside the cells and std::length_error
    // for a text longer than kCapacity.
    void setNumberText(CellRow row, int index, std::string_view text) override;
    void setSerialText(int card, std::string_view text) override;

    // Both throw std::out_of_range outside the cells.
    std::string_view number(CellRow row, int index) const;
    std::string_view serial(int card) const;

private:
    struct Text
    {
        std::array<char, kCapacity> chars{};
        std::uint8_t size = 0;
    };

    static void store(Text &cell, std::string_view text);

    std::array<std::array<Text, kCellsPerRow>, 3> m_numbers{};
    std::array<Text, kCards> m_serials{};
};

} // namespace tombola
