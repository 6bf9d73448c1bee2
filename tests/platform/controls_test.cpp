// SPDX-License-Identifier: GPL-3.0-or-later
// Looks and behaviour of the controls, drawn offscreen and read back pixel by pixel.
#include "platform/controls.h"
#include "platform/units.h"
#include "support/pixels.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tombola {
namespace {

// None of the controls below is painted in this green, so a pixel that still has it was left
// transparent.
const QColor kBackground(0, 200, 0);

using testing::near;

// The control drawn over the plain background, so that what it leaves
// transparent shows the background.
QImage renderOver(QWidget &widget, QColor background = kBackground)
{
    return testing::renderOver(widget, background);
}

// The smallest rectangle around everything that differs from the background. It is a null QRect
// when nothing was drawn, so tests check isValid() before they measure.
QRect inkBox(const QImage &image, QColor background = kBackground)
{
    return testing::inkBox(image, background);
}

TEST(Units, TwipLayoutsBecomeWindowUnits)
{
    struct Case
    {
        int left, top, width, height;
        QRect units;
    };
    // One unit is 15 twips: 720 / 15 = 48, 990 / 15 = 66 and 495 / 15 = 33. All the values here
    // divide evenly, so no case depends on rounding.
    const Case cases[] = {
        {720, 990, 495, 495, QRect(48, 66, 33, 33)},
        {13665, 9390, 495, 495, QRect(911, 626, 33, 33)},
        {0, 0, 15240, 11010, QRect(0, 0, 1016, 734)},
        {14685, 165, 510, 510, QRect(979, 11, 34, 34)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rectFromTwips(c.left, c.top, c.width, c.height), c.units) << c.left << "," << c.top;
        QWidget widget;
        placeTwips(widget, c.left, c.top, c.width, c.height);
        EXPECT_EQ(widget.geometry(), c.units);
    }
    QWidget window;
    resizeClientTwips(window, 15240, 11010);
    EXPECT_EQ(window.size(), QSize(1016, 734));
    // 7185 twips are exactly 479 units, so the way there and back loses nothing.
    EXPECT_EQ(twipsFromUnits(unitsFromTwips(7185)), 7185);
}

TEST(Fonts, FacesMapToInstalledSubstitutes)
{
    struct Case
    {
        const char *face;
        const char *family;
    };
    // "courier new" shows that the case of a face name does not matter, and "Liberation Serif"
    // that a name without a substitute is kept. QFontInfo reports the font really chosen, so the
    // test needs these families installed.
    const Case cases[] = {
        {"Courier", "Liberation Mono"},  {"courier new", "Liberation Mono"},
        {"Arial", "Liberation Sans"},    {"Verdana", "DejaVu Sans"},
        {"Comic Sans MS", "Comic Neue"}, {"Liberation Serif", "Liberation Serif"},
    };
    for (const Case &c : cases) {
        const QFont font = makeFont({c.face, 12, true, true});
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family)) << c.face;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.0);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
    }
}

