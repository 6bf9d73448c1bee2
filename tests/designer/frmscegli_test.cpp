// The designer window: its layout, the styling commands, the picture
// movement, the site link and the generate button.
#include "designer/frmscegli.h"

#include "designer/filelists.h"
#include "platform/controls.h"
#include "sheet/frmcart.h"

#include "designer/defaultstyle.h"
#include "platform/pictures.h"
#include "settings/settings.h"
#include "support/fake_platform.h"
#include "support/layout.h"
#include "support/pixels.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tombola {
namespace {

using testing::designRect;
using testing::FakePlatform;

// Gives each test a fresh designer window on a fake platform, whose queued answers stand in for
// the user's choices in the dialogs and which records what was opened. The order of the fields
// matters: platform is built before the window that takes it and destroyed after it, and ui can
// only be bound once the window exists. The window starts hidden, and tests that need focus or
// real exposure call showWindow() first.
class DesignerTest : public ::testing::Test
{
protected:
    FakePlatform platform;
    std::unique_ptr<frmScegli> window = std::make_unique<frmScegli>(platform);
    const frmScegli::Controls &ui = window->controls();

    // A failed ASSERT here returns from this helper only; the calling test records the failure but
    // runs on. The window is activated as well as shown, since keyboard focus goes only to a
    // widget of the active window.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

// ---------------------------------------------------------------- layout

TEST_F(DesignerTest, WindowFrame)
{
    EXPECT_EQ(QStringLiteral("Duzuvizo diviredidez: scelta anteprima"), window->windowTitle());
    EXPECT_EQ(QSize(968, 648), window->size());
    EXPECT_EQ(QColor(255, 255, 255), window->palette().color(QPalette::Window));
    EXPECT_TRUE(window->autoFillBackground());
    ASSERT_TRUE(resourcePicture(QStringLiteral("icon")));
    // QIcon::pixmap never scales a picture up and gives an empty pixmap for an empty icon, so the
    // exact size proves that the icon holds a picture of at least 16 by 16.
    EXPECT_EQ(QSize(16, 16), window->windowIcon().pixmap(16).size());
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // geometry() leaves out the title bar and frame, so it is the inner area that must be centred
    // on the part of the screen free of task bars.
    EXPECT_EQ(screen->availableGeometry().center(), window->geometry().center());
}

struct Placed
{
    const char *name;
    QWidget *widget;
    QRect design; // window units
};

// The table is written in twips, 15 to a window unit, and designRect converts it. The third number
// cell of the first row, for example, starts at 480 + 720 * 2 = 1920 twips across and 1920 down,
// which is (128, 128), and is 495 / 15 = 33 units wide. Headings that size themselves to their
// text are left out here and tested by their corner alone.
TEST_F(DesignerTest, EveryElementStandsAtItsDesignPlace)
{
    std::vector<Placed> table = {
        {"Label1(0)", ui.Label1[0], designRect(360, 1125, 6375, 735)},
        {"Label2(0)", ui.Label2[0], designRect(450, 1320, 435, 240)},
        {"Shape7(0)", ui.Shape7[0], designRect(240, 1200, 855, 495)},
        {"Shape2", ui.Shape2, designRect(165, 960, 6975, 3255)},
        {"Shape10", ui.Shape10, designRect(45, 75, 14400, 525)},
        {"Label7", ui.Label7, designRect(120, 165, 14205, 345)},
        {"Shape1(0)", ui.Shape1[0], designRect(120, 4560, 6975, 1935)},
        {"Shape6", ui.Shape6, designRect(240, 4680, 6735, 1695)},
        {"Label3", ui.Label3, designRect(480, 4920, 3735, 375)},
        {"txtFrase", ui.txtFrase, designRect(4560, 4890, 2175, 285)},
        {"Label4(0)", ui.Label4[0], designRect(480, 5400, 5775, 375)},
        {"cmdCar", ui.cmdCar, designRect(6360, 5280, 375, 375)},
        {"Label5", ui.Label5, designRect(480, 5880, 5775, 255)},
        {"cmdCol", ui.cmdCol, designRect(6360, 5760, 375, 375)},
        {"Shape1(1)", ui.Shape1[1], designRect(120, 6960, 6975, 1815)},
        {"Shape8", ui.Shape8, designRect(240, 7080, 6735, 1575)},
        {"Label4(1)", ui.Label4[1], designRect(480, 7440, 5775, 375)},
        {"Command1", ui.Command1, designRect(6360, 7440, 375, 375)},
        {"Label4(2)", ui.Label4[2], designRect(480, 7920, 5775, 375)},
        {"Command3", ui.Command3, designRect(6360, 7920, 375, 375)},
        {"Shape4", ui.Shape4, designRect(7320, 960, 7095, 3255)},
        {"Image2", ui.Image2, designRect(7680, 1200, 975, 735)},
        {"Shape3", ui.Shape3, designRect(7320, 4560, 7095, 1935)},
        {"Drive1", ui.Drive1, designRect(7425, 4800, 2415, 315)},
        {"Dir1", ui.Dir1, designRect(7440, 5250, 2415, 990)},
        {"File1", ui.File1, designRect(9960, 4800, 2415, 1455)},
        {"Command2", ui.Command2, designRect(12480, 4800, 1815, 615)},
        {"Command4", ui.Command4, designRect(12480, 5640, 1815, 615)},
        {"Shape5", ui.Shape5, designRect(7320, 6960, 5055, 1800)},
        {"Shape9", ui.Shape9, designRect(7440, 7110, 4755, 1515)},
        {"Label9", ui.Label9, designRect(8580, 8085, 1995, 675)},
        {"Label8", ui.Label8, designRect(9405, 7095, 1815, 675)},
        {"Image7", ui.Image7, designRect(8055, 7140, 480, 480)},
        {"Image10", ui.Image10, designRect(7575, 7620, 480, 480)},
        {"Image8", ui.Image8, designRect(8535, 7620, 480, 480)},
        {"Image9", ui.Image9, designRect(8055, 8100, 480, 480)},
        {"Image3", ui.Image3, designRect(11235, 7155, 480, 480)},
        {"Image4", ui.Image4, designRect(10755, 7635, 480, 480)},
        {"Image5", ui.Image5, designRect(11715, 7635, 480, 480)},
        {"Image6", ui.Image6, designRect(11235, 8115, 480, 480)},
        {"cmdApri", ui.cmdApri, designRect(12480, 7290, 1815, 1095)},
        {"Label13", ui.Label13, designRect(2145, 9075, 1665, 180)},
        {"lblSito", ui.lblSito, designRect(3960, 9075, 2655, 345)},
    };
    const int rowTops[3] = {1920, 2640, 3360};
    const std::array<Label *, 9> *rows[3] = {&ui.lblC, &ui.Lbl2, &ui.Lbl3};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 9; ++c)
            table.push_back(
                {"number cell", (*rows[row])[c], designRect(480 + 720 * c, rowTops[row], 495, 495)});

