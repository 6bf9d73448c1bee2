#include "generation/generator.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tombola {

namespace {

using Pattern = std::array<std::string_view, Griglia::kRows>;

// The three tables, one string per grid row, columns 1 to 9: X receives a
// number, - stays empty.
constexpr Pattern kDefinisci = {
    "-X--XX-XX", "X-XX--X-X", "---XX-XXX", "--X-X-XXX", "XX-X-X-X-", "-XX-XX--X",
    "XX-X--X-X", "X-XX-XX--", "-XX-XX-X-", "X-XX-X--X", "-X-XXXX--", "X-X-X-XX-",
    "X-XX-X-X-", "XX--X-X-X", "-X-X--XXX", "X-XXX-X--", "-XX--X-XX", "-X--XX-XX",
};

constexpr Pattern kDefinisci1 = {
    "XX-XX--X-", "XXX---X-X", "--XX-XX-X", "-X-XXXX--", "-X-X-X-XX", "X-X--X-XX",
    "X-X-XX-X-", "XX-X--X-X", "-XX-X-XX-", "XX--XX--X", "-X-X-XXX-", "--XXX--XX",
    "-XX-X-X-X", "X--XXX-X-", "--XX-XX-X", "XX-XX--X-", "--X-X-XXX", "X-X--XX-X",
};

constexpr Pattern kDefinisci2 = {
    "-X-X-XX-X", "X--X-X-XX", "X-X-X-XX-", "X-X-XX-X-", "XXXX--X--", "-XX-X-X-X",
    "X-X-X-XX-", "-XXX-X--X", "---XXXX-X", "XX--X-X-X", "-X-XX--XX", "--XX-X-XX",
    "XX-X-X--X", "-XXX--XX-", "--X-XX-XX", "-X-X-XX-X", "XX--XX-X-", "X-X-X-XX-",
};

// The decimal text of a value, formatted in place: scrivi writes 90 of them
// per sheet.
class DecimalText
{
public:
    explicit DecimalText(Int16 value)
        : m_end(std::to_chars(m_chars.begin(), m_chars.end(), value.value()).ptr)
    {}
    // The view points into this object, so with a temporary it ends with the full expression; a
    // SheetCells that keeps the text has to copy it.
    operator std::string_view() const
    {
        return {m_chars.data(), static_cast<std::size_t>(m_end - m_chars.data())};
    }

private:
    // Has to be declared before m_end: members are initialised in this order, and the initialiser
    // of m_end writes the digits here. The other way round, the braces would clear them again.
    // Eight characters are enough for the longest value, "-32768".
    std::array<char, 8> m_chars{};
    const char *m_end;
};

void checkIndex(bool inside, const char *what)
{
    if (!inside)
        throw std::out_of_range(what);
}

} // namespace

std::size_t Griglia::indexOf(int column, int row)
{
    checkIndex(column >= 1 && column <= kColumns && row >= 1 && row <= kRows,
               "grid cell outside column 1..9, row 1..18");
    // Column 3, row 5 gives 2 * 18 + 4 = 40.
    return static_cast<std::size_t>((column - 1) * kRows + (row - 1));
}

Int16 &Griglia::operator()(int column, int row)
{
    return m_cells[indexOf(column, row)];
}

Int16 Griglia::operator()(int column, int row) const
{
    return m_cells[indexOf(column, row)];
}

std::span<Int16, Griglia::kRows> Griglia::column(int column)
{
    return std::span<Int16, kRows>(&m_cells[indexOf(column, 1)], kRows);
}

Int16 Urna::item(int position) const
{
    checkIndex(position >= 1 && position <= count(), "pool position outside the pool");
    return m_items[static_cast<std::size_t>(position - 1)];
}

void Urna::remove(int position)
{
    checkIndex(position >= 1 && position <= count(), "pool position outside the pool");
    m_items.erase(m_items.begin() + (position - 1));
}

Generator::Generator(RandomSource &random) : m_random(random) {}

Generator::Generator(SheetCells &cells, RandomSource &random) : m_cells(&cells), m_random(random) {}

void Generator::writeNumber(CellRow row, int index, std::string_view text)
{
    if (m_cells)
        m_cells->setNumberText(row, index, text);
}

