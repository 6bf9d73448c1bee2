#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The six cards of one page that Wine printed, read from where its words
stand in the output of `pdftotext -bbox` (of the page's PostScript made
into PDF), and matched to the run's register cell by cell:

    ps_cards.py PAGE_HTML REGISTER_TEXT

REGISTER_TEXT is the program's own reader's output (read_register: the
serial, then the 27 cells). Prints the register's serial of each card of the
page, one a line. The cells are read as the Linux tests read them
(tests/e2e/pdf_cards.py: 2 x 3 cards of 3 x 9 cells, each number in its
decade's column, every number 1 to 90 once). The serials may be blank on
the page, where Wine's PostScript driver loses the glyphs of their font, so
each card is found in the register by its 27 cells; a serial the page does
show must be that card's. What does not read fails with the reasons."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pdf_cards  # noqa: E402

# Wine draws the cells' numbers about 10 points high (its stand-ins for the
# cards' fonts), the serials' far smaller.
CELL_WORD_HEIGHT = 8


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: ps_cards.py PAGE_HTML REGISTER_TEXT")
    with open(sys.argv[1], encoding="utf-8") as f:
        html = f.read()
    register = {}
    with open(sys.argv[2], encoding="utf-8") as f:
        for line in f:
            fields = [int(x) for x in line.split()]
            register[tuple(fields[1:])] = fields[0]
    try:
        cards = pdf_cards.read_page(html, serials_needed=False, cell_word_height=CELL_WORD_HEIGHT)
    except pdf_cards.Misread as misread:
        sys.exit(f"{sys.argv[1]}: {misread}")
    printed = []
    for serial, card in cards:
        cells = tuple(n for row in card for n in row)
        if cells not in register:
            sys.exit(f"{sys.argv[1]}: a card that is not in the register: {cells}")
        if serial is not None and serial != register[cells]:
            sys.exit(f"{sys.argv[1]}: the card printed as {serial} is the register's {register[cells]}")
        printed.append(register[cells])
    blank = sum(1 for serial, _ in cards if serial is None)
    if blank:
        print(f"# {blank} serial numbers blank on this page (Wine's PostScript fonts)", file=sys.stderr)
    for serial in sorted(printed):
        print(serial)


if __name__ == "__main__":
    main()
