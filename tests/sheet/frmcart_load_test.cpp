// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/frmcart.h"

#include "sheet_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>

namespace tombola::testing {
namespace {

// In the order of CardStyle::rows and of the generator's rows within a card, so one index serves
// all three.
constexpr CellRow kRows[3] = {CellRow::LblC, CellRow::Lbl2, CellRow::Lbl3};

// Design position of each card's picture in window units.
constexpr int kPictureHome[6][2] = {{32, 2}, {511, 2}, {32, 234}, {511, 234}, {32, 466}, {511, 466}};

struct PictureCase
{
    const char *name;
    float left, top; // the preview picture, in window units
    bool visible;
    bool hasPicture;
    // Equals left - 16 and top - 64, the preview position at which the sheet pictures stay at
    // home. A preview at (17, 49) thus moves them by (1, -15).
    float dx, dy; // how far every sheet picture moves
};

// Adds nothing to the gtest base class; it only names the suite that the cases below are run
// through.
class PictureTransfer : public ::testing::TestWithParam<PictureCase>
{};

TEST_P(PictureTransfer, EverySheetPictureTakesThePreviewPicture)
{
    const PictureCase &c = GetParam();
    CardStyle style = designerDefaults();
    // A null picture stands for a cleared preview. The picture boxes must still move and keep
    // their visibility, but their size is not checked then.
    style.picture = c.hasPicture ? solidPicture(120, 80) : nullptr;
    style.pictureVisible = c.visible;
    style.pictureLeft = c.left;
    style.pictureTop = c.top;
    FakePlatform platform;
    frmCart window(platform, style);

    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const ImageBox &image = window.Image1(k);
        EXPECT_EQ(image.left(), kPictureHome[k][0] + c.dx);
        EXPECT_EQ(image.top(), kPictureHome[k][1] + c.dy);
        // The box keeps its fractional position while the widget itself stands on whole units:
        // with an offset of (0.25, -0.5) card 0 has left 32.25 and top 1.5, and its widget is at
        // (32, 2).
        EXPECT_EQ(image.pos(), QPointF(image.left(), image.top()).toPoint());
        EXPECT_EQ(image.picture().get(), style.picture.get()); // shared, not copied
        // isHidden is asked because the window is never shown here: isVisible would be false for
        // every child, whatever the style says.
        EXPECT_EQ(image.isHidden(), !c.visible);
        if (c.hasPicture) {
            EXPECT_EQ(image.size(), QSize(120, 80));
        }
    }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SheetWindowLoad, PictureTransfer,
    ::testing::Values(PictureCase{"NotMoved", 16, 64, true, true, 0, 0},
                      // Card 1's picture then starts 13 units above the client area.
                      PictureCase{"OneRightFifteenUp", 17, 49, true, true, 1, -15},
                      PictureCase{"FractionsKept", 16.25f, 63.5f, true, true, 0.25f, -0.5f},
                      PictureCase{"FarBeyondTheWindow", 1016, 864, true, true, 1000, 800},
                      PictureCase{"Hidden", 20, 60, false, true, 4, -4},
                      PictureCase{"Cleared", 16, 64, true, false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SheetWindowLoad, OneRightFifteenUpPutsCardOneAboveTheClientArea)
{
    CardStyle style = designerDefaults();
    style.pictureLeft = 17;
    style.pictureTop = 49;
    FakePlatform platform;
    frmCart window(platform, style);
    // Home is (32, 2), so the move gives 32 + 1 and 2 - 15. The negative top must be kept, not
    // clamped to the window's edge.
    EXPECT_EQ(window.Image1(0).pos(), QPoint(33, -13));
}

// Leading, trailing and doubled blanks must survive, and an empty phrase must leave the labels
// empty rather than bring back a default.
TEST(SheetWindowLoad, PhraseReachesEveryCardAsTyped)
{
    const FontSpec font{QStringLiteral("Arial"), 20.5f, false, true};
    for (const QString &phrase : {QStringLiteral(" B U O N E   F E S T E "), QString(),
                                  QStringLiteral("Tombola  di  Natale  2026")}) {
        SCOPED_TRACE(phrase.toStdString());
        CardStyle style = designerDefaults();
        style.phrase = phrase;
        style.phraseFont = font;
        style.phraseColor = QColor(10, 20, 30);
        FakePlatform platform;
        // The style is handed over at construction, so each phrase needs a window of its own.
        frmCart window(platform, style);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(window.Label1(k).text(), phrase);
            EXPECT_EQ(window.Label1(k).fontSpec(), font);
            EXPECT_EQ(window.Label1(k).foreColor(), QColor(10, 20, 30));
        }
    }
}

TEST(SheetWindowLoad, EachRowOfCellsTakesItsOwnRowsStyle)
{
    const NumberStyle courier{{QStringLiteral("Courier"), 15, true, true}, QColor(0, 0, 0)};
    // The first case gives all rows one style; the second makes them differ in font and colour, so
    // that a row taking its neighbour's style is noticed.
    const std::array<std::array<NumberStyle, 3>, 2> cases{{
        {courier, courier, courier},
        {{{{QStringLiteral("Courier"), 15, true, true}, QColor(200, 0, 0)},
          {{QStringLiteral("Arial"), 12, false, false}, QColor(0, 150, 0)},
          {{QStringLiteral("Verdana"), 9.75f, false, true}, QColor(0, 0, 250)}}},
    }};
    const FontSpec serialFont{QStringLiteral("Comic Sans MS"), 8.25f, true, false};
    for (const auto &rows : cases) {
        CardStyle style = designerDefaults();
        style.rows = rows;
        FakePlatform platform;
        frmCart window(platform, style);
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < 54; ++i) {
                const Label &cell = window.cell(kRows[r], i);
                EXPECT_EQ(cell.fontSpec(), rows[r].font) << r << "/" << i;
                EXPECT_EQ(cell.foreColor(), rows[r].color) << r << "/" << i;
            }
        }
        // The serials keep their own font and grey, whatever style the number rows are given.
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(window.Label2(k).fontSpec(), serialFont);
            EXPECT_EQ(window.Label2(k).foreColor(), QColor(128, 128, 128));
        }
    }
}