    for (const Placed &place : table)
        EXPECT_EQ(place.design, place.widget->geometry()) << place.name;

    // The card's picture keeps its home position and takes its picture's size.
    const ImageBox &picture = *ui.Image1[0];
    // The picture's position is held as floats in left() and top(), apart from the widget's own
    // whole-number pos(). Both are checked, since the movement commands must keep the two in step.
    EXPECT_EQ(16.0f, picture.left());
    EXPECT_EQ(64.0f, picture.top());
    EXPECT_EQ(QPoint(16, 64), picture.pos());
    ASSERT_TRUE(picture.picture());
    EXPECT_EQ(QSize(233, 217), picture.size());
}

// The table above, read back from what the window draws: each number cell's
// border, the panels' fills and outlines, and the pictures at their places.
TEST_F(DesignerTest, TheTablePlacesAreWhatTheWindowDraws)
{
    using testing::near;
    const QImage shown = testing::windowImage(*window);
    // The card's picture at its home: its own pixels where nothing lies over it.
    const QImage santa = ui.Image1[0]->picture()->image();
    EXPECT_EQ(santa.pixelColor(5, 5), shown.pixelColor(QPoint(16, 64) + QPoint(5, 5)));
    for (const ImageBox *arrow :
         {ui.Image3, ui.Image4, ui.Image5, ui.Image6, ui.Image7, ui.Image8, ui.Image9, ui.Image10}) {
        const QImage drawing = arrow->picture()->image();
        const QPoint middle(drawing.width() / 2, drawing.height() / 2);
        // A pixel that is not fully opaque would be mixed with the panel behind it and could not
        // equal the drawing's own colour. The comparison below also needs the arrow drawn unscaled
        // from the widget's top left corner.
        ASSERT_EQ(255, drawing.pixelColor(middle).alpha());
        EXPECT_EQ(drawing.pixelColor(middle), shown.pixelColor(arrow->pos() + middle)) << arrow->x();
    }

    window->Command4_Click(); // the picture hidden: the cells stand on white
    const QImage image = testing::windowImage(*window);
    // Along the top edge of each row of cells, nine black borders of 33
    // units, one every 48 (720 twips); down the first column, three.
    const int rowTops[3] = {1920, 2640, 3360};
    // Each pass reads one pixel row, 1920 / 15 = 128 for the first, and collects its runs of
    // black. The 480 here is in window units, not twips: the last cell ends at 32 + 48 * 8 + 33 =
    // 449, so the limit keeps the cells and drops whatever black the right half of the window
    // shows in that row.
    for (const int top : rowTops) {
        std::vector<QRect> borders;
        for (const QRect &run : testing::runsAlong(image, top / 15, Qt::black)) {
            if (run.left() < 480)
                borders.push_back(run);
        }
        // The loop below indexes nine runs, so a wrong number must end the test here. The same
        // holds for the three runs further down.
        ASSERT_EQ(9u, borders.size()) << top;
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(designRect(480 + 720 * c, top, 495, 15).topLeft(), borders[c].topLeft()) << c;
            EXPECT_EQ(33, borders[c].width()) << c;
        }
    }
    const std::vector<QRect> leftBorders = testing::runsDown(image, 480 / 15, Qt::black);
    ASSERT_EQ(3u, leftBorders.size());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rowTops[row] / 15, leftBorders[row].top());
        EXPECT_EQ(33, leftBorders[row].height());
    }

    // Points just inside each panel's edge, where nothing else is drawn.
    const QColor green(13, 94, 17), red(192, 0, 0), white(255, 255, 255);
    // The points are in window units. Shape10 starts at x = 45 / 15 = 3, so x = 3 meets its border
    // and x = 5 its fill. Shape7 is a circle in a box 57 wide and 33 high from (16, 80): its
    // diameter is the shorter side, so its left edge lies at 16 + (57 - 33) / 2 = 28 and its
    // middle near row 96, hence (28, 96). A change to a shape's place or size needs its point
    // worked out again.
    const struct
    {
        const char *what;
        QPoint at;
        QColor colour;
    } probes[] = {
        {"Shape10 border", {3, 22}, red},
        {"Shape10 fill", {5, 22}, green},
        {"Label7 background", {9, 12}, red},
        {"Shape1(0) fill", {10, 368}, red},
        {"Shape6 fill", {20, 368}, white},
        {"Shape1(1) fill", {10, 524}, red},
        {"Shape8 fill", {20, 524}, white},
        {"Shape4 outline", {488, 172}, green},
        {"Shape3 fill", {490, 368}, green},
        {"Shape5 fill", {490, 524}, green},
        {"Shape9 fill", {500, 560}, white},
        {"Shape2 outline", {11, 172}, QColor(224, 224, 224)},
        {"Shape7 ring", {28, 96}, QColor(192, 192, 192)},
    };
    for (const auto &probe : probes)
        EXPECT_TRUE(near(image.pixelColor(probe.at), probe.colour, 24))
            << probe.what << ": " << image.pixelColor(probe.at).name().toStdString();
}

// These labels grow with their text, and its width depends on the fonts of the machine. So only
// the top left corner of the design rectangle is compared, and the width merely has to hold the
// text. The width and height in the table play no part.
TEST_F(DesignerTest, HeadingsKeepTheirCornerAndFitTheirText)
{
    const Placed headings[] = {
        {"Label14", ui.Label14, designRect(5445, 3900, 1365, 195)},
        {"Label6(0)", ui.Label6[0], designRect(480, 4440, 2820, 240)},
        {"Label6(1)", ui.Label6[1], designRect(480, 6840, 2520, 240)},
        {"Label11", ui.Label11, designRect(7680, 840, 2820, 240)},
        {"Label10", ui.Label10, designRect(7680, 4440, 2670, 240)},
        {"Label12", ui.Label12, designRect(7680, 6840, 2670, 240)},
    };
    for (const Placed &heading : headings) {
        // The cast is not checked at run time: each row of this table must name a Label, although
        // Placed would take any widget.
        auto *label = static_cast<Label *>(heading.widget);
        EXPECT_TRUE(label->autoSize()) << heading.name;
        EXPECT_EQ(heading.design.topLeft(), label->pos()) << heading.name;
        const QFontMetrics metrics(makeFont(label->fontSpec()));
        // Trimmed, because several captions end in blanks, and the test only asks that the visible
        // words fit.
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text().trimmed())) << heading.name;
    }
}

