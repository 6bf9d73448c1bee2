#pragma once

#include <QWidget>

class QMouseEvent;

namespace tombola {

// A windowless control that reports clicks and the mouse moving over it. A
// click is a left press and a left release inside the control; movements are
// kept, so they do not reach the window behind.
class ClickableControl : public QWidget
{
    Q_OBJECT
public:
    explicit ClickableControl(QWidget *parent = nullptr);

    // Whether anything listens for its clicks: it is then a button or a
    // link to assistive technologies, else a picture or text.
    bool hasClickHandler() const;

signals:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // The press under way makes no click when released.
    void forgetPress() { m_pressed = false; }

private:
    bool m_pressed = false;
};

} // namespace tombola
