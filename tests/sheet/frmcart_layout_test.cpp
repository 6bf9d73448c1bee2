// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/frmcart.h"

#include "platform/pictures.h"
#include "settings/settings.h"
#include "sheet_fixture.h"
#include "support/pixels.h"
#include "support/qt_printers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tombola::testing {
namespace {

// The page as laid out, card by card, absolute twips; a serial width of 0
// marks the label that sizes itself to its text.
struct CardGeometry
{
    // Selects the shape through window.frame() and is not the card's index: card 0 uses frame 2
    // and card 1 uses frame 1.
    int frameNumber, frameLeft, frameTop;
    int imageLeft, imageTop;
    int circleLeft, circleTop;
    int serialLeft, serialTop, serialWidth;
    int phraseLeft, phraseTop;
    // Index into lblWeb, which runs down the left column first (0, 1, 2) and then down the right
    // one (3, 4, 5), while the cards run left to right.
    int web, webLeft, webTop;
};

// Even entries are the left column and odd ones the right. Card rows lie 3480 twips apart, but
// several values break that step and must stay literal: card 1's serial starts at 8070 where cards
// 3 and 5 have 7905, card 5's phrase is at 7110 beside card 4's 7155, and the web addresses step
// by 3465.
constexpr CardGeometry kPage[6] = {
    {2, 360, 30, 480, 30, 480, 270, 690, 390, 435, 600, 195, 0, 5610, 2970},
    {1, 7545, 30, 7665, 30, 7665, 270, 8070, 390, 0, 7785, 195, 3, 12870, 2970},
    {3, 360, 3510, 480, 3510, 480, 3750, 690, 3870, 435, 600, 3675, 1, 5610, 6435},
    {4, 7545, 3510, 7665, 3510, 7665, 3750, 7905, 3870, 435, 7785, 3675, 4, 12870, 6435},
    {5, 360, 6990, 480, 6990, 480, 7230, 690, 7350, 435, 600, 7155, 2, 5610, 9900},
    {6, 7545, 6990, 7665, 6990, 7665, 7230, 7905, 7350, 435, 7785, 7110, 5, 12870, 9900},
};

// Top row first: the position of a row here is multiplied by 720 twips to find where its cells
// must stand.
constexpr CellRow kRows[3] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};

// Each test gets a fresh window on which genera() has not run, so cells and serials are empty
// until a test fills them.
class SheetWindowLayout : public ::testing::Test
{
protected:
    // Declared before the window, which is constructed with it and destroyed before it.
    FakePlatform platform;
    frmCart window{platform, designerDefaults()};
};

TEST_F(SheetWindowLayout, WindowShowsTheWholePageOnWhite)
{
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Cartelle per la tombola di ") + settings::creditLine
                  + QStringLiteral(" - download dal sito ") + settings::webAddress);
    EXPECT_EQ(window.size(), QSize(1016, 734));
    // Checked first, so that a missing resource is told apart from a window that does not use its
    // icon.
    ASSERT_TRUE(resourcePicture(QStringLiteral("icon")));
    EXPECT_EQ(window.windowIcon().pixmap(16).toImage().size(), QSize(16, 16));
    const QImage image = window.grab().toImage();
    // The left margin and the space below the cards hold no control.
    for (const QPoint at : {QPoint(5, 5), QPoint(10, 400), QPoint(500, 720)})
        EXPECT_EQ(image.pixelColor(at), QColor(255, 255, 255)) << at.x() << "," << at.y();
}

