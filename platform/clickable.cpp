/*
 * Turns raw mouse events into clicked() and mouseMoved(): a press arms m_pressed, and the release
 * decides whether it was a click.
 */
#include "platform/clickable.h"

#include "platform/accessible.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace tombola {

ClickableControl::ClickableControl(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt delivers moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    describeControlsToAssistiveTechnologies();
}

bool ClickableControl::hasClickHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickableControl::clicked));
}

void ClickableControl::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left is held disarms the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before emitting, so a handler already finds no press pending.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void ClickableControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}

} // namespace tombola
