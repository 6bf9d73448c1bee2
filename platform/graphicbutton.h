#pragma once

#include "platform/platform.h"

#include <QColor>
#include <QPushButton>

namespace tombola {

// A push button of the graphical kind: background colour, optional picture
// and caption. With the focus, Enter presses it as Space does. Its colours
// are its own: the caption, black unless set, and the raised edges of the
// light palette, whatever the desktop's palette.
class GraphicButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GraphicButton(QWidget *parent = nullptr);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color);
    PicturePtr picture() const { return m_picture; }
    void setPicture(PicturePtr picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backColor = QColor(224, 224, 224);
    QColor m_foreColor = QColor(0, 0, 0);
    PicturePtr m_picture;
};

} // namespace tombola