// Compares the geometry the widgets report, without painting anything;
// ThePageTableIsWhatTheWindowDraws checks the same table against pixels.
TEST_F(SheetWindowLayout, CardControlsStandWhereThePageHasThem)
{
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const CardGeometry &g = kPage[k];
        EXPECT_EQ(window.frame(g.frameNumber).geometry(), designRect(g.frameLeft, g.frameTop, 6975, 3255));
        EXPECT_EQ(window.Image1(k).geometry(), designRect(g.imageLeft, g.imageTop, 3495, 3255));
        EXPECT_EQ(window.Shape7(k).geometry(), designRect(g.circleLeft, g.circleTop, 855, 495));
        EXPECT_EQ(window.Label1(k).geometry(), designRect(g.phraseLeft, g.phraseTop, 6375, 735));
        const Label &serial = window.Label2(k);
        if (g.serialWidth > 0) {
            EXPECT_EQ(serial.geometry(), designRect(g.serialLeft, g.serialTop, g.serialWidth, 240));
        } else {
            // A label that sizes itself has no fixed extent to compare, only its top-left corner.
            // The web addresses are treated the same way.
            EXPECT_EQ(serial.pos(), designRect(g.serialLeft, g.serialTop, 0, 0).topLeft());
        }
        EXPECT_EQ(window.lblWeb(g.web).pos(), designRect(g.webLeft, g.webTop, 0, 0).topLeft());

        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 9; ++c) {
                SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
                // Each row array holds nine cells for each card in turn. Card 1, row 1, column 4
                // is Lbl2(13), at 7545 + 360 + 2880 = 10785 and 30 + 960 + 720 = 1710 twips.
                EXPECT_EQ(window.cell(kRows[r], 9 * k + c).geometry(),
                          designRect(g.frameLeft + 360 + 720 * c, g.frameTop + 960 + 720 * r, 495, 495));
            }
        }
    }
    // Written out as plain numbers, so that a mistake in the formula above or in the table cannot
    // hide itself. Lbl3(53) is the last cell: card 5, bottom row, column 8.
    EXPECT_EQ(window.lblC(0).geometry(), designRect(720, 990, 495, 495));
    EXPECT_EQ(window.lblC(9).geometry(), designRect(7905, 990, 495, 495));
    EXPECT_EQ(window.Lbl2(13).geometry(), designRect(10785, 1710, 495, 495));
    EXPECT_EQ(window.Lbl3(53).geometry(), designRect(13665, 9390, 495, 495));
    EXPECT_EQ(window.cmdOK().geometry(), designRect(14685, 165, 510, 510));
}

// The table above, read back from what the window draws: on every card the
// cell borders, the frame, the picture, the serial ring and the texts, and
// the print button.
TEST_F(SheetWindowLayout, ThePageTableIsWhatTheWindowDraws)
{
    // The serials are empty until a sheet is generated, and the search for their grey pixels below
    // would find nothing.
    window.genera();
    const QImage image = windowImage(window);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const CardGeometry &g = kPage[k];
        const QRect card = designRect(g.frameLeft, g.frameTop, 6975, 3255);
        // A scan line crosses the whole window and so also meets the neighbouring cards; only runs
        // lying entirely within this card are kept.
        const auto onCard = [&card](std::vector<QRect> runs) {
            std::erase_if(runs, [&card](const QRect &run) { return !card.contains(run); });
            return runs;
        };
        // Along the top edge of the top row, nine black borders of 33 units,
        // one every 48 (720 twips); down the first column, three.
        const std::vector<QRect> borders = onCard(runsAlong(image, (g.frameTop + 960) / 15, Qt::black));
        // Must stop the test on a mismatch, since the loop below indexes nine runs.
        ASSERT_EQ(borders.size(), 9u);
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(borders[c].left(), (g.frameLeft + 360 + 720 * c) / 15) << c;
            EXPECT_EQ(borders[c].width(), 33) << c;
        }
        const std::vector<QRect> rows = onCard(runsDown(image, (g.frameLeft + 360) / 15, Qt::black));
        ASSERT_EQ(rows.size(), 3u);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(rows[r].top(), (g.frameTop + 960 + 720 * r) / 15) << r;
            EXPECT_EQ(rows[r].height(), 33) << r;
        }

        EXPECT_TRUE(near(image.pixelColor(card.left(), card.center().y()), QColor(224, 224, 224), 24));
        // A spot where only the picture shows: left of the phrase's box and above the first row of
        // cells. For card 0 it is (34, 42), with the phrase starting at x = 40 and the cells at y
        // = 66.
        EXPECT_EQ(image.pixelColor(g.imageLeft / 15 + 2, g.imageTop / 15 + 40), QColor(Qt::red));
        EXPECT_TRUE(
            near(image.pixelColor(g.circleLeft / 15 + 28, g.circleTop / 15 + 1), QColor(192, 192, 192)));
        // Text is only looked for by colour inside its label, with a tolerance for smoothed glyph
        // edges, so the check does not depend on the exact shape of the letters.
        EXPECT_GT(pixelsNear(image, window.Label2(k).geometry(), QColor(128, 128, 128), 24), 0);
        EXPECT_GT(pixelsNear(image, window.Label1(k).geometry(), QColor(128, 128, 255), 24), 0);
        EXPECT_GT(pixelsNear(image, window.lblWeb(g.web).geometry(), QColor(0, 0, 255), 24), 0);
    }
    // The print button's grey face with the printer drawn on it.
    const QRect button = designRect(14685, 165, 510, 510);
    const QColor grey(192, 192, 192);
    EXPECT_EQ(image.pixelColor(button.topLeft() + QPoint(3, 3)), grey);
    // Leaves out the button's edges: 34 units less 4 on each side gives a face of 26 by 26, or 676
    // pixels, of which more than 100 must not be plain grey.
    const QRect face = button.adjusted(4, 4, -4, -4);
    EXPECT_GT(face.width() * face.height() - pixelsNear(image, face, grey, 0), 100);
}

