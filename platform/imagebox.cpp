// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/imagebox.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tombola {

ImageBox::ImageBox(QWidget *parent) : ClickableControl(parent) {}

void ImageBox::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    if (m_picture)
        resize(m_picture->size());
    update();
}

void ImageBox::setLeft(float left)
{
    m_left = left;
    move(static_cast<int>(std::lround(left)), y());
}

void ImageBox::setTop(float top)
{
    m_top = top;
    move(x(), static_cast<int>(std::lround(top)));
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter painter(this);
    // Drawing the shared image itself (not a copy) lets a PDF store it once
    // however many controls and pages show it.
    painter.drawImage(QPoint(0, 0), m_picture->image());
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The release that follows must not count as another click.
    forgetPress();
    event->accept();
}

} // namespace tombola
