// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/clickable.h"
#include "platform/platform.h"

namespace tombola {

// An image control: shows a shared picture at its natural size, never
// stretched; without a picture it keeps its box and shows nothing. Its
// position is held in single precision, in window units. One click a click:
// the second click of a double-click does not count.
class ImageBox : public ClickableControl
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);

    PicturePtr picture() const { return m_picture; }
    void setPicture(PicturePtr picture);
    float left() const { return m_left; }
    float top() const { return m_top; }
    void setLeft(float left);
    void setTop(float top);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PicturePtr m_picture;
    float m_left = 0;
    float m_top = 0;
};

} // namespace tombola