// Card 1's serial is the one label of the six that sizes itself. Its left edge must stay at 8070 /
// 15 = 538 while the text grows from one digit to five.
TEST_F(SheetWindowLayout, TopRightSerialGrowsToTheRightAndTheOthersKeepTheirBox)
{
    window.setSerialText(1, "8");
    const QRect narrow = window.Label2(1).geometry();
    window.setSerialText(1, "32766");
    const QRect wide = window.Label2(1).geometry();
    const int left = designRect(8070, 390, 0, 0).left();
    EXPECT_EQ(narrow.left(), left);
    EXPECT_EQ(wide.left(), left);
    EXPECT_GT(wide.width(), narrow.width());
    for (int k : {0, 2, 3, 4, 5}) {
        window.setSerialText(k, "32766");
        // The fixed box is 435 by 240 twips, or 29 by 16 units, whatever the length of the serial.
        EXPECT_EQ(window.Label2(k).size(), designRect(0, 0, 435, 240).size()) << k;
    }
}

TEST_F(SheetWindowLayout, ControlsLookAsDesigned)
{
    const FontSpec serialFont{QStringLiteral("Comic Sans MS"), 8.25f, true, false};
    const FontSpec webFont{QStringLiteral("Verdana"), 8.25f, false, false};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Shape &frame = window.frame(kPage[k].frameNumber);
        EXPECT_EQ(frame.kind(), Shape::Kind::RoundedRectangle);
        EXPECT_EQ(frame.borderColor(), QColor(224, 224, 224));
        EXPECT_EQ(frame.borderWidth(), 2);
        // No fill colour is set: the frame covers the whole card, and a filled one would paint
        // over the picture it lies on.
        EXPECT_FALSE(frame.fillColor());

        const Shape &circle = window.Shape7(k);
        EXPECT_EQ(circle.kind(), Shape::Kind::Circle);
        EXPECT_EQ(circle.borderColor(), QColor(192, 192, 192));
        EXPECT_EQ(circle.borderWidth(), 2);
        EXPECT_FALSE(circle.fillColor());

        const Label &serial = window.Label2(k);
        EXPECT_EQ(serial.fontSpec(), serialFont);
        EXPECT_EQ(serial.foreColor(), QColor(128, 128, 128));
        EXPECT_EQ(serial.alignment(), TextAlign::Center);
        // Matches the zero serial width of entry 1 in kPage; the two must change together.
        EXPECT_EQ(serial.autoSize(), k == 1);
        EXPECT_FALSE(serial.backColor());
        EXPECT_FALSE(serial.hasBorder());

        const Label &phrase = window.Label1(k);
        EXPECT_EQ(phrase.alignment(), TextAlign::Right);
        EXPECT_FALSE(phrase.autoSize());
        EXPECT_FALSE(phrase.backColor());
        EXPECT_FALSE(phrase.hasBorder());

        // Indexed by k directly, unlike the position checks: all six addresses look alike, so it
        // does not matter which card each one belongs to.
        const Label &web = window.lblWeb(k);
        EXPECT_EQ(web.text(), settings::webAddress);
        EXPECT_EQ(web.fontSpec(), webFont);
        EXPECT_EQ(web.foreColor(), QColor(0, 0, 255));
        EXPECT_EQ(web.alignment(), TextAlign::Left);
        EXPECT_TRUE(web.autoSize());
        EXPECT_FALSE(web.backColor());
        EXPECT_FALSE(web.hasBorder());

        for (CellRow row : kRows) {
            for (int c = 0; c < 9; ++c) {
                const Label &cell = window.cell(row, 9 * k + c);
                EXPECT_TRUE(cell.hasBorder());
                EXPECT_EQ(cell.alignment(), TextAlign::Center);
                EXPECT_FALSE(cell.autoSize());
                EXPECT_FALSE(cell.backColor());
            }
        }
    }
    GraphicButton &button = window.cmdOK();
    EXPECT_EQ(button.backColor(), QColor(192, 192, 192));
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_EQ(button.picture(), resourcePicture(QStringLiteral("printer")));
}