struct TextCase
{
    const char *name;
    Label *label;
    QString text;
    QColor fore;
    // Empty for a label without a background of its own, through which whatever lies behind it
    // shows.
    std::optional<QColor> back;
    FontSpec font;
    TextAlign align;
};

TEST_F(DesignerTest, LabelsShowTheirTextInTheirLook)
{
    const QColor green(13, 94, 17), red(192, 0, 0), silver(192, 192, 192), blue(0, 0, 255);
    const FontSpec courier12{"Courier", 12, true, true};
    const FontSpec verdana{"Verdana", 8.25f, false, false};
    const TextCase table[] = {
        {"Label14", ui.Label14, settings::webAddress, blue, {}, verdana, TextAlign::Left},
        {"Label1(0)",
         ui.Label1[0],
         " B U O N E   F E S T E ",
         QColor(128, 128, 255),
         {},
         {"Courier", 15, true, true},
         TextAlign::Right},
        {"Label2(0)",
         ui.Label2[0],
         "1",
         QColor(128, 128, 128),
         {},
         {"Courier", 9.75f, true, false},
         TextAlign::Center},
        {"Label7", ui.Label7, "PERSONALIZZA L'ASPETTO DELLE  CARTELLE E POI CLICCA SU GENERA LE CARTELLE!",
         silver, red, courier12, TextAlign::Center},
        {"Label6(0)", ui.Label6[0], "CAMBIA LA SCRITTA ", silver, red, courier12, TextAlign::Left},
        {"Label3", ui.Label3, "Sostituisci il  testo ", green, {}, courier12, TextAlign::Left},
        {"Label4(0)", ui.Label4[0], "Cambia il tipo di carattere", green, {}, courier12, TextAlign::Left},
        {"Label5", ui.Label5, "Cambia il colore della scritta", green, {}, courier12, TextAlign::Left},
        {"Label6(1)", ui.Label6[1], "CAMBIA I NUMERI ", silver, red, courier12, TextAlign::Left},
        {"Label4(1)", ui.Label4[1], "Cambia il tipo di carattere", green, {}, courier12, TextAlign::Left},
        {"Label4(2)", ui.Label4[2], "Cambia il colore", green, {}, courier12, TextAlign::Left},
        {"Label11", ui.Label11, "ANTEPRIMA IMMAGINE", silver, green, courier12, TextAlign::Left},
        {"Label10", ui.Label10, "CAMBIA L'IMMAGINE", silver, green, courier12, TextAlign::Left},
        {"Label12", ui.Label12, "SPOSTA L'IMMAGINE", silver, green, courier12, TextAlign::Left},
        {"Label9", ui.Label9, "Spostamento veloce", green, {}, courier12, TextAlign::Left},
        {"Label8", ui.Label8, "Spostamento preciso", green, {}, courier12, TextAlign::Right},
        {"Label13", ui.Label13, "Dal sito   ", QColor(0, 0, 0), {}, verdana, TextAlign::Right},
        {"lblSito", ui.lblSito, settings::webAddress, blue, {}, verdana, TextAlign::Left},
    };
    for (const TextCase &row : table) {
        EXPECT_EQ(row.text, row.label->text()) << row.name;
        EXPECT_EQ(row.fore, row.label->foreColor()) << row.name;
        EXPECT_EQ(row.back, row.label->backColor()) << row.name;
        EXPECT_EQ(row.font, row.label->fontSpec()) << row.name;
        EXPECT_EQ(row.align, row.label->alignment()) << row.name;
        EXPECT_FALSE(row.label->hasBorder()) << row.name;
    }
    // The box starts with other spacing than the phrase on the card, " B U O N E   F E S T E ".
    // The two differ until the first edit, so building the window must not copy one into the
    // other.
    EXPECT_EQ(QStringLiteral("B U O N E     F E S T E  "), ui.txtFrase->text());

    // And each draws its text in its colour inside its box; the card's
    // picture, hidden, shows no colour of its own there.
    window->Command4_Click();
    const QImage image = testing::windowImage(*window);
    for (const TextCase &row : table)
        EXPECT_GT(testing::pixelsNear(image, row.label->geometry(), row.fore, 24), 0) << row.name;
}

// The numbers are compared with a fixed table; nothing here works out the rules of a card. Each
// row has five numbers, and the column gives the tens: 9 stands in column 0, 42 and 45 in column
// 4, 81 to 88 in column 8. Within a column they need not rise: 34 stands above 33.
TEST_F(DesignerTest, SampleCardHoldsFifteenNumbersInTheirBands)
{
    const char *const expected[3][9] = {
        {"", "18", "", "", "42", "50", "", "70", "81"},
        {"9", "", "26", "34", "", "", "61", "", "88"},
        {"", "", "", "33", "45", "", "69", "79", "82"},
    };
    const std::array<Label *, 9> *rows[3] = {&ui.lblC, &ui.Lbl2, &ui.Lbl3};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 9; ++c) {
            const Label &cell = *(*rows[row])[c];
            EXPECT_EQ(QString::fromLatin1(expected[row][c]), cell.text()) << row << "," << c;
            EXPECT_TRUE(cell.hasBorder());
            EXPECT_EQ(TextAlign::Center, cell.alignment());
            EXPECT_FALSE(cell.backColor().has_value());
            EXPECT_EQ(QColor(0, 0, 0), cell.foreColor());
            // The outer parentheses are needed: the preprocessor does not see braces as grouping
            // and would split the macro's argument at each comma of the FontSpec.
            EXPECT_EQ((FontSpec{"Courier", 15, true, true}), cell.fontSpec());
        }
    }
}

// The expected look of one shape. An empty fill means that only the outline is drawn and what lies
// behind stays visible, as with Shape2 around the sample card.
struct ShapeCase
{
    const char *name;
    Shape *shape;
    Shape::Kind kind;
    QColor border;
    int width;
    std::optional<QColor> fill;
};