TEST(Fonts, MissingFacesAndBadSizesFallBack)
{
    const QFont fallback = makeFont({QStringLiteral("No Such Face At All"), 10});
    EXPECT_FALSE(QFontInfo(fallback).family().isEmpty());
    EXPECT_DOUBLE_EQ(makeFont({QString(), 9.75f}).pointSizeF(), 9.75);

    // What Qt gives a font whose size was never set; unusable sizes must end up here. NaN needs
    // care in makeFont because every ordered comparison with it is false, so a check such as size
    // <= 0 alone would let it through.
    const double defaultSize = QFont().pointSizeF();
    for (float size :
         {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_DOUBLE_EQ(makeFont({QStringLiteral("Arial"), size}).pointSizeF(), defaultSize) << size;
    // Finite but absurd sizes are limited, not replaced by the default.
    EXPECT_LE(makeFont({QStringLiteral("Arial"), 1e9f}).pointSizeF(), 2048.0);
}

TEST(LabelLook, TransparentUnlessGivenABackColour)
{
    Label label;
    label.resize(60, 30);
    EXPECT_EQ(renderOver(label).pixelColor(30, 15), kBackground);
    label.setBackColor(QColor(255, 0, 0));
    EXPECT_EQ(renderOver(label).pixelColor(30, 15), QColor(255, 0, 0));
    // Taking the colour away must bring back the transparency, not leave the last colour in place.
    label.setBackColor(std::nullopt);
    EXPECT_EQ(renderOver(label).pixelColor(30, 15), kBackground);
}

TEST(LabelLook, SingleLineBorderAtTheEdges)
{
    Label label;
    label.resize(33, 33);
    QImage plain = renderOver(label);
    label.setBorder(true);
    QImage framed = renderOver(label);
    // The middle of each side. In a box of 33 pixels the outermost ones are 0 and 32, so a border
    // drawn half outside the box would miss one of these points.
    for (QPoint edge : {QPoint(0, 16), QPoint(32, 16), QPoint(16, 0), QPoint(16, 32)}) {
        EXPECT_EQ(plain.pixelColor(edge), kBackground) << edge.x() << "," << edge.y();
        EXPECT_EQ(framed.pixelColor(edge), QColor(0, 0, 0)) << edge.x() << "," << edge.y();
    }
    // One pixel wide, and nothing inside.
    EXPECT_EQ(framed.pixelColor(1, 16), kBackground);
    EXPECT_EQ(framed.pixelColor(16, 16), kBackground);
}

TEST(LabelLook, TextAlignedAcrossAndDrawnFromTheTop)
{
    const int width = 200;
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        Label label;
        label.resize(width, 100);
        label.setFontSpec({QStringLiteral("Arial"), 12, true});
        label.setForeColor(QColor(0, 0, 255));
        label.setAlignment(align);
        label.setText(QStringLiteral("88"));
        const QRect ink = inkBox(renderOver(label));
        ASSERT_TRUE(ink.isValid());
        // Measured with the label as paint device, so that the metrics use the same resolution as
        // the drawing.
        const QFontMetricsF metrics(makeFont(label.fontSpec()), &label);
        const double advance = metrics.horizontalAdvance(QStringLiteral("88"));
        // The few pixels of tolerance allow for the blank margin that a glyph has on either side
        // within its advance.
        switch (align) {
        case TextAlign::Left: EXPECT_LE(ink.left(), 2); break;
        case TextAlign::Center: EXPECT_NEAR(ink.center().x(), width / 2.0, 2.0); break;
        case TextAlign::Right: EXPECT_GE(ink.right(), width - 3); break;
        }
        EXPECT_NEAR(ink.width(), advance, 3.0);
        // Top-aligned: the digits start within the ascent's leading, far from the middle.
        EXPECT_LE(ink.top(), metrics.ascent() - metrics.capHeight() + 2);
        // Digits have no descenders, so their ink ends at the baseline, one ascent below the top.
        EXPECT_LE(ink.bottom(), metrics.ascent() + 1);
    }
}

TEST(LabelLook, WrapsAtBlanksWithinItsBox)
{
    Label label;
    label.resize(70, 120);
    label.setFontSpec({QStringLiteral("Arial"), 10});
    const QString words = QStringLiteral("uno due tre quattro cinque sei");
    label.setText(words);
    const QRect ink = inkBox(renderOver(label));
    const QFontMetricsF metrics(makeFont(label.fontSpec()), &label);
    // Guards the test itself: only a text more than two box widths long is sure to need a third
    // line, whatever font is installed.
    ASSERT_GT(metrics.horizontalAdvance(words), 70 * 2);
    EXPECT_LT(ink.right(), 70);
    EXPECT_GT(ink.bottom(), 2 * metrics.height()) << "expected at least three lines";
    // Wrapping changes the lines, not the box; only an auto-sized label follows its text.
    EXPECT_EQ(label.size(), QSize(70, 120));
}

TEST(LabelLook, AutoSizeKeepsTheLeftEdgeAndGrowsRight)
{
    QWidget window;
    window.resize(400, 100);
    // Declared after its parent and so destroyed before it. The label then takes itself off the
    // window's list of children, and the window does not delete it a second time.
    Label label(&window);
    label.setGeometry(538, 26, 29, 16);
    label.setFontSpec({QStringLiteral("Comic Sans MS"), 8.25f, true});
    // Centred on purpose: even then the left edge must stay and the label grow to the right only.
    label.setAlignment(TextAlign::Center);
    label.setAutoSize(true);
    const QFontMetricsF metrics(makeFont(label.fontSpec()), &label);
    int previousWidth = 0;
    for (const char *text : {"7", "77", "7777", "77777"}) {
        label.setText(QString::fromLatin1(text));
        EXPECT_EQ(label.pos(), QPoint(538, 26)) << text;
        // Rounded up, because a box even a fraction of a pixel narrower than the text would not
        // hold it: 20.3 needs 21.
        EXPECT_EQ(label.width(), std::ceil(metrics.horizontalAdvance(label.text()))) << text;
        EXPECT_EQ(label.height(), std::ceil(metrics.height())) << text;
        EXPECT_GT(label.width(), previousWidth);
        previousWidth = label.width();
    }
    // A fixed label keeps its box whatever its text.
    Label fixed(&window);
    fixed.setGeometry(46, 26, 29, 16);
    fixed.setText(QStringLiteral("12345"));
    EXPECT_EQ(fixed.geometry(), QRect(46, 26, 29, 16));
}

TEST(ShapeLook, BordersFillsAndInscribedCircle)
{
    const QColor border(224, 0, 0), fill(0, 0, 224);
    struct Probe
    {
        QPoint at;
        // Inside shows the fill if there is one and otherwise the background; Outside shows the
        // background in both runs.
        enum { Border, Inside, Outside } expect;
    };
    struct Case
    {
        Shape::Kind kind;
        QSize box;
        std::vector<Probe> probes;
    };
    // The points lie on both sides of each boundary. With a border of 2, columns 0 and 1 of the
    // rectangle are border and column 2 is already inside. In the circle's case (14, 2) lies
    // within the square around the circle but beyond its curve, so a square drawn by mistake would
    // be caught. The corners (0, 0) are border in the plain rectangle and outside in the rounded
    // one.
    const Case cases[] = {
        {Shape::Kind::Rectangle,
         {40, 30},
         {{{0, 15}, Probe::Border},
          {{1, 15}, Probe::Border},
          {{2, 15}, Probe::Inside},
          {{39, 15}, Probe::Border},
          {{20, 0}, Probe::Border},
          {{20, 29}, Probe::Border},
          {{0, 0}, Probe::Border},
          {{20, 15}, Probe::Inside}}},
        // 57 x 33 box: circle of diameter 33 centred, left edge at 12.
        {Shape::Kind::Circle,
         {57, 33},
         {{{28, 0}, Probe::Border},
          {{28, 32}, Probe::Border},
          {{12, 16}, Probe::Border},
          {{44, 16}, Probe::Border},
          {{28, 16}, Probe::Inside},
          {{4, 16}, Probe::Outside},
          {{52, 16}, Probe::Outside},
          {{14, 2}, Probe::Outside}}},
        {Shape::Kind::RoundedRectangle,
         {465, 217},
         {{{0, 108}, Probe::Border},
          {{464, 108}, Probe::Border},
          {{232, 0}, Probe::Border},
          {{232, 216}, Probe::Border},
          {{0, 0}, Probe::Outside},
          {{464, 216}, Probe::Outside},
          {{232, 108}, Probe::Inside}}},
    };
    for (const Case &c : cases) {
        for (bool filled : {false, true}) {
            Shape shape(c.kind);
            shape.resize(c.box);
            shape.setBorderColor(border);
            shape.setBorderWidth(2);
            // The type is spelled out because a QColor and std::nullopt have no common type for
            // the conditional operator.
            shape.setFillColor(filled ? std::optional<QColor>(fill) : std::nullopt);
            const QImage image = renderOver(shape);
            for (const Probe &probe : c.probes) {
                const QColor expected = probe.expect == Probe::Border ? border
                    : probe.expect == Probe::Inside && filled         ? fill
                                                                      : kBackground;
                // Compared with a tolerance, since the pixels of a curved edge may be blended with
                // their neighbours.
                EXPECT_TRUE(near(image.pixelColor(probe.at), expected))
                    << "kind " << int(c.kind) << " filled " << filled << " at " << probe.at.x() << ","
                    << probe.at.y() << " got " << image.pixelColor(probe.at).name().toStdString();
            }
        }
    }
}

TEST(ShapeLook, BorderWidthIsInPixels)
{
    for (int width : {1, 3, 5}) {
        Shape shape(Shape::Kind::Rectangle);
        shape.resize(40, 40);
        shape.setBorderColor(Qt::black);
        shape.setBorderWidth(width);
        const QImage image = renderOver(shape);
        // A border of 3 covers columns 0 to 2, and column 3 shows the background, as no fill was
        // set. The whole width lies inside the box.
        EXPECT_EQ(image.pixelColor(width - 1, 20), QColor(Qt::black)) << width;
        EXPECT_EQ(image.pixelColor(width, 20), kBackground) << width;
    }
}

TEST(ImageBoxLook, NaturalSizeNeverStretched)
{
    QImage source(23, 17, QImage::Format_RGB32);
    source.fill(QColor(10, 20, 30));
    // Marks the last pixel, (22, 16) of 23 x 17. If the picture were stretched to the box, the
    // mark would move away from there.
    source.setPixelColor(22, 16, QColor(250, 0, 0));
    auto picture = std::make_shared<const Picture>(source);

    ImageBox box;
    box.resize(100, 100);
    box.setPicture(picture);
    // Setting the picture brings the box down from 100 x 100 to the picture's size; a later resize
    // is kept but does not scale the drawing.
    EXPECT_EQ(box.size(), QSize(23, 17));
    box.resize(60, 60); // a larger box shows the picture at its own size
    const QImage image = renderOver(box);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(22, 16), QColor(250, 0, 0));
    EXPECT_EQ(image.pixelColor(23, 17), kBackground);
    EXPECT_EQ(image.pixelColor(40, 40), kBackground);

    // Several boxes show one object; a box without picture keeps its box.
    ImageBox other;
    other.setPicture(picture);
    EXPECT_EQ(other.picture().get(), box.picture().get());
    other.resize(50, 40);
    other.setPicture(nullptr);
    EXPECT_EQ(other.size(), QSize(50, 40));
    EXPECT_EQ(inkBox(renderOver(other)), QRect());
}

