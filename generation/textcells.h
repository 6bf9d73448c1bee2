#pragma once

#include "generation/cells.h"

#include <array>
#include <string>

namespace tombola {

// The 168 cells of a sheet kept as plain strings, for use without a window.
class TextCells : public SheetCells
{
public:
    void setNumberText(CellRow row, int index, std::string_view text) override;
    void setSerialText(int card, std::string_view text) override;

    // Both throw std::out_of_range outside the cells.
    const std::string &number(CellRow row, int index) const;
    const std::string &serial(int card) const;

private:
    std::array<std::array<std::string, kCellsPerRow>, 3> m_numbers;
    std::array<std::string, kCards> m_serials;
};

} // namespace tombola