TEST_F(DesignerTest, ShapesAndButtonsLookAsDesigned)
{
    using Kind = Shape::Kind;
    const QColor green(13, 94, 17), red(192, 0, 0), white(255, 255, 255);
    const ShapeCase shapes[] = {
        {"Shape7(0)", ui.Shape7[0], Kind::Circle, QColor(192, 192, 192), 2, {}},
        {"Shape2", ui.Shape2, Kind::RoundedRectangle, QColor(224, 224, 224), 2, {}},
        {"Shape10", ui.Shape10, Kind::Rectangle, red, 1, green},
        {"Shape1(0)", ui.Shape1[0], Kind::RoundedRectangle, green, 1, red},
        {"Shape6", ui.Shape6, Kind::RoundedRectangle, green, 1, white},
        {"Shape1(1)", ui.Shape1[1], Kind::RoundedRectangle, green, 1, red},
        {"Shape8", ui.Shape8, Kind::RoundedRectangle, green, 1, white},
        {"Shape4", ui.Shape4, Kind::RoundedRectangle, green, 2, {}},
        {"Shape3", ui.Shape3, Kind::RoundedRectangle, red, 1, green},
        {"Shape5", ui.Shape5, Kind::RoundedRectangle, red, 1, green},
        {"Shape9", ui.Shape9, Kind::RoundedRectangle, red, 1, white},
    };
    for (const ShapeCase &row : shapes) {
        EXPECT_EQ(row.kind, row.shape->kind()) << row.name;
        EXPECT_EQ(row.border, row.shape->borderColor()) << row.name;
        EXPECT_EQ(row.width, row.shape->borderWidth()) << row.name;
        EXPECT_EQ(row.fill, row.shape->fillColor()) << row.name;
    }

    // The buttons caption in the window's font, all but the generate button.
    const QColor grey(224, 224, 224);
    // These six take the window's font, so a change of that font must reach them too. cmdApri is
    // checked on its own below because it has its own colour and font.
    const struct
    {
        GraphicButton *button;
        QString caption;
        QColor back;
    } buttons[] = {
        {ui.cmdCar, "OK", grey},
        {ui.cmdCol, "OK", grey},
        {ui.Command1, "OK", grey},
        {ui.Command3, "OK", grey},
        {ui.Command2, "INSERISCI NELLA CARTELLA", grey},
        {ui.Command4, "CANCELLA IMMAGINE", grey},
    };
    for (const auto &row : buttons) {
        EXPECT_EQ(row.caption, row.button->text());
        EXPECT_EQ(row.back, row.button->backColor()) << row.caption.toStdString();
        EXPECT_EQ(window->font(), row.button->font()) << row.caption.toStdString();
    }
    EXPECT_EQ(QStringLiteral(" GENERA LE CARTELLE!"), ui.cmdApri->text());
    EXPECT_EQ(red, ui.cmdApri->backColor());
    const QFont apri = ui.cmdApri->font();
    // Only asks that Courier is among the families, since the list may also hold substitutes for
    // machines without it.
    EXPECT_TRUE(apri.families().contains(QStringLiteral("Courier")));
    EXPECT_TRUE(apri.bold());
    EXPECT_FALSE(apri.italic());
    EXPECT_EQ(12.0, apri.pointSizeF());
}

// The order matters where elements overlap: the numbers and the phrase must be drawn over the
// card's picture, and each heading over the panel it stands on. The list is checked pair by pair,
// each element against the one before it, so the whole order follows from the neighbours. The
// number cells are the exception, as their order among themselves is free.
TEST_F(DesignerTest, StackingOrderFrontToBack)
{
    std::vector<QWidget *> frontToBack = {
        ui.Label14, ui.lblSito, ui.Label13,   ui.Label7,    ui.Label5,    ui.Image2, ui.Label12,
        ui.Label11, ui.Label10, ui.Shape3,    ui.Label9,    ui.Image10,   ui.Image9, ui.Image8,
        ui.Image7,  ui.Label8,  ui.Label4[2], ui.Label4[1], ui.Label6[1], ui.Image6, ui.Image5,
        ui.Image4,  ui.Image3,  ui.Label6[0], ui.Label4[0], ui.Label3,
    };
    // The cells take up the indexes from firstCell up to, but not including, afterCells: 26 to 52
    // with the list as it stands. Both marks come from the list's size, so adding an element in
    // front of the cells moves them along.
    const size_t firstCell = frontToBack.size();
    for (const auto *row : {&ui.lblC, &ui.Lbl2, &ui.Lbl3})
        frontToBack.insert(frontToBack.end(), row->begin(), row->end());
    const size_t afterCells = frontToBack.size();
    frontToBack.insert(frontToBack.end(),
                       {ui.Label1[0], ui.Label2[0], ui.Shape7[0], ui.Shape2, ui.Image1[0], ui.Shape4,
                        ui.Shape6, ui.Shape1[0], ui.Shape8, ui.Shape1[1], ui.Shape9, ui.Shape5, ui.Shape10});

    // Later siblings are drawn over earlier ones.
    const QObjectList siblings = window->children();
    // A higher index means nearer to the front. indexOf gives -1 for a widget that is no direct
    // child of the window, so moving an element into a container would make it look like the
    // rearmost one.
    const auto depth = [&](const QWidget *widget) { return siblings.indexOf(widget); };
    for (size_t i = 1; i < frontToBack.size(); ++i) {
        if (i >= firstCell && i < afterCells) {
            // The cells among themselves in any order, all between Label3
            // and Label1(0).
            EXPECT_GT(depth(ui.Label3), depth(frontToBack[i])) << "cell " << i - firstCell;
            EXPECT_LT(depth(ui.Label1[0]), depth(frontToBack[i])) << "cell " << i - firstCell;
        } else {
            EXPECT_GT(depth(frontToBack[i - 1]), depth(frontToBack[i])) << "element " << i;
        }
    }
    const QWidget *windowed[] = {ui.txtFrase, ui.cmdCar,  ui.cmdCol, ui.Command1, ui.Command2, ui.Command3,
                                 ui.Command4, ui.cmdApri, ui.Drive1, ui.Dir1,     ui.File1};
    // The real controls are only required to lie in front of the frontmost drawn element; their
    // order among themselves is left open.
    for (const QWidget *control : windowed)
        EXPECT_GT(depth(control), depth(frontToBack.front())) << control->metaObject()->className();
}

