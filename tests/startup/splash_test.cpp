// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/frmsplash.h"

#include "platform/controls.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tombola {
namespace {

// A start-up window whose way out is recorded instead of followed.
struct SplashFixture : ::testing::Test
{
    // Counts calls of the first callback handed to the window; with programEnded it tells which
    // way out was taken, and how often.
    int designerShown = 0;
    int programEnded = 0;
    // Whether the start-up window was still shown when the designer opened.
    bool splashShownAtDesigner = false;
    // Becomes null by itself once the window object is destroyed, so isNull() serves as the test
    // for a window that has really gone.
    QPointer<frmSplash> splash;

    // Shows the window and waits until it is exposed and active, in that order: the tests on focus
    // and keys read QApplication::focusWidget(), which needs an active window. A failed ASSERT
    // here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        // The two callbacks stand in for opening the designer and for ending the program. They
        // only record the call, so a test can go on after either one.
        splash = new frmSplash({[this] {
                                    ++designerShown;
                                    // Visibility is sampled inside the callback, since later the
                                    // window would be hidden in any case. The null check covers a
                                    // window already deleted by then.
                                    splashShownAtDesigner = splash && splash->isVisible();
                                },
                                [this] { ++programEnded; }});
        splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
        QApplication::setActiveWindow(splash);
        ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
    }

    // Deleting null does nothing, so this also suits tests in which the window has already deleted
    // itself.
    void TearDown() override { delete splash.data(); }

    // Finds a control by object name and type at any depth below the window. A miss is recorded as
    // a failure without stopping the test and gives null, so some callers assert on the result
    // before using it.
    template <typename T>
    T *control(const char *name) const
    {
        T *found = splash->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Lets a closed window go the way a closed window goes.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(SplashFixture, WindowHasNoCaptionNoTaskBarEntryAndAFixedSize)
{
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Off the task bar: offscreen, as on every system but X11, as a tool
    // window (on X11 by its state, which the end-to-end tests read).
    EXPECT_EQ(splash->windowType(), Qt::Tool);
    // Qt sets this attribute by default only for windows of type Qt::Window, so a tool window has
    // to ask for it to count when the last window closes.
    EXPECT_TRUE(splash->testAttribute(Qt::WA_QuitOnClose));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    EXPECT_EQ(splash->clientArea()->geometry(), QRect(frmSplash::kBorder, frmSplash::kBorder, 482, 283));
    EXPECT_EQ(splash->size(), QSize(482 + 2 * frmSplash::kBorder, 283 + 2 * frmSplash::kBorder));
}

TEST_F(SplashFixture, WindowOpensCentredOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint offset = splash->frameGeometry().center() - screen.center();
    // Centres are whole pixels, so an odd difference between the sizes of window and screen cannot
    // be split evenly: one pixel either way is allowed.
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(SplashFixture, ControlsStandAtTheirPlaces)
{
    auto *frame1 = control<QFrame>("Frame1");
    ASSERT_NE(frame1, nullptr);
    EXPECT_EQ(frame1->parentWidget(), splash->clientArea());
    EXPECT_EQ(frame1->geometry(), QRect(8, 8, 472, 270));

    // Inside Frame1, in window units of 15 twips. The auto-sized labels keep
    // their left and top edges and take the size of their text.
    struct Place
    {
        const char *name;
        QRect rect;
        // When set, only the top left corner of rect is binding, and the size must come from the
        // text.
        bool autoSize;
    };
    // The positions are relative to Frame1. The two buttons touch: Command2 starts at 330 and is
    // 78 wide, so it ends at 408, where Command1 begins.
    const Place places[] = {
        {"lblCompanyProduct", {24, 24, 250, 29}, true}, {"lblProductName", {184, 56, 249, 147}, false},
        {"imgLogo", {32, 80, 93, 57}, false},           {"lblVersion", {312, 176, 94, 19}, true},
        {"lblCopyright", {6, 187, 161, 17}, false},     {"lblCompany", {6, 209, 185, 17}, false},
        {"Command2", {330, 248, 78, 17}, false},        {"Command1", {408, 248, 57, 17}, false},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        auto *widget = control<QWidget>(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), frame1);
        if (place.autoSize) {
            auto *label = qobject_cast<Label *>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(widget->pos(), place.rect.topLeft());
            const QFontMetrics metrics(makeFont(label->fontSpec()));
            // Leaves a tenth of slack against the font metrics, in whole numbers: a text measuring
            // 94 pixels needs a label at least 846 / 10 = 84 wide.
            EXPECT_GE(widget->width(), metrics.horizontalAdvance(label->text()) * 9 / 10);
            // A label still at exactly the listed size would not have been fitted to its text; a
            // difference in width or height alone is enough.
            EXPECT_NE(widget->size(), place.rect.size());
        } else {
            EXPECT_EQ(widget->geometry(), place.rect);
        }
    }
    // The logo takes its picture's natural size, which matches its box.
    auto *logo = control<ImageBox>("imgLogo");
    ASSERT_NE(logo->picture(), nullptr);
    EXPECT_EQ(logo->picture()->size(), QSize(93, 57));
}

TEST_F(SplashFixture, LabelsShowTheirTextsInTheirFontsAndColours)
{
    // The expected colours are read from the palette in force, not written out, so that only the
    // product name's red is a fixed value.
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    struct Look
    {
        const char *name;
        QString text;
        FontSpec font;
        QColor colour;
        TextAlign align;
    };
    const Look looks[] = {
        {"lblCompanyProduct",
         settings::publisherName + " presenta:",
         {"Verdana", 18},
         buttonText,
         TextAlign::Left},
        {"lblProductName",
         "VAVERARIRI VA RAVIDAZE ZOV ADURUDU",
         {"Verdana", 24},
         QColor(192, 0, 0),
         TextAlign::Left},
        {"lblVersion", "Versione 1.0", {"Arial", 12, true}, buttonText, TextAlign::Right},
        {"lblCopyright", settings::creditHeading, {"Arial", 8.25f}, buttonText, TextAlign::Left},
        {"lblCompany", settings::creditLine, {"Arial", 8.25f}, buttonText, TextAlign::Left},
    };
    for (const Look &look : looks) {
        SCOPED_TRACE(look.name);
        auto *label = control<Label>(look.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), look.text);
        EXPECT_EQ(label->fontSpec(), look.font);
        EXPECT_EQ(label->foreColor(), look.colour);
        EXPECT_EQ(label->alignment(), look.align);
        // Compared as an optional holding a colour, so a label without any background colour fails
        // too.
        EXPECT_EQ(label->backColor(), std::optional<QColor>(buttonFace));
        EXPECT_FALSE(label->hasBorder());
    }
    EXPECT_EQ(splash->palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "AVANTI");
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "F I N E");
}