// Building the window must not generate a sheet: the next serial is still 1, no sheets are counted
// and all 162 cells are blank.
TEST(SheetWindowLoad, LoadedWindowShowsNoNumbersAndStartsItsCounters)
{
    FakePlatform platform;
    frmCart window(platform, designerDefaults());
    EXPECT_EQ(window.generator().seriale, 1);
    EXPECT_EQ(window.generator().fogli, 0);
    EXPECT_EQ(window.printRun().totale, 0);
    for (CellRow row : kRows)
        for (int i = 0; i < 54; ++i)
            EXPECT_TRUE(window.cell(row, i).text().isEmpty());
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(window.Label2(k).text().isEmpty());
}

// With draws always taking the first number of the pool each band comes out
// in ascending order, so column 1 of the first sheet (pattern definisci) is
// known cell by cell.
TEST(SheetWindowSheet, GeneraWritesIntoTheWindowsCells)
{
    FakePlatform platform;
    auto random = std::make_unique<ScriptedRandom>();
    // Taken before the pointer is moved into the window. The move hands over ownership but leaves
    // the object where it is, so the reference stays valid as long as the window lives.
    const ScriptedRandom &draws = *random;
    frmCart window(platform, designerDefaults(), std::move(random));
    window.genera();

    // One such call for each of the 90 numbers on a sheet; entries of other kinds in the log are
    // not counted.
    EXPECT_EQ(std::count(draws.calls.begin(), draws.calls.end(), 'R'), 90);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(window.Label2(k).text(), QString::number(k + 1));
    struct Placed
    {
        CellRow row;
        int index;
        const char *text;
    };
    // Indices are multiples of 9, the first cell of each card's row: index 18 is card 3, which
    // holds 3 in its top row and 4 in the middle one.
    const Placed columnOne[] = {
        {CellRow::Lbl2, 0, "1"},  {CellRow::Lbl2, 9, "2"},  {CellRow::LblC, 18, "3"},
        {CellRow::Lbl2, 18, "4"}, {CellRow::LblC, 27, "5"}, {CellRow::Lbl3, 27, "6"},
        {CellRow::LblC, 36, "7"}, {CellRow::Lbl2, 36, "8"}, {CellRow::LblC, 45, "9"},
    };
    for (const Placed &p : columnOne)
        EXPECT_EQ(window.cell(p.row, p.index).text(), QString::fromLatin1(p.text)) << p.index;
    // Card 1's top row has numbers in columns 2, 5, 6, 8 and 9 only.
    const std::set<int> filled{1, 4, 5, 7, 8};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(window.lblC(c).text().isEmpty(), !filled.count(c)) << c;
    // The last column's band is 80 to 90, and its first draw takes the lowest number.
    EXPECT_EQ(window.lblC(8).text(), QStringLiteral("80"));
}

TEST(SheetWindowSheet, EverySheetShowsEachNumberOnceWhereThePatternHasCells)
{
    FakePlatform platform;
    frmCart window(platform, designerDefaults());
    // A reference to the window's own generator, so the grid read below is the one that the latest
    // genera() left behind.
    Generator &generator = window.generator();
    for (int sheet = 1; sheet <= 4; ++sheet) {
        SCOPED_TRACE(sheet);
        window.genera();
        // Serials run on from sheet to sheet: the second sheet carries 7 to 12.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(window.Label2(k).text(), QString::number(6 * (sheet - 1) + k + 1));
        // Started afresh for each sheet, since a number may come only once on a sheet but returns
        // on the next.
        std::set<int> shown;
        for (int k = 0; k < 6; ++k) {
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 9; ++c) {
                    const QString text = window.cell(kRows[r], 9 * k + c).text();
                    // The grid counts from 1, columns first, with the cards' rows stacked into 18:
                    // card index 5, row index 2 is grid row 18.
                    const Int16 grid = generator.griglia(c + 1, 3 * k + r + 1);
                    if (grid == generator.vuoto) {
                        EXPECT_TRUE(text.isEmpty()) << k << r << c;
                        continue;
                    }
                    bool ok = false;
                    const int number = text.toInt(&ok);
                    ASSERT_TRUE(ok) << text.toStdString();
                    EXPECT_EQ(text, QString::number(number)); // no sign, blank or leading zero
                    EXPECT_EQ(number, grid.value());
                    // Column 1 holds 1 to 9 and column 9 holds 80 to 90; those between hold ten
                    // numbers each, such as 10 to 19 in column 2.
                    const int bandLow = c == 0 ? 1 : 10 * c;
                    const int bandHigh = c == 8 ? 90 : 10 * c + 9;
                    EXPECT_GE(number, bandLow);
                    EXPECT_LE(number, bandHigh);
                    EXPECT_TRUE(shown.insert(number).second) << number;
                }
            }
        }
        // With no repeats and every number within 1 to 90, a count of 90 means that none is
        // missing.
        EXPECT_EQ(shown.size(), 90u);
    }
}

} // namespace
} // namespace tombola::testing