// The list begins and ends with txtFrase to prove that the tab order closes into a ring. It does
// not follow the layout: Command1 and Command3, left of the file lists, come after cmdApri.
TEST_F(DesignerTest, TabOrderAndInitialFocus)
{
    const std::vector<QWidget *> expected
        = {ui.txtFrase, ui.cmdCar,  ui.cmdCol,   ui.Command2, ui.Drive1,   ui.Dir1,
           ui.File1,    ui.cmdApri, ui.Command1, ui.Command3, ui.Command4, ui.txtFrase};
    std::vector<QWidget *> chain = {ui.txtFrase};
    for (QWidget *next = ui.txtFrase->nextInFocusChain(); chain.size() < expected.size();
         next = next->nextInFocusChain()) {
        // The focus chain also runs through labels, shapes and inner parts of the controls, which
        // are no tab stops and are skipped here. isVisibleTo asks whether the widget would show if
        // the window did, so the walk works before the window is shown.
        if ((next->focusPolicy() & Qt::TabFocus) && next->window() == window.get()
            && next->isVisibleTo(window.get()) && next != window.get())
            chain.push_back(next);
    }
    EXPECT_EQ(expected, chain);

    showWindow();
    // Until the window is active, focusWidget() may still be null, and the checks below would fail
    // for no fault of the window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(ui.txtFrase, QApplication::focusWidget());
    EXPECT_EQ(ui.txtFrase->text(), ui.txtFrase->selectedText());
    EXPECT_EQ(0, ui.txtFrase->selectionStart());

    // Whatever brings the focus back, the whole phrase is selected again.
    ui.Command4->setFocus(Qt::TabFocusReason);
    // Moving the cursor clears the selection, so that the check afterwards can only pass if the
    // text was selected anew. QLineEdit selects its text by itself when focus comes by Tab, but
    // not for OtherFocusReason; that case depends on the designer's own handling.
    ui.txtFrase->setCursorPosition(3);
    ui.txtFrase->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ui.txtFrase->text(), ui.txtFrase->selectedText());
    ui.txtFrase->setCursorPosition(3);
    ui.Command4->setFocus(Qt::OtherFocusReason);
    // Command4 is the last tab stop, so Tab wraps round to the phrase.
    QTest::keyClick(ui.Command4, Qt::Key_Tab);
    EXPECT_EQ(ui.txtFrase, QApplication::focusWidget());
    EXPECT_EQ(ui.txtFrase->text(), ui.txtFrase->selectedText());
}

// The counterpart to the rule that focus selects the whole phrase: a menu takes the focus and
// hands it back when it closes, and that return must leave a partial selection alone. Otherwise a
// command chosen from the menu would act on the whole phrase instead of the marked part.
TEST_F(DesignerTest, AContextMenuKeepsThePhraseSelection)
{
    showWindow();
    QLineEdit &box = *ui.txtFrase;
    // Three characters from index 2: "U O" in the starting text.
    box.setSelection(2, 3);
    const QString part = box.selectedText();
    ASSERT_EQ(3, part.size());
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&box, &menuKey);
    QWidget *menu = QApplication::activePopupWidget();
    ASSERT_TRUE(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(ui.txtFrase, QApplication::focusWidget());
    EXPECT_EQ(part, box.selectedText());
    EXPECT_EQ(2, box.selectionStart());
}

