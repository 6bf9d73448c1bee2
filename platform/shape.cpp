/*
 * Paints a rectangle, rounded rectangle or circle as a widget that lets mouse events through and
 * takes no focus. The setters only store a value and call update(); paintEvent later draws from
 * whatever is stored then.
 */
#include "platform/shape.h"

#include "platform/accessible.h"

#include <QPainter>

#include <algorithm>

namespace tombola {

Shape::Shape(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    describeControlsToAssistiveTechnologies();
}

void Shape::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void Shape::setBorderWidth(int pixels)
{
    m_borderWidth = std::max(0, pixels);
    update();
}

void Shape::setFillColor(std::optional<QColor> color)
{
    m_fill = color;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF box = rect();
    if (m_kind == Kind::Circle) {
        const qreal diameter = std::min(box.width(), box.height());
        // The circle is centred on the longer side: in a box of 100 by 60 its square is 60 wide
        // and starts at x 20, y 0.
        box = QRectF(box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter, diameter);
    }
    // The border lies inside the box, whatever its width.
    const qreal inset = m_borderWidth / 2.0;
    // A pen straddles its path, so a border of 4 moves each side in by 2.
    box.adjust(inset, inset, -inset, -inset);
    if (m_borderWidth > 0) {
        QPen pen(m_borderColor, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        // Qt draws a pen of width 0 as a one-pixel line, so having no border takes NoPen.
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(m_fill ? QBrush(*m_fill) : QBrush(Qt::NoBrush));
    switch (m_kind) {
    case Kind::Rectangle: painter.drawRect(box); break;
    case Kind::RoundedRectangle: {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = std::min(width(), height()) / 8.0;
        painter.drawRoundedRect(box, radius, radius);
        break;
    }
    case Kind::Circle:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
        break;
    }
}

} // namespace tombola
