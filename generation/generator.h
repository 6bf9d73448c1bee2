#pragma once

#include "generation/cells.h"
#include "generation/int16.h"
#include "generation/random.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace tombola {

// The sheet grid: 9 columns by 18 rows, indexed from 1.
class Griglia
{
public:
    static constexpr int kColumns = 9;
    static constexpr int kRows = 18;

    // Throws std::out_of_range outside column 1..9, row 1..18.
    Int16 &operator()(int column, int row);
    Int16 operator()(int column, int row) const;
    // Rows 1..18 of one column at 0..17; throws std::out_of_range outside
    // column 1..9.
    std::span<Int16, kRows> column(int column);

private:
    static std::size_t indexOf(int column, int row);

    // Column by column, so that a scan down one column reads adjacent cells.
    std::array<Int16, kColumns * kRows> m_cells{};
};

// A number pool whose positions count from 1; removing an item moves the
// ones behind it up.
class Urna
{
public:
    int count() const { return static_cast<int>(m_items.size()); }
    void add(Int16 value) { m_items.push_back(value); }
    // Leaves an empty pool; its storage is kept for the next band.
    void clear() { m_items.clear(); }
    // Throws std::out_of_range outside 1..count().
    Int16 item(int position) const;
    void remove(int position);

private:
    std::vector<Int16> m_items;
};

// The sheet generator of the sheet window: its state and procedures. Each
// sheet goes into the 168 cells given at construction.
class Generator
{
public:
    Generator(SheetCells &cells, RandomSource &random);

    // One new sheet: serial numbers, the pattern of the rotation, all 90
    // numbers drawn band by band and placed, then written into the cells.
    // Throws OverflowError when the serial numbers leave 16 bits, and
    // std::out_of_range when a value of the random source points outside the
    // pool.
    void genera();

    // A new pool holding lo..hi in ascending order.
    void crea(const Int16 &lo, const Int16 &hi);
    void svuota();
    // Puts estratto into the uppermost cell of the column still marked pieno;
    // throws std::out_of_range outside column 1..9.
    void sistema(const Int16 &column);
    void scrivi();
    void definisci();
    void definisci1();
    void definisci2();

    // Form-level state, visible to the window and to tests.
    Int16 seriale = 1;
    Int16 fogli = 0;
    Int16 colonna = 0;
    Int16 estratto = 0;
    Int16 posto = 0;
    Int16 estrazione = 0;
    Int16 riga = 0;
    Int16 numero = 0;
    Int16 vuoto = 100;
    Int16 pieno = 101;
    Urna urna;
    Griglia griglia;

private:
    // One string per grid row, columns 1 to 9: X receives a number, - stays empty.
    using Pattern = std::array<std::string_view, Griglia::kRows>;

    // The body of the three pattern procedures.
    void writePattern(const Pattern &rows);

    SheetCells &m_cells;
    RandomSource &m_random;
};

} // namespace tombola