// The layout is fixed: controls neither stretch nor move with the window. One size is larger than
// the design's 968 by 648 and one smaller, since a layout could react to either. Only direct
// children are compared, as these are the ones the window places.
TEST_F(DesignerTest, ResizingMovesNothing)
{
    showWindow();
    const auto places = [&] {
        std::vector<QRect> geometry;
        for (const QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            geometry.push_back(child->geometry());
        return geometry;
    };
    const std::vector<QRect> before = places();
    for (const QSize size : {QSize(1400, 1000), QSize(300, 200)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(before, places()) << size.width() << "x" << size.height();
    }
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(before, places());
}

// ---------------------------------------------------------------- phrase and numbers

TEST_F(DesignerTest, PhraseFollowsTheTextBoxKeyByKey)
{
    // Read before any key is pressed: the card starts with its own phrase, not with the text in
    // the box.
    EXPECT_EQ(QStringLiteral(" B U O N E   F E S T E "), window->cardStyle().phrase);
    showWindow();
    ui.txtFrase->selectAll();
    // With the old text selected, the first key replaces it. The blanks at both ends must reach
    // the card, so the phrase may not be trimmed on the way.
    QTest::keyClicks(ui.txtFrase, QStringLiteral("  Auguri  "));
    EXPECT_EQ(QStringLiteral("  Auguri  "), ui.Label1[0]->text());
    QTest::keyClick(ui.txtFrase, Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("  Auguri "), ui.Label1[0]->text());
    // An emptied box means an empty phrase, not a return to the starting one.
    ui.txtFrase->clear();
    EXPECT_EQ(QString(), ui.Label1[0]->text());
    EXPECT_EQ(QString(), window->cardStyle().phrase);
}

// What the styling commands change: the phrase and all 27 number cells.
struct CardLook
{
    FontSpec phraseFont;
    QColor phraseColor;
    std::vector<FontSpec> cellFonts;
    std::vector<QColor> cellColors;
    friend bool operator==(const CardLook &, const CardLook &) = default;
};

// Takes a copy of the look from the labels themselves, not from cardStyle(), which holds one
// number style per row. A command that missed a single cell would therefore show. The cells are
// read in a fixed order, so two results can be compared element by element.
CardLook lookOf(const frmScegli::Controls &ui)
{
    CardLook look{ui.Label1[0]->fontSpec(), ui.Label1[0]->foreColor(), {}, {}};
    for (const auto *row : {&ui.lblC, &ui.Lbl2, &ui.Lbl3}) {
        for (const Label *cell : *row) {
            look.cellFonts.push_back(cell->fontSpec());
            look.cellColors.push_back(cell->foreColor());
        }
    }
    return look;
}

// The face, the size and the bold setting differ from the design's Courier 15 bold italic, and the
// two colours differ from the design's and from each other, so a value that was not applied, or
// came from the wrong place, is noticed.
const FontSpec kChosenFont{"Arial", 20, false, true};
const QColor kChosenColor(200, 30, 40);
const QColor kPrimedColor(0, 128, 0);

// An answer for the fake platform, run in place of the user: it writes the choice into the dialog
// object the commands read from, and true means the dialog was confirmed.
bool chooseFont(CommonDialog &dialog)
{
    dialog.fontName = kChosenFont.face;
    dialog.fontSize = kChosenFont.size;
    dialog.fontBold = kChosenFont.bold;
    dialog.fontItalic = kChosenFont.italic;
    return true;
}

bool chooseColor(CommonDialog &dialog)
{
    dialog.color = kChosenColor;
    return true;
}

// Leaves the dialog's values as they are and reports a cancel, so the command must keep the look
// it had.
bool cancel(CommonDialog &)
{
    return false;
}

struct StylingCase
{
    const char *name;
    // The handler is called directly through this pointer; whether each button is wired to its
    // handler is tested separately.
    void (frmScegli::*click)();
    bool fontDialog;
    std::function<void(CardLook &)> onConfirm;
};

// Each command runs twice, confirmed and cancelled, each time on a new window so that no choice
// carries over. The expected look is a copy taken just before the command, changed by onConfirm
// only if the dialog is confirmed. Comparing the whole look thus checks both what must change and
// that nothing else did.
TEST_F(DesignerTest, StylingCommandsOnConfirmAndCancel)
{
    const StylingCase cases[] = {
        {"cmdCar", &frmScegli::cmdCar_Click, true, [](CardLook &look) { look.phraseFont = kChosenFont; }},
        {"cmdCol", &frmScegli::cmdCol_Click, false, [](CardLook &look) { look.phraseColor = kChosenColor; }},
        // The numbers' font command leaves their colour alone, although
        // the dialog still holds the colour chosen last.
        {"Command1", &frmScegli::Command1_Click, true,
         [](CardLook &look) { std::fill(look.cellFonts.begin(), look.cellFonts.end(), kChosenFont); }},
        {"Command3", &frmScegli::Command3_Click, false,
         [](CardLook &look) { std::fill(look.cellColors.begin(), look.cellColors.end(), kChosenColor); }},
    };
    for (const StylingCase &row : cases) {
        for (const bool confirm : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (confirm ? " confirmed" : " cancelled"));
            FakePlatform fake;
            frmScegli designer(fake);
            // A colour confirmed earlier, so that a stray copy of it shows.
            fake.colorAnswers.push_back([](CommonDialog &dialog) {
                dialog.color = kPrimedColor;
                return true;
            });
            designer.cmdCol_Click();
            // Taken after the priming click, so the green phrase is already part of what is
            // expected. The assertion below makes sure that the priming worked.
            CardLook expected = lookOf(designer.controls());
            ASSERT_EQ(kPrimedColor, expected.phraseColor);

            auto &answers = row.fontDialog ? fake.fontAnswers : fake.colorAnswers;
            answers.push_back(confirm ? (row.fontDialog ? chooseFont : chooseColor) : cancel);
            (designer.*row.click)();

            // The priming click already opened one colour dialog, so a colour command makes it
            // two, while a font command opens the first font dialog.
            EXPECT_EQ(row.fontDialog ? 1u : 2u, (row.fontDialog ? fake.fontShown : fake.colorShown).size());
            if (confirm)
                row.onConfirm(expected);
            EXPECT_TRUE(expected == lookOf(designer.controls()));
        }
    }
}

// The four commands share one dialog object, so each dialog opens on what an earlier one left
// behind. The order of the clicks is therefore part of the test: colour, font, font, colour. The
// last two are cancelled, which leaves the earlier choices in the dialog and the numbers
// unchanged.
TEST_F(DesignerTest, DialogValuesAreSharedAcrossCommands)
{
    platform.colorAnswers.push_back(chooseColor);
    window->cmdCol_Click();
    platform.fontAnswers.push_back(chooseFont);
    window->cmdCar_Click();
    platform.fontAnswers.push_back(cancel);
    window->Command1_Click();
    platform.colorAnswers.push_back(cancel);
    window->Command3_Click();

    // The fake keeps the dialog's values as they stood on opening, before the answer was applied:
    // colorShown[0] still holds black although that answer chose another colour. The sizes are
    // asserted first because the lines below index both lists.
    ASSERT_EQ(2u, platform.colorShown.size());
    ASSERT_EQ(2u, platform.fontShown.size());
    // The colour dialog opens short and empty before any font dialog,
    // expanded on the last colour afterwards.
    EXPECT_EQ(0, platform.colorShown[0].flags);
    EXPECT_EQ(QColor(0, 0, 0), platform.colorShown[0].color);
    // The first colour dialog saw 0 and this one 3, left over from the font dialogs: the colour
    // commands do not set the flags back. Having a colour command reset them would change how its
    // dialog opens.
    EXPECT_EQ(3, platform.colorShown[1].flags);
    EXPECT_EQ(kChosenColor, platform.colorShown[1].color);
    // Font dialogs open with flags 3 and the font confirmed last.
    EXPECT_EQ(3, platform.fontShown[0].flags);
    EXPECT_EQ(QString(), platform.fontShown[0].fontName);
    EXPECT_EQ(8.0f, platform.fontShown[0].fontSize);
    EXPECT_EQ(3, platform.fontShown[1].flags);
    EXPECT_EQ(kChosenFont.face, platform.fontShown[1].fontName);
    EXPECT_EQ(kChosenFont.size, platform.fontShown[1].fontSize);
    EXPECT_EQ(kChosenFont.italic, platform.fontShown[1].fontItalic);
    EXPECT_EQ(3, window->commonDialog().flags);

    // The cancelled numbers' dialogs changed nothing; the phrase kept both.
    const CardStyle style = window->cardStyle();
    EXPECT_EQ(kChosenFont, style.phraseFont);
    EXPECT_EQ(kChosenColor, style.phraseColor);
    // The font and colour chosen for the phrase are still in the shared dialog, so a cancelled
    // command that copied them anyway would show up here.
    for (const NumberStyle &rowStyle : style.rows) {
        EXPECT_EQ((FontSpec{"Courier", 15, true, true}), rowStyle.font);
        EXPECT_EQ(QColor(0, 0, 0), rowStyle.color);
    }
}

// Clicks the real buttons to check the wiring. One label stands for each result, the phrase or a
// single cell; that the commands reach every cell is tested above.
TEST_F(DesignerTest, EachStylingButtonRunsItsOwnCommand)
{
    showWindow();
    const struct
    {
        const char *name;
        GraphicButton *button;
        bool fontDialog;
        std::function<bool()> done;
    } buttons[] = {
        {"cmdCar", ui.cmdCar, true, [&] { return ui.Label1[0]->fontSpec() == kChosenFont; }},
        {"cmdCol", ui.cmdCol, false, [&] { return ui.Label1[0]->foreColor() == kChosenColor; }},
        {"Command1", ui.Command1, true, [&] { return ui.Lbl2[4]->fontSpec() == kChosenFont; }},
        {"Command3", ui.Command3, false, [&] { return ui.Lbl3[8]->foreColor() == kChosenColor; }},
    };
    for (const auto &row : buttons) {
        const size_t fonts = platform.fontShown.size(), colors = platform.colorShown.size();
        // Both queues are reset to a single answer, because each button uses only one of them and
        // the other answer would otherwise pile up for later rows.
        platform.fontAnswers.assign(1, chooseFont);
        platform.colorAnswers.assign(1, chooseColor);
        // The result must not hold yet, or the check after the click would prove nothing.
        EXPECT_FALSE(row.done()) << row.name;
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(fonts + (row.fontDialog ? 1 : 0), platform.fontShown.size()) << row.name;
        EXPECT_EQ(colors + (row.fontDialog ? 0 : 1), platform.colorShown.size()) << row.name;
        EXPECT_TRUE(row.done()) << row.name;
    }
}

// Return, the keypad's Enter and Space must each press the button that has the focus. One font
// button, one colour button and the picture button are tried. No answers are queued, as only the
// number of dialogs opened counts here.
TEST_F(DesignerTest, EnterAndSpacePressTheFocusedButton)
{
    showWindow();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        const size_t fonts = platform.fontShown.size(), colors = platform.colorShown.size();
        ui.cmdCar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.cmdCar, key);
        ui.Command3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.Command3, key);
        EXPECT_EQ(fonts + 1, platform.fontShown.size()) << key;
        EXPECT_EQ(colors + 1, platform.colorShown.size()) << key;

        // The caption changes with every press, so it is read afresh for each key rather than
        // compared with a fixed text.
        const QString caption = ui.Command4->text();
        ui.Command4->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.Command4, key);
        EXPECT_NE(caption, ui.Command4->text()) << key;
    }
}

