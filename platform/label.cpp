/*
 * Draws a line or box of text and keeps an auto-sized label as large as its content. Changes to
 * text, font or border refit the box through fitToText() before asking for a repaint; colours and
 * alignment only repaint. Measuring and painting both take their font from unitFont(), so the box
 * matches what is drawn.
 */
#include "platform/label.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tombola {

namespace {

Qt::Alignment qtAlignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Right: return Qt::AlignRight;
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

Label::Label(QWidget *parent) : ClickableControl(parent) {}

void Label::setText(const QString &text)
{
    // Setting the same text again costs no refit or repaint and is not announced twice.
    if (text == m_text)
        return;
    m_text = text;
    fitToText();
    update();
    // A screen reader keeps what it read: it hears of the new text.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void Label::setForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void Label::setBackColor(std::optional<QColor> color)
{
    m_backColor = color;
    update();
}

void Label::setFontSpec(const FontSpec &wanted)
{
    m_font = wanted;
    fitToText();
    update();
}

void Label::setFontName(const QString &face)
{
    FontSpec wanted = m_font;
    wanted.face = face;
    setFontSpec(wanted);
}

void Label::setFontSize(float points)
{
    FontSpec wanted = m_font;
    wanted.size = points;
    setFontSpec(wanted);
}

void Label::setFontBold(bool bold)
{
    FontSpec wanted = m_font;
    wanted.bold = bold;
    setFontSpec(wanted);
}

void Label::setFontItalic(bool italic)
{
    FontSpec wanted = m_font;
    wanted.italic = italic;
    setFontSpec(wanted);
}

void Label::setAlignment(TextAlign align)
{
    m_align = align;
    update();
}

void Label::setBorder(bool border)
{
    m_border = border;
    fitToText();
    update();
}

void Label::setAutoSize(bool autoSize)
{
    // Switching it off leaves the box at its last fitted size.
    m_autoSize = autoSize;
    fitToText();
}

void Label::fitToText()
{
    if (!m_autoSize)
        return;
    const QFontMetricsF metrics(unitFont(m_font, *this), this);
    // One unit of border on each side: text 40.2 wide takes 41 units, or 43 with a border.
    const int frame = m_border ? 2 : 0;
    // resize() keeps the top-left corner, so the label grows to the right.
    resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + frame,
           static_cast<int>(std::ceil(metrics.height())) + frame);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backColor)
        painter.fillRect(rect(), *m_backColor);
    QRect textBox = rect();
    if (m_border) {
        // One window unit wide, not a cosmetic line: printed, a cosmetic
        // line is the thinnest the printer can draw.
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen, the line stays wholly inside the widget: in a box 100 wide its
        // centre runs from 0.5 to 99.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        textBox.adjust(1, 1, -1, -1);
    }
    if (m_text.isEmpty())
        return;
    painter.setFont(unitFont(m_font, *this));
    painter.setPen(m_foreColor);
    // An auto-sized box is as wide as its text, so wrapping there could only break the line.
    const int flags = m_autoSize ? Qt::TextSingleLine : Qt::TextWordWrap;
    painter.drawText(textBox, int(qtAlignment(m_align) | Qt::AlignTop) | flags, m_text);
}

} // namespace tombola