TEST_F(SplashFixture, VersionLiesInFrontOfTheProductName)
{
    // Qt paints siblings in the order of the children list, later ones on top. The order matters
    // because the boxes overlap: the product name covers 184 to 433 across and 56 to 203 down, and
    // the version starts at 312, 176.
    const QObjectList &stack = control<QFrame>("Frame1")->children();
    EXPECT_GT(stack.indexOf(control<QWidget>("lblVersion")),
              stack.indexOf(control<QWidget>("lblProductName")));
}

TEST_F(SplashFixture, OnlyTheButtonsTakeTheFocusFineFirst)
{
    auto *fine = control<QPushButton>("Command1");
    auto *avanti = control<QPushButton>("Command2");
    EXPECT_EQ(QApplication::focusWidget(), fine);
    QTest::keyClick(fine, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), avanti);
    // The second Tab has to wrap round to the first button, which shows that the focus chain stops
    // nowhere else.
    QTest::keyClick(avanti, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fine);
    // The search goes through all levels, so the frame and the client area are checked along with
    // the labels.
    for (QWidget *widget : splash->findChildren<QWidget *>()) {
        if (widget != fine && widget != avanti) {
            EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
        }
    }
}

struct KeyCase
{
    // Also becomes the suffix of the test's name, so it must be unique among the cases and hold
    // only letters, digits or underscores.
    const char *what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

// GoogleTest finds this overload through the namespace of KeyCase; without it, a failing case
// would be printed as raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.what;
}

// SplashFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SplashKeys : public SplashFixture, public ::testing::WithParamInterface<KeyCase>
{};

// Keys go to the focused button, "F I N E": the window sees them first, so
// Enter and Space close it without pressing the button.
TEST_P(SplashKeys, CharacterKeysCloseTheWindowOthersDoNothing)
{
    const KeyCase &c = GetParam();
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    // Closing only queues the deletion of the window. Without this step the pointer would still be
    // set after a key that closes it.
    settle();
    EXPECT_EQ(splash.isNull(), c.closes);
    // Both counters stay at zero even for keys that close the window: a key press takes neither of
    // the buttons' ways out.
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(designerShown, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, SplashKeys,
                         ::testing::Values(KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, true},
                                           KeyCase{"CapitalLetter", Qt::Key_Q, Qt::ShiftModifier, true},
                                           KeyCase{"Digit", Qt::Key_7, Qt::NoModifier, true},
                                           KeyCase{"Punctuation", Qt::Key_Comma, Qt::NoModifier, true},
                                           KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, true},
                                           KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true},
                                           KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, true},
                                           KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
                                           KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, false},
                                           KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, false},
                                           KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, false},
                                           KeyCase{"Shift", Qt::Key_Shift, Qt::NoModifier, false},
                                           KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, false}),
                         [](const ::testing::TestParamInfo<KeyCase> &info) {
                             return std::string(info.param.what);
                         });

// Calls the key rule directly, without a window, which allows pairs of key and text to be chosen
// freely.
TEST(CharacterKeys, TextDecidesExceptForFocusMovesAndDelete)
{
    struct Case
    {
        int key;
        QString text;
        bool character;
    };
    // A key counts when it carries text, even a control character such as "\r" or "\x1b". Tab,
    // Backtab and Delete carry text as well but are turned down by their key code, while Right
    // fails simply because its text is empty.
    const Case cases[] = {
        {Qt::Key_A, "a", true},
        {Qt::Key_A, QString(QChar(1)), true}, // Ctrl+A
        {Qt::Key_Agrave, QString::fromUtf8("à"), true},
        {Qt::Key_Enter, "\r", true},
        {Qt::Key_Escape, "\x1b", true},
        {Qt::Key_Backspace, "\b", true},
        {Qt::Key_Right, "", false},
        {Qt::Key_F12, "", false},
        {Qt::Key_Control, "", false},
        {Qt::Key_Tab, "\t", false},
        {Qt::Key_Backtab, "\t", false},
        {Qt::Key_Delete, "\x7f", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCharacterKey(c.key, c.text), c.character) << c.key;
}

TEST_F(SplashFixture, AvantiClosesTheWindowThenShowsTheDesigner)
{
    // The click is handled before mouseClick returns, so the callback's records can be read at
    // once. The window is hidden by then, but its object goes only with settle() below.
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(designerShown, 1);
    EXPECT_FALSE(splashShownAtDesigner);
    EXPECT_EQ(programEnded, 0);
    settle();
    EXPECT_TRUE(splash.isNull());
}

TEST_F(SplashFixture, FineEndsTheProgramAndNothingElse)
{
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    // The count must be exactly one, so a click that reported the end twice would fail as well.
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(designerShown, 0);
}

} // namespace
} // namespace tombola