TEST_F(SheetWindowLayout, OnlyThePrintButtonTakesTheFocus)
{
    EXPECT_TRUE(window.cmdOK().focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
    int controls = 0;
    // The search is recursive and finds every widget below the window, so adding any helper widget
    // to the sheet changes the count checked at the end.
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (child != &window.cmdOK()) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->objectName().toStdString();
            ++controls;
        }
    }
    // The six are frame, picture, ring, serial, phrase and web address; the cells are 6 cards of 3
    // rows by 9, which makes 162, and 198 controls in all.
    EXPECT_EQ(controls, 6 * 6 + 162); // six controls on each card, then the number cells
}

// The pictures lie behind the cells: an empty cell shows its border with the
// picture through it.
TEST_F(SheetWindowLayout, EmptyCellShowsThePictureThroughIt)
{
    // Taken without calling genera(), so the cell has no digits that could cover its centre pixel.
    const QImage image = window.grab().toImage();
    const QRect cell = window.lblC(0).geometry();
    // The red pixel proves transparency only if the picture really extends behind the whole cell.
    ASSERT_TRUE(window.Image1(0).geometry().contains(cell));
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(cell.left(), cell.center().y()), QColor(Qt::black));
}

// Where controls overlap, the one the user sees and clicks: the numbers,
// the phrase and the serial over the picture, the serial over the phrase;
// the picture where nothing else lies over it; the window itself in the
// margins. Points in twips.
TEST_F(SheetWindowLayout, WhatLiesOnTopWhereControlsOverlap)
{
    struct Case
    {
        int x, y;
        QWidget *expected; // nullptr: no control, the window
        const char *what;
    };
    // The points include stacks of several controls: at (900, 500) the picture, the phrase and the
    // serial all overlap, and the serial must win.
    const Case cases[] = {
        {967, 1237, &window.lblC(0), "first cell over the top-left picture"},
        {1687, 2677, &window.Lbl3(1), "a bottom-row cell over the picture"},
        {8152, 1237, &window.lblC(9), "first cell over the top-right picture"},
        {3712, 4477, &window.lblC(22), "a cell of the second card row over its picture"},
        {700, 300, &window.Label1(0), "the phrase over the picture"},
        {900, 500, &window.Label2(0), "the serial over the phrase and the picture"},
        {900, 3980, &window.Label2(2), "the serial of the card below over its phrase"},
        {500, 3200, &window.Image1(0), "the picture under no other control"},
        {5640, 3000, &window.lblWeb(0), "the web address inside the frame"},
        {14940, 420, &window.cmdOK(), "the print button"},
        {150, 5000, nullptr, "the left margin"},
        {7440, 1500, nullptr, "between the two cards of a row"},
        {5000, 10500, nullptr, "below the cards"},
    };
    for (const Case &c : cases) {
        // Rounds down to a whole unit before converting: 967 becomes 960, which is x = 64, and
        // 1237 becomes 1230, which is y = 82, the centre of the first cell.
        const QPoint at = designRect(c.x - c.x % 15, c.y - c.y % 15, 0, 0).topLeft();
        // childAt gives the topmost child, or null where there is none. The frame covers every
        // point tested on a card, so these results hold only while the shapes are passed over by
        // this lookup.
        QWidget *const onTop = window.childAt(at);
        EXPECT_EQ(onTop, c.expected) << c.what << ": "
                                     << (onTop ? qPrintable(onTop->objectName()) : "the window");
    }

    // Shapes take no clicks; what they draw lies over the picture: the
    // frame's top edge runs over the top of the picture.
    window.genera();
    const QImage image = windowImage(window);
    const QRect picture = window.Image1(0).geometry();
    // Picture and frame both start at y = 2 and the frame's border is 2 units wide, so three units
    // down is past the border and shows the bare picture.
    EXPECT_EQ(image.pixelColor(picture.left() + 120, picture.top() + 3), QColor(Qt::red));
    EXPECT_TRUE(near(image.pixelColor(picture.left() + 120, picture.top()), QColor(224, 224, 224), 24))
        << "the frame's edge over the picture";
}

} // namespace
} // namespace tombola::testing