// A QLineEdit holds 32767 characters unless told otherwise and cuts off what goes beyond. Pasting
// 40000 therefore fails if the window leaves that limit in place.
TEST_F(DesignerTest, PhraseHasNoLengthLimit)
{
    const QString pasted(40000, QLatin1Char('x'));
    ui.txtFrase->selectAll();
    ui.txtFrase->insert(pasted);
    EXPECT_EQ(pasted, ui.Label1[0]->text());
    EXPECT_EQ(pasted, window->cardStyle().phrase);
    // The phrase label does not size itself to its text, so even this text leaves its box as
    // designed.
    EXPECT_EQ(designRect(360, 1125, 6375, 735), ui.Label1[0]->geometry());
}

// ---------------------------------------------------------------- movement

struct ArrowCase
{
    const char *name;
    ImageBox *arrow;
    // The step for one click, in window units; up and left are negative.
    float dx, dy;
    const char *picture;
};

// Tests the real arrows by mouse: four fast ones with steps of 15 and four precise ones with steps
// of 1. The position is read again before each arrow, so the rows build on one another. Each arrow
// has its opposite in the table, which is why the picture ends at home.
TEST_F(DesignerTest, ArrowsMoveTheCardPicture)
{
    showWindow();
    ImageBox &picture = *ui.Image1[0];
    const ArrowCase arrows[] = {
        {"Image7 fast up", ui.Image7, 0, -15, "arrow-up"},
        {"Image10 fast left", ui.Image10, -15, 0, "arrow-left"},
        {"Image8 fast right", ui.Image8, 15, 0, "arrow-right"},
        {"Image9 fast down", ui.Image9, 0, 15, "arrow-down"},
        {"Image3 precise up", ui.Image3, 0, -1, "arrow-up"},
        {"Image4 precise left", ui.Image4, -1, 0, "arrow-left"},
        {"Image5 precise right", ui.Image5, 1, 0, "arrow-right"},
        {"Image6 precise down", ui.Image6, 0, 1, "arrow-down"},
    };
    for (const ArrowCase &row : arrows) {
        EXPECT_EQ(resourcePicture(QString::fromLatin1(row.picture)), row.arrow->picture()) << row.name;
        const float left = picture.left(), top = picture.top();
        QTest::mouseClick(row.arrow, Qt::LeftButton);
        EXPECT_EQ(left + row.dx, picture.left()) << row.name;
        EXPECT_EQ(top + row.dy, picture.top()) << row.name;
        // A double-click (press, release, double-click press, release) is
        // one step, not two.
        QTest::mouseClick(row.arrow, Qt::LeftButton);
        // The second press of a double-click arrives as an event of its own kind, not as a further
        // press. An arrow that also stepped on that event, or on the release after it, would move
        // twice.
        QTest::mouseDClick(row.arrow, Qt::LeftButton);
        QTest::mouseRelease(row.arrow, Qt::LeftButton);
        // Two steps in all, one from the single click and one from the double-click: Image7 takes
        // the top from 64 to 49 and then to 34.
        EXPECT_EQ(left + 2 * row.dx, picture.left()) << row.name;
        EXPECT_EQ(top + 2 * row.dy, picture.top()) << row.name;
    }
    // Every arrow two steps: back home.
    EXPECT_EQ(16.0f, picture.left());
    EXPECT_EQ(64.0f, picture.top());
}

// Fifteen steps of 1 take the picture from 16 to 31, one fast step left takes it back to 16, and
// one fast step right returns it to 31. The floats can be compared exactly because whole numbers
// of this size have no rounding.
TEST_F(DesignerTest, FifteenPreciseStepsMakeOneFastStep)
{
    ImageBox &picture = *ui.Image1[0];
    for (int i = 0; i < 15; ++i)
        window->Image5_Click();
    const float precise = picture.left();
    window->Image10_Click();
    EXPECT_EQ(16.0f, picture.left());
    window->Image8_Click();
    EXPECT_EQ(precise, picture.left());
    EXPECT_EQ(QPoint(31, 64), picture.pos());
}

// Three fast steps each way move the picture by 45, to 16 - 45 = -29 and 64 - 45 = 19, so it lies
// partly outside the window without being stopped. Hiding it keeps both the picture and its
// position, and the card style reports them along with the hidden state.
TEST_F(DesignerTest, MovementHasNoBoundsAndWorksWhileHidden)
{
    ImageBox &picture = *ui.Image1[0];
    const PicturePtr shown = picture.picture();
    window->Command4_Click();
    for (int i = 0; i < 3; ++i) {
        window->Image10_Click();
        window->Image7_Click();
    }
    EXPECT_EQ(16.0f - 45, picture.left());
    EXPECT_EQ(64.0f - 45, picture.top());
    EXPECT_EQ(QPoint(-29, 19), picture.pos());
    // isHidden() tells whether the picture itself was hidden. isVisible() would be false in any
    // case here, as the window is never shown.
    EXPECT_TRUE(picture.isHidden());
    EXPECT_EQ(shown, picture.picture());
    const CardStyle style = window->cardStyle();
    EXPECT_EQ(-29.0f, style.pictureLeft);
    EXPECT_EQ(19.0f, style.pictureTop);
    EXPECT_FALSE(style.pictureVisible);
}

