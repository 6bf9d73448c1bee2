#include "platform/graphicbutton.h"

#include "platform/palette.h"

#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace tombola {

GraphicButton::GraphicButton(QWidget *parent) : QPushButton(parent)
{
    // Enter presses the focused button, as Space does: outside a dialog a
    // push button takes Enter only as an auto-default one.
    setAutoDefault(true);
}

void GraphicButton::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void GraphicButton::setForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void GraphicButton::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    update();
}

void GraphicButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The face is fixed, so the caption and the edges must be too: a dark
    // desktop palette would put its light caption on the light face.
    QPalette palette = lightPalette();
    palette.setColor(QPalette::Button, m_backColor);
    const bool sunken = isDown() || isChecked();
    qDrawWinButton(&painter, rect(), palette, sunken, nullptr);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), m_backColor);

    // A pressed button shows its face one pixel down and to the right.
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    QRect face = rect().adjusted(3, 3, -3, -3).translated(shift);
    const QString caption = text();
    const QFontMetrics metrics(font());
    if (m_picture) {
        QRect pictureBox = face;
        if (!caption.isEmpty())
            pictureBox.setBottom(face.bottom() - metrics.height());
        QRect target(QPoint(0, 0), m_picture->size());
        target.moveCenter(pictureBox.center());
        painter.drawImage(target.topLeft(), m_picture->image());
    }
    if (!caption.isEmpty()) {
        painter.setPen(isEnabled() ? m_foreColor : palette.color(QPalette::Disabled, QPalette::ButtonText));
        const int vertical = m_picture ? Qt::AlignBottom : Qt::AlignVCenter;
        painter.drawText(face, Qt::AlignHCenter | vertical | Qt::TextShowMnemonic | Qt::TextWordWrap,
                         caption);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.palette = palette;
        option.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace tombola
