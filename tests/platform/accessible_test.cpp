// What the program's own controls tell assistive technologies, read back
// through Qt's accessibility interfaces as a screen reader's bridge reads
// them.
#include "platform/controls.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace tombola {
namespace {

QAccessibleInterface *describedAs(QObject *object)
{
    // Qt's accessibility cache owns the interface, so callers must not delete it.
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

QStringList actionsOf(QAccessibleInterface *described)
{
    // A control without an action interface counts as one without actions, so the tests can check
    // both with isEmpty().
    QAccessibleActionInterface *actions = described->actionInterface();
    return actions ? actions->actionNames() : QStringList{};
}

TEST(AccessibleControls, LabelsReadTheirTextOrTheirName)
{
    QWidget window;
    auto *text = new Label(&window);
    text->setText(QStringLiteral("CAMBIA I NUMERI "));
    auto *empty = new Label(&window);
    auto *named = new Label(&window);
    named->setText(QStringLiteral("OK"));
    named->setAccessibleName(QStringLiteral("Colore dei numeri"));

    EXPECT_EQ(describedAs(text)->role(), QAccessible::StaticText);
    EXPECT_EQ(describedAs(text)->text(QAccessible::Name), QStringLiteral("CAMBIA I NUMERI "));
    // A label with neither text nor name still gives the reader a word. The next check shows the
    // order of precedence: a name that was set wins over the text, here "OK".
    EXPECT_EQ(describedAs(empty)->text(QAccessible::Name), QStringLiteral("vuota"));
    EXPECT_EQ(describedAs(named)->text(QAccessible::Name), QStringLiteral("Colore dei numeri"));
    // Its text follows the label's.
    text->setText(QStringLiteral("18"));
    EXPECT_EQ(describedAs(text)->text(QAccessible::Name), QStringLiteral("18"));
    EXPECT_TRUE(actionsOf(describedAs(text)).isEmpty());
}

TEST(AccessibleControls, WhatReactsToClicksCanBePressed)
{
    QWidget window;
    auto *picture = new ImageBox(&window);
    auto *arrow = new ImageBox(&window);
    auto *link = new Label(&window);
    link->setText(QStringLiteral("www.example.org"));
    // Described before its handler is connected, as a screen reader may.
    QAccessibleInterface *arrowDescribed = describedAs(arrow);
    // Nothing is connected to clicked yet, so the arrow is a mere graphic. The same interface is
    // asked again after the connection and must then answer Button, so the role has to be worked
    // out at each query and not kept from the first.
    EXPECT_EQ(arrowDescribed->role(), QAccessible::Graphic);
    int arrowClicks = 0, linkClicks = 0;
    QObject::connect(arrow, &ImageBox::clicked, [&] { ++arrowClicks; });
    QObject::connect(link, &Label::clicked, [&] { ++linkClicks; });

    EXPECT_EQ(describedAs(picture)->role(), QAccessible::Graphic);
    EXPECT_TRUE(actionsOf(describedAs(picture)).isEmpty());
    EXPECT_EQ(arrowDescribed->role(), QAccessible::Button);
    EXPECT_EQ(describedAs(link)->role(), QAccessible::Link);
    ASSERT_EQ(actionsOf(arrowDescribed), QStringList{QAccessibleActionInterface::pressAction()});
    // The press has to arrive as the control's own clicked signal, since the counters are raised
    // only by the handlers connected above.
    arrowDescribed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    describedAs(link)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(arrowClicks, 1);
    EXPECT_EQ(linkClicks, 1);
}

TEST(AccessibleControls, ShapesAreLeftOutOfTheirWindow)
{
    QWidget window;
    // The window owns the controls created with new and deletes them when it goes out of scope.
    auto *panel = new Shape(Shape::Kind::RoundedRectangle, &window);
    auto *heading = new Label(&window);
    heading->setText(QStringLiteral("SPOSTA L'IMMAGINE"));
    new Shape(Shape::Kind::Circle, &window);
    QAccessibleInterface *described = describedAs(&window);
    EXPECT_EQ(described->role(), QAccessible::Window);
    // Three controls were made, but only the heading may count. This is an assertion because the
    // next line uses child 0.
    ASSERT_EQ(described->childCount(), 1);
    EXPECT_EQ(described->child(0)->object(), heading);
    EXPECT_EQ(described->indexOfChild(describedAs(heading)), 0);
    // A shape still has a description when asked for directly, but it has no place among the
    // window's children.
    EXPECT_EQ(described->indexOfChild(describedAs(panel)), -1);
    // The way up must match the way down, or a reader moving through the tree would lose its
    // place.
    EXPECT_EQ(describedAs(heading)->parent(), described);
}

} // namespace
} // namespace tombola
