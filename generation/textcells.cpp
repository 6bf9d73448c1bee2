#include "generation/textcells.h"

#include <stdexcept>

namespace tombola {

namespace {

std::size_t checkedIndex(int index, int size)
{
    if (index < 0 || index >= size)
        throw std::out_of_range("cell index outside the sheet");
    return static_cast<std::size_t>(index);
}

// Emptying is by far the most frequent write (nine times per cell and sheet).
void store(std::string &cell, std::string_view text)
{
    if (text.empty())
        cell.clear();
    else
        cell.assign(text.data(), text.size());
}

} // namespace

void TextCells::setNumberText(CellRow row, int index, std::string_view text)
{
    store(m_numbers[checkedIndex(static_cast<int>(row), 3)][checkedIndex(index, kCellsPerRow)], text);
}

void TextCells::setSerialText(int card, std::string_view text)
{
    store(m_serials[checkedIndex(card, kCards)], text);
}

const std::string &TextCells::number(CellRow row, int index) const
{
    return m_numbers[checkedIndex(static_cast<int>(row), 3)][checkedIndex(index, kCellsPerRow)];
}

const std::string &TextCells::serial(int card) const
{
    return m_serials[checkedIndex(card, kCards)];
}

} // namespace tombola
