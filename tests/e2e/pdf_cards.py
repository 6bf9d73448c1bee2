#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The six cards of one printed page, read from where its words stand in
the output of `pdftotext -bbox`, without the program's code.

    pdf_cards.py PAGE_HTML

Prints the cards in the order of their serial numbers, one a line: the
serial, then the 27 cells row by row, 0 for an empty cell (the text
board_winners.py reads). Cell numbers are the digit words of the large font
(15 points), serial numbers those of the small one (8.25 points). The cards'
columns and rows are found by clustering the numbers' positions, so the
page may stand anywhere on the paper. What cannot be a sheet of six cards
fails with the reasons on standard error, so that a misread is never taken
for a card: six cards, one serial number each, 15 numbers a card, five a
row, one number a cell, each column's numbers in its decade (1-9, 10-19,
..., 80-90), every number 1 to 90 once on the page.
"""
import re
import statistics
import sys

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
# Words taller than this are set in the cells' font, shorter ones in the serials'.
CELL_WORD_HEIGHT = 12
CARD_COLUMNS, CARD_ROWS, CARDS_ACROSS, CARDS_DOWN = 9, 3, 2, 3


class Misread(Exception):
    pass


def groups(values, gap):
    """The values sorted and split where two neighbours lie more than gap
    apart: a list of groups, each a sorted list."""
    found = []
    for value in sorted(values):
        if found and value - found[-1][-1] <= gap:
            found[-1].append(value)
        else:
            found.append([value])
    return found


def card_lines(centres, gap, per_card, cards, what):
    """The cells' lines (columns or rows) along one axis: the centres of the
    cell numbers cluster into one line per cell of the page, and the lines
    into cards, which lie further apart than the lines of one card. Returns
    one list of line positions per card."""
    lines = [statistics.mean(g) for g in groups(centres, gap)]
    if len(lines) != per_card * cards:
        raise Misread(f"{len(lines)} {what} of numbers, not {per_card * cards}")
    steps = [b - a for a, b in zip(lines, lines[1:])]
    pitch = statistics.median(steps)
    breaks = [i + 1 for i, step in enumerate(steps) if step > 1.5 * pitch]
    if breaks != [per_card * (k + 1) for k in range(cards - 1)]:
        raise Misread(f"the {what} do not fall into {cards} cards of {per_card}: {[round(x, 1) for x in lines]}")
    return [lines[per_card * k:per_card * (k + 1)] for k in range(cards)]


def nearest(lines, value):
    return min(range(len(lines)), key=lambda i: abs(lines[i] - value))


def decade(number):
    """The column a number belongs in: 1-9, 10-19, ..., 80-90."""
    return min(number // 10, 8)


def read_page(html, serials_needed=True, cell_word_height=CELL_WORD_HEIGHT):
    """The page's cards as (serial, 3 x 9 cells), sorted; with serials_needed
    false a card whose serial number is not on the page has serial None.
    cell_word_height tells the cells' words from the serials' where another
    printing path sets them in other fonts."""
    pages = re.findall(r'<page [^>]*>(.*?)</page>', html, re.S)
    if len(pages) != 1:
        raise Misread(f"{len(pages)} pages, not one")
    numbers, serials = [], []
    for x1, y1, x2, y2, text in WORD.findall(pages[0]):
        if not text.isdigit():
            continue
        x1, y1, x2, y2 = float(x1), float(y1), float(x2), float(y2)
        word = ((x1 + x2) / 2, (y1 + y2) / 2, int(text))
        (numbers if y2 - y1 > cell_word_height else serials).append(word)
    if not numbers:
        raise Misread("no cell numbers on the page")
    # Numbers of one cell line stand far closer together than a cell's
    # height; neighbouring lines a cell and its margin apart.
    gap = cell_word_height / 2
    columns = card_lines([x for x, _, _ in numbers], gap, CARD_COLUMNS, CARDS_ACROSS, "columns")
    rows = card_lines([y for _, y, _ in numbers], gap, CARD_ROWS, CARDS_DOWN, "rows")
    all_columns = [x for card in columns for x in card]
    all_rows = [y for card in rows for y in card]

    problems = []
    cells = {}  # (card across, card down) -> 3 x 9 cells
    for x, y, n in numbers:
        column, row = nearest(all_columns, x), nearest(all_rows, y)
        across, c = divmod(column, CARD_COLUMNS)
        down, r = divmod(row, CARD_ROWS)
        card = cells.setdefault((across, down), [[0] * CARD_COLUMNS for _ in range(CARD_ROWS)])
        if card[r][c]:
            problems.append(f"two numbers in one cell: {card[r][c]} and {n}")
        elif decade(n) != c:
            problems.append(f"{n} in column {c + 1} of a card")
        card[r][c] = n

    # A card's serial number stands above its first row, between it and the
    # card above, and within the card's width.
    serial_of = {}
    for x, y, n in serials:
        down = next((d for d in range(CARDS_DOWN) if y < rows[d][0]), None)
        if down is None or (down > 0 and y < rows[down - 1][-1]):
            problems.append(f"serial number {n} is not above a card")
            continue
        across = min(range(CARDS_ACROSS), key=lambda a: max(columns[a][0] - x, x - columns[a][-1], 0))
        if (across, down) in serial_of:
            problems.append(f"two serial numbers on one card: {serial_of[across, down]} and {n}")
        serial_of[across, down] = n

    cards = []
    for down in range(CARDS_DOWN):
        for across in range(CARDS_ACROSS):
            card = cells.get((across, down), [[0] * CARD_COLUMNS for _ in range(CARD_ROWS)])
            serial = serial_of.get((across, down))
            name = f"card {across + 1},{down + 1}" if serial is None else f"card {serial}"
            if serial is None and serials_needed:
                problems.append(f"{name} has no serial number")
            for r, row in enumerate(card):
                if sum(1 for n in row if n) != 5:
                    problems.append(f"{name}, row {r + 1}: {[n for n in row if n]}, not five numbers")
            cards.append((serial, card))
    found = sorted(n for _, _, n in numbers)
    if found != list(range(1, 91)):
        missing = sorted(set(range(1, 91)) - set(found))
        repeated = sorted({n for n in found if found.count(n) > 1})
        problems.append(f"the page's numbers are not 1 to 90 once each: missing {missing}, repeated {repeated}")
    if problems:
        raise Misread("; ".join(problems))
    return sorted(cards, key=lambda card: (card[0] is None, card[0] or 0, card[1]))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pdf_cards.py PAGE_HTML")
    with open(sys.argv[1], encoding="utf-8") as f:
        html = f.read()
    try:
        cards = read_page(html)
    except Misread as misread:
        sys.exit(f"{sys.argv[1]}: {misread}")
    for serial, card in cards:
        print(serial, " ".join(str(n) for row in card for n in row))


if __name__ == "__main__":
    main()