const Sheet &Generator::genera()
{
    for (int k = 0; k < kCards; ++k) {
        m_sheet[static_cast<std::size_t>(k)].serial = seriale.value();
        if (m_cells)
            m_cells->setSerialText(k, DecimalText(seriale));
        ++seriale;
    }

    colonna = 0;
    ++fogli;
    switch (fogli.value() % 3) {
    case 1: definisci(); break;
    case 2: definisci1(); break;
    default: definisci2(); break;
    }

    Int16 lo = 1;
    Int16 hi = 9;
    for (;;) {
        crea(lo, hi);
        const Int16 ultima = hi - lo;
        for (estrazione = 0; estrazione <= ultima; ++estrazione) {
            m_random.reseedFromClock();
            const int count = urna.count();
            // The product truncated towards zero, plus one. A source that
            // breaks its promise of [0, 1) fails here, before a value out of
            // any integer's range (or NaN) could be converted.
            const double product = m_random.uniform() * count;
            checkIndex(product > -1 && product < count, "drawn position outside the pool");
            posto = static_cast<int>(product) + 1;
            estratto = urna.item(posto.value());
            urna.remove(posto.value());
            const Int16 column = colonna + 1;
            sistema(column);
        }
        svuota();
        lo = hi + 1;
        hi = hi + 10;
        ++colonna;
        if (colonna == 8)
            hi = 90;
        if (colonna == 9)
            break;
    }

    scrivi();
    return m_sheet;
}

void Generator::crea(const Int16 &lo, const Int16 &hi)
{
    // Both bounds are read once: either may be one of the members the loop
    // itself changes.
    const Int16 first = lo;
    const Int16 last = hi;
    urna.clear();
    for (numero = first; numero <= last; ++numero)
        urna.add(numero);
}

void Generator::svuota()
{
    const int items = urna.count();
    for (int i = 0; i < items; ++i)
        urna.remove(1);
    if (!m_cells)
        return;
    for (int index = 0; index < kCellsPerRow; ++index) {
        m_cells->setNumberText(CellRow::LblC, index, {});
        m_cells->setNumberText(CellRow::Lbl2, index, {});
        m_cells->setNumberText(CellRow::Lbl3, index, {});
    }
}

void Generator::sistema(const Int16 &column)
{
    const std::span<Int16, Griglia::kRows> cells = griglia.column(column.value());
    // The scan runs on a plain int; riga receives where it stopped.
    bool placed = false;
    int row = 1;
    do {
        Int16 &cell = cells[static_cast<std::size_t>(row - 1)];
        // With pieno at 101, a number from 1 to 90 already placed is not mistaken for a free cell.
        // Column 1 of kDefinisci has its first X in row 2 and the next in row 5, so the first two
        // numbers drawn from 1 to 9 land there. When no cell is free, estratto is stored nowhere
        // and riga ends at 19.
        if (cell == pieno) {
            cell = estratto;
            placed = true;
        } else {
            ++row;
        }
    } while (!placed && row != Griglia::kRows + 1);
    riga = row;
}

void Generator::scrivi()
{
    constexpr CellRow kRows[kCardRows] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};
    for (int k = 1; k <= kCards; ++k) {
        Card &card = m_sheet[static_cast<std::size_t>(k - 1)];
        for (int c = 1; c <= kColumns; ++c) {
            const int index = 9 * (k - 1) + c - 1;
            for (int r = 0; r < kCardRows; ++r) {
                // Grid rows 3k - 2, 3k - 1 and 3k: the card's top, middle
                // and bottom row.
                const Int16 value = griglia(c, 3 * k - 2 + r);
                const bool shown = value != vuoto;
                // The grid holds 1..90 once genera has placed every number;
                // a cell is a byte, as on the register.
                card.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)]
                    = shown ? static_cast<std::uint8_t>(value.value()) : std::uint8_t{0};
                if (shown)
                    writeNumber(kRows[r], index, DecimalText(value));
            }
        }
    }
}

void Generator::definisci()
{
    writePattern(kDefinisci);
}
void Generator::definisci1()
{
    writePattern(kDefinisci1);
}
void Generator::definisci2()
{
    writePattern(kDefinisci2);
}

void Generator::writePattern(const Pattern &rows)
{
    // Every pattern sets both markers first, then all 162 cells, so that
    // nothing of the previous sheet survives.
    pieno = 101;
    vuoto = 100;
    for (int r = 1; r <= Griglia::kRows; ++r)
        for (int c = 1; c <= Griglia::kColumns; ++c)
            griglia(c, r) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] == 'X'
                ? pieno
                : vuoto;
}

} // namespace tombola
