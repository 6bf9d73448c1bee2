// The board read as a screen reader reads it: its numbers, each drawn or
// not, and the state of the game beside them, from the picture it shows.
#include "board/boardview.h"
#include "board/cardcheck.h"
#include "game/fixtures.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

// The view comes before the interface because members are initialised in declaration order and the
// query needs the view's address. The interface is fetched once, so the tests read every later
// picture through the same pointer.
class AccessibleBoard : public ::testing::Test
{
protected:
    BoardView view;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&view);

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can use the
        // interface without checking it for null.
        ASSERT_NE(board, nullptr);
        view.resize(1280, 720);
    }
    // Parts count from 0: number n is part n - 1, so 17 is part 16, and the game's state follows
    // the numbers from part 90 on. The part must exist, as the child is used unchecked.
    QString name(int part) const { return board->child(part)->text(QAccessible::Name); }
};

TEST_F(AccessibleBoard, ReadsEachNumberAndTheGame)
{
    BoardPicture picture;
    // Drawn flags are indexed by the number itself, unlike the parts: drawn[17] is read back
    // through part 16.
    picture.drawn[17] = picture.drawn[90] = picture.drawn[1] = true;
    picture.last = 90;
    picture.lastMeaning = QStringLiteral("la paura");
    picture.previous = {17, 1};
    picture.drawnCount = QStringLiteral("Estratti: 3 su 90");
    picture.playingFor = QStringLiteral("Si gioca per: l'ambo");
    view.setPicture(picture);

    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("Tabellone"));
    ASSERT_EQ(board->childCount(), 96);
    EXPECT_EQ(name(0), QStringLiteral("1, estratto"));
    EXPECT_EQ(name(1), QStringLiteral("2, non estratto"));
    EXPECT_EQ(name(16), QStringLiteral("17, estratto"));
    // 90 is both drawn and last, and the wording for the last number replaces the plain
    // "estratto".
    EXPECT_EQ(name(89), QStringLiteral("90, estratto per ultimo"));
    EXPECT_TRUE(board->child(16)->state().checked);
    EXPECT_FALSE(board->child(1)->state().checked);
    EXPECT_EQ(name(90), QStringLiteral("Ultimo numero: 90"));
    EXPECT_EQ(board->child(90)->text(QAccessible::Description), QStringLiteral("la paura"));
    EXPECT_EQ(name(91), QStringLiteral("Numeri precedenti: 17, 1"));
    EXPECT_EQ(name(92), QStringLiteral("Estratti: 3 su 90"));
    EXPECT_EQ(name(93), QStringLiteral("Si gioca per: l'ambo"));
    EXPECT_EQ(name(94), QStringLiteral("Nessun vincitore"));
    for (int part = 0; part < board->childCount(); ++part) {
        SCOPED_TRACE(part);
        // Parent and index must agree with the child list, so that moving up from a part and down
        // again leads to the same part.
        EXPECT_EQ(board->child(part)->parent(), board);
        EXPECT_EQ(board->indexOfChild(board->child(part)), part);
        EXPECT_FALSE(name(part).isEmpty());
    }

    // A new picture reads anew; the game's start reads as nothing drawn.
    view.setPicture(BoardPicture{});
    EXPECT_EQ(name(89), QStringLiteral("90, non estratto"));
    EXPECT_EQ(name(90), QStringLiteral("Ultimo numero: nessuno"));
    EXPECT_EQ(name(92), QStringLiteral("Estratti: 0 su 90"));
}

TEST_F(AccessibleBoard, APressedNumberIsClickedAndStandsWhereItIsDrawn)
{
    QSignalSpy clicked(&view, &BoardView::numberClicked);
    QAccessibleActionInterface *press = board->child(44)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 45);
    EXPECT_EQ(board->child(92)->actionInterface(), nullptr);

    // Cells are indexed by number, so cells[45] belongs to part 44. The cell is rounded out to
    // whole pixels and moved to screen coordinates, in which accessible rectangles and childAt
    // work.
    const QRect cell = view.layout().cells[45].toAlignedRect();
    EXPECT_EQ(board->child(44)->rect(), QRect(view.mapToGlobal(cell.topLeft()), cell.size()));
    EXPECT_EQ(board->childAt(board->child(44)->rect().center().x(), board->child(44)->rect().center().y()),
              board->child(44));
}

TEST(AccessibleCardCheck, ThePaintedCardReadsRowByRowWithItsDrawnNumbers)
{
    game::CardCheck check;
    check.card = test::cardOf(17, {{5, 12, 33, 48, 71}, {6, 27, 39, 54, 88}, {9, 10, 64, 75, 90}});
    // The second index is the column of tens, not the place among the row's five numbers:
    // drawn[0][3] marks 33, not 48, and drawn[2][8] marks 90, which shares the last column with
    // the eighties.
    check.drawn[0][0] = check.drawn[0][3] = check.drawn[2][8] = true;
    CardPicture picture;
    picture.setCheck(check);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&picture);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name),
              QStringLiteral("Cartella 17. Riga 1: 5 estratto, 12, 33 estratto, 48, 71. "
                             "Riga 2: 6, 27, 39, 54, 88. Riga 3: 9, 10, 64, 75, 90 estratto."));
}

} // namespace
} // namespace tombola::board
