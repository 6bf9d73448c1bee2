#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Who wins what in a game of tombola, found by brute force over the cards'
rows, without the program's code: the check of the board's winners.

    board_winners.py CARDS DRAWS [JOINS]

CARDS has one card a line: its serial, then its 27 cells row by row (0 for
an empty cell). DRAWS has the numbers in the order drawn, one a line. The
board's six blocks play too. JOINS, for cards that joined the game under
way, has "SERIAL N" a line: the card plays from the draw after the N-th.
After each draw the prize in play goes to every player in play that holds
it then, with its first row that holds it: a card that joins holding the
prize in play wins it at the next draw. Prints one line per prize won: the draw (1 for
the first), the prize, then the winners sorted, e.g.
"12 Ambo Cartella 3, riga 1|Tabellone, blocco 2, riga 3".
"""
import sys

PRIZES = [("Ambo", 2), ("Terno", 3), ("Quaterna", 4), ("Cinquina", 5), ("Tombola", 15)]


def players(cards_file):
    """Each player's name and rows of numbers: the cards, then the blocks."""
    found = []
    with open(cards_file) as f:
        for line in f:
            fields = [int(x) for x in line.split()]
            if not fields:
                continue
            cells = fields[1:]
            rows = [[n for n in cells[9 * r:9 * r + 9] if n] for r in range(3)]
            found.append(("Cartella %d" % fields[0], rows))
    for block in range(1, 7):
        first = 1 + 30 * ((block - 1) // 2) + 5 * ((block - 1) % 2)
        rows = [[first + 10 * r + c for c in range(5)] for r in range(3)]
        found.append(("Tabellone, blocco %d" % block, rows))
    return found


def main():
    everyone = players(sys.argv[1])
    joins = {}
    if len(sys.argv) > 3:
        with open(sys.argv[3]) as f:
            for line in f:
                if line.split():
                    serial, before = (int(x) for x in line.split())
                    joins["Cartella %d" % serial] = before
    with open(sys.argv[2]) as f:
        draws = [int(x) for x in f.read().split()]
    drawn = set()
    prize = 0
    for index, number in enumerate(draws, start=1):
        if prize == len(PRIZES):
            break
        drawn.add(number)
        name, needed = PRIZES[prize]
        winners = []
        for player, rows in everyone:
            if joins.get(player, 0) >= index:
                continue
            if needed == 15:
                if all(n in drawn for row in rows for n in row):
                    winners.append(player)
                continue
            for r, row in enumerate(rows, start=1):
                if sum(n in drawn for n in row) >= needed:
                    winners.append("%s, riga %d" % (player, r))
                    break
        if winners:
            print("%d %s %s" % (index, name, "|".join(sorted(winners))))
            prize += 1


if __name__ == "__main__":
    main()