// ---------------------------------------------------------------- site link

TEST_F(DesignerTest, LinkOpensThePublisherPage)
{
    showWindow();
    QTest::mouseClick(ui.lblSito, Qt::LeftButton);
    // Comparing the whole list checks the address and also that one click opens the page just
    // once.
    EXPECT_EQ(std::vector<QString>{settings::webUrl}, platform.webPagesOpened);
    // Moving over the link and off it again opens nothing more.
    QTest::mouseMove(ui.lblSito, QPoint(5, 5));
    // Bare background near the bottom right corner of the 968 by 648 window.
    QTest::mouseMove(window.get(), QPoint(962, 640));
    EXPECT_EQ(1u, platform.webPagesOpened.size());
}

struct MoveCase
{
    const char *name;
    QWidget *target;
    QPoint at; // in the target
    // Whether the link is still red and bold after the pointer has moved to this place.
    bool staysLit;
};

// The link goes dark only when the window itself gets a pointer move. Shapes count as background,
// so the two panel points are given as points of the window: (5, 7) lies on Shape10 and (10, 380)
// on Shape1(0). Labels, pictures and controls take the move themselves, so going straight from the
// link to one of them leaves it lit.
TEST_F(DesignerTest, LinkLightsUpUntilThePointerCrossesTheBackground)
{
    showWindow();
    Label &link = *ui.lblSito;
    const MoveCase moves[] = {
        {"bare background", window.get(), QPoint(962, 640), false},
        {"title strip panel", window.get(), QPoint(5, 7), false},
        {"phrase panel", window.get(), QPoint(10, 380), false},
        {"neighbouring label", ui.Label13, QPoint(5, 5), true},
        {"card address", ui.Label14, QPoint(3, 3), true},
        {"button", ui.cmdCar, QPoint(5, 5), true},
        {"text box", ui.txtFrase, QPoint(5, 5), true},
        {"folder list", ui.Dir1, QPoint(20, 20), true},
        {"drive list", ui.Drive1, QPoint(20, 5), true},
        {"arrow", ui.Image7, QPoint(5, 5), true},
        {"card picture", ui.Image1[0], QPoint(100, 30), true},
    };
    for (const MoveCase &row : moves) {
        QTest::mouseMove(&link, QPoint(10, 5));
        QTest::mouseMove(&link, QPoint(12, 6));
        // Asserted, since a link that never lit up would pass the rows where it must go dark. Each
        // row lights it again because the row before may have put it out.
        ASSERT_EQ(QColor(255, 0, 0), link.foreColor()) << row.name;
        ASSERT_TRUE(link.fontSpec().bold) << row.name;
        QTest::mouseMove(row.target, row.at);
        EXPECT_EQ(row.staysLit ? QColor(255, 0, 0) : QColor(0, 0, 255), link.foreColor()) << row.name;
        EXPECT_EQ(row.staysLit, link.fontSpec().bold) << row.name;
        // Compares the whole font: only the bold setting may change, never the face or the size.
        EXPECT_EQ(FontSpec({"Verdana", 8.25f, row.staysLit, false}), link.fontSpec()) << row.name;
    }
}

// ---------------------------------------------------------------- sheet window

TEST_F(DesignerTest, GenerateOpensOneSheetWindowAndShowsItAgain)
{
    window->show();
    QTest::mouseClick(ui.cmdApri, Qt::LeftButton);
    // A QPointer turns null once its object is destroyed, which lets the test see below that the
    // sheet is really gone.
    QPointer<frmCart> sheet = window->sheetWindow();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Without a parent the sheet is a window of its own, and the designer's destruction would not
    // delete it as a child. WA_DeleteOnClose is what frees it.
    EXPECT_EQ(nullptr, sheet->parentWidget());
    EXPECT_TRUE(sheet->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(QStringLiteral(" B U O N E   F E S T E "), sheet->Label1(0).text());
    EXPECT_TRUE(window->isVisible());

    // A second press while it is open only brings it back.
    ui.txtFrase->setText(QStringLiteral("NATALE"));
    sheet->showMinimized();
    QTest::mouseClick(ui.cmdApri, Qt::LeftButton);
    EXPECT_EQ(sheet.data(), window->sheetWindow());
    EXPECT_FALSE(sheet->isMinimized());
    // The phrase was edited in between, yet the open sheet keeps the old one: it takes the design
    // when it is loaded and does not follow later changes.
    EXPECT_EQ(QStringLiteral(" B U O N E   F E S T E "), sheet->Label1(0).text());

    // Once closed, the next press loads a fresh one with the current design.
    sheet->close();
    // A window with WA_DeleteOnClose is deleted through a posted event, not inside close(). No
    // event loop runs here, so the event is delivered by hand; without this line the sheet would
    // still exist at the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    EXPECT_EQ(nullptr, window->sheetWindow());
    QTest::mouseClick(ui.cmdApri, Qt::LeftButton);
    ASSERT_TRUE(window->sheetWindow());
    EXPECT_EQ(QStringLiteral("NATALE"), window->sheetWindow()->Label1(0).text());
    window->sheetWindow()->close();
    // Deletes the second sheet before the fixture goes, so that no parentless window outlives the
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The comparison with defaultCardStyle() alone would still pass if the default and the window were
// wrong in the same way, so the values are also checked one by one. This is the style a sheet gets
// if the user presses the generate button without changing anything.
TEST_F(DesignerTest, CardStyleStartsAtTheDesign)
{
    const CardStyle style = window->cardStyle();
    EXPECT_TRUE(style == defaultCardStyle());
    EXPECT_EQ((FontSpec{"Courier", 15, true, true}), style.phraseFont);
    EXPECT_EQ(QColor(128, 128, 255), style.phraseColor);
    for (const NumberStyle &row : style.rows) {
        EXPECT_EQ((FontSpec{"Courier", 15, true, true}), row.font);
        EXPECT_EQ(QColor(0, 0, 0), row.color);
    }
    EXPECT_EQ(resourcePicture(QStringLiteral("santa")), style.picture);
    EXPECT_TRUE(style.pictureVisible);
    EXPECT_EQ(16.0f, style.pictureLeft);
    EXPECT_EQ(64.0f, style.pictureTop);
}

} // namespace
} // namespace tombola
