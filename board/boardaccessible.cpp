/*
 * Gives Qt's accessibility a tree for a widget that paints everything itself: one interface for
 * the board and, below it, a child for each number and each text. A part's index is the key shared
 * by naming, hit testing, child lookup and change events, so these must agree on its meaning. The
 * children keep no copy of the game; each query reads the view's current picture and layout.
 * Changes go the other way: the names of the old and the new picture are compared, and an event
 * carrying the part's index goes out where they differ.
 */
#include "board/boardaccessible.h"

#include "board/boardview.h"
#include "board/texts.h"
#include "platform/accessible.h"

#include <QAccessibleWidget>

#include <array>

namespace tombola::board {

namespace {

// The parts after the 90 numbers, in the order they are listed.
enum Part : int { LastNumber = 90, Previous, DrawnCount, PlayingFor, Winners, RegisterInfo, kParts };

QString orElse(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// The name carries a part's whole content, not just a label, because tellBoardChanged compares
// these strings to find what to report.
QString partName(const BoardPicture &picture, int part)
{
    if (part < LastNumber) {
        // Parts count from 0 and numbers from 1: part 0 is number 1, part 89 is number 90.
        const int number = part + 1;
        return numberStateText(number, picture.drawn[static_cast<std::size_t>(number)],
                               number == picture.last);
    }
    switch (part) {
    case LastNumber: return lastNumberReadText(picture.last);
    case Previous: return previousNumbersReadText(picture.previous);
    case DrawnCount: return orElse(picture.drawnCount, drawnCountText(0));
    case PlayingFor: return orElse(picture.playingFor, readText(ReadText::NoPrize));
    // Winners win over typed digits; the fallback is read only when both are empty.
    case Winners: return orElse(picture.winners, orElse(picture.typed, readText(ReadText::NoWinner)));
    default: break;
    }
    return orElse(picture.registerInfo, readText(ReadText::NoCards));
}

QRectF partBox(const BoardLayout &layout, int part)
{
    switch (part) {
    // The meaning has no part of its own, being read as this part's description, so its area is
    // joined to the number's.
    case LastNumber: return layout.lastNumber | layout.meaning;
    case Previous: return layout.previous;
    case DrawnCount: return layout.drawnCount;
    case PlayingFor: return layout.playingFor;
    case Winners: return layout.winners;
    case RegisterInfo: return layout.registerInfo;
    default: break;
    }
    // Only numbers get here, and the cells are indexed by number: part 11 takes cells[12].
    return layout.cells[static_cast<std::size_t>(part + 1)];
}

class BoardInterface;

// One part of the board: a number, or one of the texts beside them.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PartInterface(BoardInterface *board, int part) : m_board(board), m_part(part) {}

    bool isValid() const override;
    // With no QObject behind it, a part is not found or removed by Qt through an object;
    // BoardInterface registers and deletes it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return isNumber() ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to void*, since the action base has its own
        // address within the object. Texts return null and so offer no action.
        return type == QAccessible::ActionInterface && isNumber()
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isNumber() const { return m_part < LastNumber; }
    BoardView *view() const;

    // Not owned. The board's interface deletes its parts in its destructor, so this pointer stays
    // good for as long as the part exists.
    BoardInterface *m_board;
    int m_part;
};

class BoardInterface : public QAccessibleWidget
{
public:
    explicit BoardInterface(BoardView *view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    ~BoardInterface() override
    {
        // An id of zero is a part that was never asked for. Deleting by id also destroys the
        // interface, which Qt has owned since its registration.
        for (const QAccessible::Id id : m_parts) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    BoardView *view() const { return static_cast<BoardView *>(widget()); }

    int childCount() const override { return kParts; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= kParts)
            return nullptr;
        // Parts are made on first request, and the kept id then leads to the same interface each
        // time, which indexOfChild relies on when it compares pointers.
        QAccessible::Id &id = m_parts[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new PartInterface(const_cast<BoardInterface *>(this), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            if (m_parts[i] && QAccessible::accessibleInterface(m_parts[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates while the layout is in the widget's. A point in
        // a gap between the boxes gives null.
        const QPointF at = view()->mapFromGlobal(QPoint(x, y));
        for (int part = 0; part < kParts; ++part) {
            if (partBox(view()->layout(), part).contains(at))
                return child(part);
        }
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget itself comes first; the built-in text only fills an empty one.
        if (t == QAccessible::Name && view()->accessibleName().isEmpty())
            return readText(ReadText::Board);
        if (t == QAccessible::Description && view()->accessibleDescription().isEmpty())
            return readText(ReadText::BoardDescription);
        return QAccessibleWidget::text(t);
    }

private:
    // Zero until the part is created; mutable because the const child() fills it in.
    mutable std::array<QAccessible::Id, kParts> m_parts{};
};

bool PartInterface::isValid() const
{
    return m_board->isValid();
}

QWindow *PartInterface::window() const
{
    return m_board->window();
}

QAccessibleInterface *PartInterface::parent() const
{
    return m_board;
}

BoardView *PartInterface::view() const
{
    return m_board->view();
}

QString PartInterface::text(QAccessible::Text t) const
{
    const BoardPicture &picture = view()->picture();
    switch (t) {
    case QAccessible::Name: return partName(picture, m_part);
    case QAccessible::Description:
        if (m_part == LastNumber)
            return picture.lastMeaning;
        return isNumber() ? readText(ReadText::PressToMark) : QString();
    default: break;
    }
    return {};
}

QRect PartInterface::rect() const
{
    // Rounded outwards so that no edge of a fractional box is lost, then moved to screen
    // coordinates with its size unchanged.
    const QRect box = partBox(view()->layout(), m_part).toAlignedRect();
    return QRect(view()->mapToGlobal(box.topLeft()), box.size());
}

QAccessible::State PartInterface::state() const
{
    QAccessible::State state;
    if (!view()->isVisible())
        state.invisible = true;
    if (isNumber()) {
        state.checkable = true;
        state.checked = view()->picture().drawn[static_cast<std::size_t>(m_part + 1)];
    } else {
        state.readOnly = true;
    }
    return state;
}

void PartInterface::doAction(const QString &action)
{
    // As a click on the number does.
    if (action == pressAction() && isNumber())
        emit view()->numberClicked(m_part + 1);
}

QAccessibleInterface *describe(const QString &className, QObject *object)
{
    // The name has to match the class's qualified name exactly, and the cast below depends on it.
    // Null leaves other objects to the other factories.
    if (className == QLatin1String("tombola::board::BoardView"))
        return new BoardInterface(static_cast<BoardView *>(object));
    return nullptr;
}

} // namespace

void describeBoardToAssistiveTechnologies()
{
    // The windows the board sits in, and the program's own controls.
    describeControlsToAssistiveTechnologies();
    // The initialiser of a static runs once, so later calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

// Call it once the view already holds the new picture: the new state is read from the view, and
// only the old one is passed in.
void tellBoardChanged(BoardView &view, const BoardPicture &before)
{
    // Without a listener this spares building 96 names for each of the two pictures.
    if (!QAccessible::isActive())
        return;
    const BoardPicture &now = view.picture();
    for (int part = 0; part < kParts; ++part) {
        if (partName(now, part) == partName(before, part))
            continue;
        if (part < LastNumber) {
            const auto n = static_cast<std::size_t>(part + 1);
            // A name may also change while the drawn flag does not, since it depends on which
            // number is last; then only the name event is sent.
            if (now.drawn[n] != before.drawn[n]) {
                QAccessible::State checked;
                // The event says which flags changed, not their new value, so this is set for a
                // number being unmarked too; the reader gets the value from state().
                checked.checked = true;
                QAccessibleStateChangeEvent stateChanged(&view, checked);
                // The event names the view and a child index, which Qt resolves through
                // BoardInterface::child, so the order of the parts must be the same in both.
                stateChanged.setChild(part);
                QAccessible::updateAccessibility(&stateChanged);
            }
        }
        QAccessibleEvent nameChanged(&view, QAccessible::NameChanged);
        nameChanged.setChild(part);
        QAccessible::updateAccessibility(&nameChanged);
    }
}

} // namespace tombola::board
