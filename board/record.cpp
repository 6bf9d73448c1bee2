// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/record.h"

#include "board/boardlayout.h"
#include "board/fitting.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace tombola::board {

namespace {

// Paints the entries as one joined text on a strip it fills itself, in the largest bold font that
// fits. setEntries stores the list, hides the strip when it is empty and asks for a repaint;
// paintEvent then works out the font afresh from the present size. The event filter follows the
// window, because the strip's preferred height is a share of the window's.
const QColor kCloth(0x0b, 0x3d, 0x2e);
const QColor kRecordText(0xf5, 0xf0, 0xe1);
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

RecordStrip::RecordStrip(QWidget *window) : QWidget(window), m_window(window)
{
    setObjectName(QStringLiteral("registroPremi"));
    // Qt then leaves the background uncleared, so paintEvent has to fill the whole rectangle
    // before it writes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    window->installEventFilter(this);
    hide();
}

void RecordStrip::setEntries(QStringList entries)
{
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    setVisible(!m_entries.isEmpty());
    setAccessibleDescription(text());
    update();
}

QString RecordStrip::text() const
{
    return m_entries.join(QStringLiteral("   ·   "));
}

QSize RecordStrip::sizeHint() const
{
    // Two lines of a twentieth of the window's height each, or so.
    return {100, std::max(28, m_window->height() / 11)};
}

QFont RecordStrip::fittedFont() const
{
    // The same box as in paintEvent: if the two differed, the size found here might not fit there.
    // At a height of 40 each side gives up 8 pixels.
    const QRectF box = QRectF(rect()).adjusted(height() * 0.2, 2, -height() * 0.2, -2);
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setBold(true);
    if (std::optional<QFont> fitting
        = largestFittingFont(font, text(), box, kFlags, std::max(8, static_cast<int>(height() * 0.36)), 7))
        return *fitting;
    font.setPixelSize(6);
    return font;
}

bool RecordStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void RecordStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kCloth);
    painter.setPen(kRecordText);
    painter.setFont(fittedFont());
    painter.drawText(QRectF(rect()).adjusted(height() * 0.2, 2, -height() * 0.2, -2), kFlags, text());
}

} // namespace tombola::board
