// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what a print run of N cards leaves behind, for the screenshots
// of the board: whole sheets from the real generator (N rounded up to
// sheets of six, as the print run does) in a register file, and the same
// cards as plain text, one a line: the serial, then the 27 cells row by row
// (0 for an empty cell), for a check that does not read registers.
//   board_make_register CARDS REGISTER CARDS_TEXT [PHRASE]
// With a phrase, the register is of version 2 and carries the cards' style:
// that phrase in dark red, the rows' numbers in blue, black and green.
#include "game/fixtures.h"
#include "game/register.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s CARDS REGISTER CARDS_TEXT [PHRASE]\n", argv[0]);
        return 2;
    }
    const int wanted = std::atoi(argv[1]);
    if (wanted < 1 || wanted > 32766) {
        std::fprintf(stderr, "CARDS is 1 to 32766\n");
        return 2;
    }
    const int sheets = (wanted + 5) / 6;
    const auto cards
        = tombola::test::printedCards(sheets, static_cast<std::uint64_t>(std::random_device{}()));
    std::ofstream reg(argv[2], std::ios::binary);
    std::ofstream text(argv[3], std::ios::binary);
    if (argc == 5)
        reg << tombola::game::registerHeader(tombola::game::RunOrigin{
            "2026-12-24 20:30:00", "finestra-1",
            tombola::game::RunStyle{argv[4], 0x8b0000, {0x1d4f91, 0x000000, 0x11632c}}});
    else
        reg << tombola::game::registerHeader("2026-12-24 20:30:00");
    for (const tombola::game::Card &card : cards) {
        reg << tombola::game::registerLine(card);
        text << card.serial;
        for (const auto &row : card.cells)
            for (const int cell : row)
                text << ' ' << cell;
        text << '\n';
    }
    reg.flush();
    text.flush();
    return reg && text ? 0 : 1;
}