TEST(ImageBoxLook, PositionHeldInSinglePrecision)
{
    QWidget window;
    ImageBox box(&window);
    box.setLeft(32.4f);
    box.setTop(-2.6f);
    EXPECT_FLOAT_EQ(box.left(), 32.4f);
    EXPECT_FLOAT_EQ(box.top(), -2.6f);
    // The widget sits on the nearest whole pixel: -2.6 goes to -3, where cutting off the fraction
    // would give -2. The exact values are kept beside it, so steps smaller than a pixel can add
    // up.
    EXPECT_EQ(box.pos(), QPoint(32, -3));
}

void sendMouse(QWidget &widget, QEvent::Type type, QPoint at = QPoint(2, 2))
{
    // Follows Qt's convention: button is the one that caused the event, none for a movement, while
    // buttons are those still held after it. A release therefore names the left button but holds
    // none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    // Goes straight to the widget, without a search for what lies under the pointer, so the
    // control need not be shown. The call returns after the event was handled, and the caller can
    // check the signals at once.
    QApplication::sendEvent(&widget, &event);
}

TEST(Mouse, ClicksCountOncePerClickAndDoubleClick)
{
    ImageBox box;
    box.resize(20, 20);
    QSignalSpy clicks(&box, &ImageBox::clicked);
    sendMouse(box, QEvent::MouseButtonPress);
    sendMouse(box, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks.count(), 1);
    // A double-click arrives as press, release, double-click, release.
    sendMouse(box, QEvent::MouseButtonPress);
    sendMouse(box, QEvent::MouseButtonRelease);
    sendMouse(box, QEvent::MouseButtonDblClick);
    sendMouse(box, QEvent::MouseButtonRelease);
    // One more than before: of the two releases in the sequence only one may count.
    EXPECT_EQ(clicks.count(), 2);
    // Released outside: no click.
    sendMouse(box, QEvent::MouseButtonPress);
    sendMouse(box, QEvent::MouseButtonRelease, QPoint(40, 40));
    EXPECT_EQ(clicks.count(), 2);

    Label label;
    label.resize(20, 20);
    QSignalSpy labelClicks(&label, &Label::clicked);
    sendMouse(label, QEvent::MouseButtonPress);
    sendMouse(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(labelClicks.count(), 1);
}

// Counts the mouse movements that reach a window.
class MoveCounter : public QWidget
{
public:
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

TEST(Mouse, LabelsAndImagesKeepMovementsShapesPassThem)
{
    MoveCounter window;
    window.resize(200, 100);
    Label label(&window);
    label.setGeometry(0, 0, 50, 50);
    ImageBox image(&window);
    image.setGeometry(60, 0, 50, 50);
    Shape shape(Shape::Kind::Circle, &window);
    shape.setGeometry(120, 0, 50, 50);

    EXPECT_EQ(window.childAt(25, 25), &label);
    EXPECT_EQ(window.childAt(85, 25), &image);
    // childAt() passes over widgets that are transparent to the mouse, so null means that the
    // window itself is hit.
    EXPECT_EQ(window.childAt(145, 25), nullptr) << "the window behind gets the shape's mouse";

    QSignalSpy labelMoves(&label, &Label::mouseMoved);
    QSignalSpy imageMoves(&image, &ImageBox::mouseMoved);
    // Without tracking Qt delivers movements only while a button is held, and sendMouse moves with
    // none held.
    EXPECT_TRUE(label.hasMouseTracking());
    EXPECT_TRUE(image.hasMouseTracking());
    sendMouse(label, QEvent::MouseMove);
    sendMouse(image, QEvent::MouseMove);
    EXPECT_EQ(labelMoves.count(), 1);
    EXPECT_EQ(imageMoves.count(), 1);
    EXPECT_EQ(window.moves, 0);
}

TEST(GraphicButtonLook, BackColourPictureAndCaption)
{
    GraphicButton button;
    button.resize(34, 34);
    button.setBackColor(QColor(192, 192, 192));
    QImage image = renderOver(button);
    EXPECT_EQ(image.pixelColor(17, 17), QColor(192, 192, 192));

    QImage source(24, 23, QImage::Format_RGB32);
    source.fill(QColor(0, 0, 128));
    button.setPicture(std::make_shared<const Picture>(source));
    image = renderOver(button);
    EXPECT_EQ(image.pixelColor(17, 17), QColor(0, 0, 128));
    // The picture is 24 wide in a button of 34, which leaves (34 - 24) / 2 = 5 columns on each
    // side. Column 4 is the last one that must still show the back colour.
    EXPECT_EQ(image.pixelColor(4, 17), QColor(192, 192, 192)) << "picture centred, not stretched";

    GraphicButton captioned;
    captioned.resize(120, 30);
    captioned.setBackColor(QColor(255, 255, 0));
    captioned.setText(QStringLiteral("AVANTI"));
    // The button is drawn over its own back colour, so only the caption stands out. Four pixels
    // are cut off all round to keep the button's frame from counting as ink; the + 4 below turns
    // the result back into the button's coordinates, where the middle is 60.
    const QRect ink
        = inkBox(renderOver(captioned, QColor(255, 255, 0)).copy(4, 4, 112, 22), QColor(255, 255, 0));
    ASSERT_TRUE(ink.isValid());
    EXPECT_NEAR(ink.center().x() + 4, 60, 3);
}

// Every window's buttons are graphical ones: with the focus, Enter and
// Return press them as Space does.
TEST(GraphicButtonKeys, EnterReturnAndSpacePressTheFocusedButton)
{
    QWidget window;
    auto *button = new GraphicButton(&window);
    auto *other = new GraphicButton(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);
    QSignalSpy otherClicks(other, &QPushButton::clicked);
    button->setFocus();
    // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them separately,
    // so both need handling.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(button, key);
    EXPECT_EQ(clicks.count(), 3);
    // The keys must press the button that has the focus and not some other button of the window.
    EXPECT_EQ(otherClicks.count(), 0);
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(clicks.count(), 3);
}

TEST(Stacking, FirstListedInFrontUnlistedInFrontOfAll)
{
    const QColor colours[] = {Qt::red, Qt::blue, Qt::yellow};
    // In ascending order at the start: next_permutation goes through all six orders only from
    // there, and returns false after the last.
    int order[] = {0, 1, 2};
    do {
        // A new window for every order, so that no stacking is left over from the one before.
        QWidget window;
        window.resize(100, 100);
        std::vector<Shape *> shapes;
        // Created first, and so at the bottom of Qt's stacking until the call below. It covers
        // columns 70 to 99, so column 85 tells whether it came to the front, while column 30 shows
        // only the listed shapes.
        Shape unlisted(Shape::Kind::Rectangle, &window);
        unlisted.setGeometry(70, 0, 30, 100);
        unlisted.setFillColor(QColor(Qt::black));
        for (const QColor &colour : colours) {
            auto *shape = new Shape(Shape::Kind::Rectangle, &window);
            shape->setGeometry(0, 0, 100, 100);
            // Without a border every pixel of the shape has its fill colour.
            shape->setBorderWidth(0);
            shape->setFillColor(colour);
            shapes.push_back(shape);
        }
        std::vector<QWidget *> frontToBack;
        for (int index : order)
            frontToBack.push_back(shapes[index]);
        stackFrontToBack(frontToBack);
        const QImage image = renderOver(window);
        EXPECT_EQ(image.pixelColor(30, 50), colours[order[0]]) << order[0] << order[1] << order[2];
        EXPECT_EQ(image.pixelColor(85, 50), QColor(Qt::black));
        // Take the front one away: the second listed shows.
        shapes[order[0]]->hide();
        EXPECT_EQ(renderOver(window).pixelColor(30, 50), colours[order[1]]);
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST(Stacking, HiddenControlsAreNotDrawn)
{
    QWidget window;
    window.resize(60, 60);
    GraphicButton button(&window);
    button.setGeometry(10, 10, 40, 40);
    button.setBackColor(QColor(192, 192, 192));
    EXPECT_EQ(renderOver(window).pixelColor(30, 30), QColor(192, 192, 192));
    // The window is never shown, yet its children are drawn as long as they are not hidden
    // explicitly; this call makes the difference.
    button.hide();
    EXPECT_EQ(renderOver(window).pixelColor(30, 30), kBackground);
}

} // namespace
} // namespace tombola
