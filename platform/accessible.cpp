#include "platform/accessible.h"

#include "platform/imagebox.h"
#include "platform/label.h"
#include "platform/shape.h"

#include <QAccessibleWidget>

namespace tombola {

namespace {

// What a label or an image that reacts to clicks does when an assistive
// technology presses it: a click. The role is asked each time, since the
// handlers may be connected after the interface was first made.
class ClickableInterface : public QAccessibleWidget
{
public:
    ClickableInterface(ClickableControl *control, QAccessible::Role clickable, QAccessible::Role still)
        : QAccessibleWidget(control, still)
        , m_clickable(clickable)
        , m_still(still)
    {}

    QAccessible::Role role() const override { return control()->hasClickHandler() ? m_clickable : m_still; }

    QStringList actionNames() const override
    {
        return control()->hasClickHandler() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && control()->hasClickHandler())
            emit control()->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    ClickableControl *control() const { return static_cast<ClickableControl *>(widget()); }

private:
    QAccessible::Role m_clickable;
    QAccessible::Role m_still;
};

class LabelInterface : public ClickableInterface
{
public:
    explicit LabelInterface(Label *label)
        : ClickableInterface(label, QAccessible::Link, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const Label *>(widget());
        if (t == QAccessible::Name) {
            if (!label->accessibleName().isEmpty())
                return label->accessibleName();
            // A box left empty, as a card's cell without a number.
            return label->text().isEmpty() ? QStringLiteral("vuota") : label->text();
        }
        if (t == QAccessible::Value)
            return label->text();
        return ClickableInterface::text(t);
    }
};

class ImageInterface : public ClickableInterface
{
public:
    explicit ImageInterface(ImageBox *image)
        : ClickableInterface(image, QAccessible::Button, QAccessible::Graphic)
    {}
};

bool isDecoration(const QObject *object)
{
    return qobject_cast<const Shape *>(object) != nullptr;
}

// A window, or a panel that holds other controls: it lists them, but not
// the shapes among them.
class WithoutDecorations : public QAccessibleWidget
{
public:
    explicit WithoutDecorations(QWidget *widget)
        : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Grouping)
    {}

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size()
            ? QAccessible::queryAccessibleInterface(children.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object())
            return -1;
        return int(shown().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shown() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !isDecoration(child))
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *describe(const QString &className, QObject *object)
{
    if (className == QLatin1String("tombola::Label"))
        return new LabelInterface(static_cast<Label *>(object));
    if (className == QLatin1String("tombola::ImageBox"))
        return new ImageInterface(static_cast<ImageBox *>(object));
    // Reached by any widget of a class that no description names more
    // closely: the windows made of plain widgets, and plain panels.
    if (className == QLatin1String("QWidget") || className == QLatin1String("QFrame")) {
        auto *widget = static_cast<QWidget *>(object);
        const QObjectList &children = widget->children();
        if (widget->isWindow() || std::any_of(children.begin(), children.end(), [](const QObject *child) {
                return child->isWidgetType();
            }))
            return new WithoutDecorations(widget);
    }
    return nullptr;
}

} // namespace

void describeControlsToAssistiveTechnologies()
{
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

} // namespace tombola
