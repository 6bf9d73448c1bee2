// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tombola::sheetlayout {

// A rectangle of the sheet window's layout in twips, measured from the
// top-left corner of the client area.
struct TwipRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TwipRect &, const TwipRect &) = default;
};

inline constexpr int kClientWidth = 15240;
inline constexpr int kClientHeight = 11010;

// Card k (0..5) runs left to right, then top to bottom: two across, three down.
TwipRect cardFrame(int card);
TwipRect picture(int card);
// The box of the serial-number circle; the circle is inscribed in it.
TwipRect serialCircle(int card);
TwipRect serialLabel(int card);
TwipRect phrase(int card);
// Number cell of a card in row 0..2 (top to bottom) and column 0..8.
TwipRect numberCell(int card, int row, int column);
// The web-address label of a card; its width and height are the design box,
// the label itself sizes to its text.
TwipRect webLabel(int card);
TwipRect printButton();

// The frames Shape1..Shape6 are numbered apart from the cards: Shape2 frames
// card 0 (top left) and Shape1 card 1 (top right).
int frameNumber(int card);
int frameCard(int frameNumber);
// lblWeb(i) is numbered down the left column, then down the right one.
int webIndex(int card);
int webCard(int index);

} // namespace tombola::sheetlayout
