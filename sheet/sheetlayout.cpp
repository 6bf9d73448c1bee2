// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheetlayout.h"

#include "sheet/cardlook.h"

#include <stdexcept>

namespace tombola::sheetlayout {

namespace {

// Computes the fixed twip rectangles of the sheet's controls and converts between card numbers and
// the separate numberings of frames and web labels. A card's rectangles are offsets from its
// origin, which onCard picks from two column and three row positions; only the print button is
// placed absolutely. Card numbers pass through checkedCard, so one outside 0..5 throws
// std::out_of_range.
constexpr int kColumnX[2] = {360, 7545};
constexpr int kRowY[3] = {30, 3510, 6990};

int checkedCard(int card)
{
    if (card < 0 || card > 5)
        throw std::out_of_range("no such card");
    return card;
}

int cardColumn(int card)
{
    return checkedCard(card) % 2;
}
int cardRow(int card)
{
    return checkedCard(card) / 2;
}

// The card's origin plus an offset: every control of a card is placed so.
TwipRect onCard(int card, int dx, int dy, int width, int height)
{
    return {kColumnX[cardColumn(card)] + dx, kRowY[cardRow(card)] + dy, width, height};
}

} // namespace

TwipRect cardFrame(int card)
{
    return onCard(card, 0, 0, 6975, 3255);
}

TwipRect picture(int card)
{
    return onCard(card, 120, 0, 3495, 3255);
}

TwipRect serialCircle(int card)
{
    return onCard(card, 120, 240, 855, 495);
}

TwipRect serialLabel(int card)
{
    // The top-right card's label starts further right because it grows with
    // its text; the two lower right-hand ones sit 30 twips right of their
    // circles' centres.
    int dx = 330;
    int width = 435;
    if (card == 1) {
        dx = 525;
        width = 105;
    } else if (card == 3 || card == 5) {
        // The circle's centre lies 120 + 855 / 2 = 547.5 from the card's left edge; 330 + 435 / 2
        // matches it, 360 + 435 / 2 = 577.5 is the 30 more.
        dx = 360;
    }
    return onCard(card, dx, 360, width, 240);
}

TwipRect phrase(int card)
{
    return onCard(card, 240, card == 5 ? 120 : 165, 6375, 735);
}

TwipRect numberCell(int card, int row, int column)
{
    if (row < 0 || row > 2 || column < 0 || column > 8)
        throw std::out_of_range("no such number cell");
    // The first cell of card 4 lands at 360 + 360 = 720 across and 6990 + 960 = 7950 down.
    return onCard(card, 360 + look::kCellPitch * column, 960 + look::kCellPitch * row, look::kCellSide,
                  look::kCellSide);
}

TwipRect webLabel(int card)
{
    constexpr int kLeft[2] = {5250, 5325};
    constexpr int kTop[3] = {2940, 2925, 2910};
    return onCard(card, kLeft[cardColumn(card)], kTop[cardRow(card)], 1365, 195);
}

TwipRect printButton()
{
    return {14685, 165, 510, 510};
}

int frameNumber(int card)
{
    checkedCard(card);
    // Only the first two are swapped; cards 2..5 have frames 3..6. frameCard must stay the
    // inverse.
    return card == 0 ? 2 : card == 1 ? 1 : card + 1;
}

int frameCard(int frameNumber)
{
    if (frameNumber < 1 || frameNumber > 6)
        throw std::out_of_range("no such frame");
    return frameNumber == 1 ? 1 : frameNumber == 2 ? 0 : frameNumber - 1;
}

int webIndex(int card)
{
    return cardColumn(card) * 3 + cardRow(card);
}

int webCard(int index)
{
    if (index < 0 || index > 5)
        throw std::out_of_range("no such web label");
    // Undoes webIndex: the remainder is the row, the quotient the column, so index 4 gives 1 * 2 +
    // 1 = card 3.
    return (index % 3) * 2 + index / 3;
}

} // namespace tombola::sheetlayout
