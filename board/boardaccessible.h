#pragma once

namespace tombola::board {

class BoardView;
struct BoardPicture;

// The board told to screen readers (AT-SPI on Linux). The board paints
// everything in one widget, so its description gives it parts of its own:
// the 90 numbers, each saying whether it is drawn (and pressing one marks
// it, as a click does), then the last number with its meaning, the numbers
// before it, the count drawn, the prize being played, the winners or the
// digits typed, and the cards in play.
void describeBoardToAssistiveTechnologies();

// Tells a listening screen reader what changed from the picture shown before.
void tellBoardChanged(BoardView &view, const BoardPicture &before);

} // namespace tombola::board
