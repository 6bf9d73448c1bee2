#pragma once

// How a sheet is made. A sheet is six cards that together hold 1..90 once
// each; genera makes one into 168 text cells:
//  1. The six serial labels take the next six serial numbers (seriale). It
//     is a 16-bit counter: the 5462nd sheet since the sheet window loaded
//     fails with OverflowError after its first label.
//  2. fogli counts the sheet and picks the distribution pattern in turn
//     (definisci, definisci1, definisci2): which 90 of the 162 grid cells
//     receive a number (pieno) and which stay empty (vuoto). Every row has 5,
//     column c as many as band c has numbers, every card 1 to 3 a column.
//  3. Band by band (1-9, 10-19, ..., 70-79, 80-90), crea puts the band's
//     numbers into the pool (urna); each is drawn at random, the source
//     reseeded from the clock before every one of the 90 draws, and sistema
//     puts it into the uppermost free cell of its column: a card's column
//     reads in drawing order, not sorted. svuota then empties the pool and
//     all 162 number cells.
//  4. scrivi writes the grid into the sheet and the cells: grid rows 3k-2 to 3k are the
//     top, middle and bottom row (lblC, Lbl2, Lbl3) of card k, grid column c
//     is element 9(k-1) + c-1 of each.
// The names are the design's (docs/ARCHITECTURE.md); the grid counts from 1.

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
// sheet is a value (sheet()), and goes into the 168 text cells too when
// given at construction.
class Generator
{
public:
    explicit Generator(RandomSource &random);
    Generator(SheetCells &cells, RandomSource &random);

    // One new sheet: serial numbers, the pattern of the rotation, all 90
    // numbers drawn band by band and placed, then written into the sheet
    // (and the cells). Throws OverflowError when the serial numbers leave 16
    // bits, and std::out_of_range when a value of the random source points
    // outside the pool.
    const Sheet &genera();
    // The sheet as genera last wrote it: after a failure what it wrote
    // before failing, as the cells show it.
    const Sheet &sheet() const { return m_sheet; }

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

    void writeNumber(CellRow row, int index, std::string_view text);

    SheetCells *m_cells = nullptr;
    RandomSource &m_random;
    Sheet m_sheet{};
};

} // namespace tombola
