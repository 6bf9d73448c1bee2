// SPDX-License-Identifier: GPL-3.0-or-later
#include "generation/textcells.h"

#include <stdexcept>

namespace tombola {

namespace {

std::size_t checkedIndex(int index, int size)
{
    // Tested while still signed: after the cast, -1 would be a huge index.
    if (index < 0 || index >= size)
        throw std::out_of_range("cell index outside the sheet");
    return static_cast<std::size_t>(index);
}

} // namespace

// Characters beyond the new size stay in the array but are hidden by it: storing an empty text
// over "90" only sets size to 0.
void TextCells::store(Text &cell, std::string_view text)
{
    // The generator empties every cell nine times a sheet: keep this cheap.
    const std::size_t size = text.size();
    // Checked before the first write, so a text that is refused leaves the cell as it was.
    if (size > kCapacity)
        throw std::length_error("text too long for a sheet cell");
    for (std::size_t i = 0; i < size; ++i)
        cell.chars[i] = text[i];
    cell.size = static_cast<std::uint8_t>(size);
}

void TextCells::setNumberText(CellRow row, int index, std::string_view text)
{
    const auto r = static_cast<unsigned>(row);
    // A negative index wraps to a large unsigned value, so one comparison per coordinate rejects
    // both ends.
    const auto i = static_cast<unsigned>(index);
    if (r >= 3 || i >= static_cast<unsigned>(kCellsPerRow))
        throw std::out_of_range("cell index outside the sheet");
    store(m_numbers[r][i], text);
}

void TextCells::setSerialText(int card, std::string_view text)
{
    store(m_serials[checkedIndex(card, kCards)], text);
}

std::string_view TextCells::number(CellRow row, int index) const
{
    const Text &cell = m_numbers[checkedIndex(static_cast<int>(row), 3)][checkedIndex(index, kCellsPerRow)];
    // The view points into the cell itself, so a later write to that cell shows through it.
    return {cell.chars.data(), cell.size};
}

std::string_view TextCells::serial(int card) const
{
    const Text &cell = m_serials[checkedIndex(card, kCards)];
    return {cell.chars.data(), cell.size};
}

} // namespace tombola
