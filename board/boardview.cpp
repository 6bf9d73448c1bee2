#include "board/boardview.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tombola::board {

namespace {

// A green cloth, numbers not yet drawn faint on it, drawn numbers lit in
// warm yellow, the last one in red: plain to see from the far end of a room.
const QColor kCloth(0x0b, 0x3d, 0x2e);
const QColor kBlockFrame(0xd4, 0xaf, 0x37);
const QColor kCellOff(0x14, 0x52, 0x3f);
const QColor kNumberOff(0x6f, 0x9c, 0x8b);
const QColor kCellOn(0xff, 0xd5, 0x4a);
const QColor kNumberOn(0x5a, 0x10, 0x10);
const QColor kCellLast(0xd3, 0x2f, 0x2f);
const QColor kNumberLast(0xff, 0xff, 0xff);
const QColor kText(0xf5, 0xf0, 0xe1);
const QColor kWinners(0xff, 0xd5, 0x4a);

QFont boardFont(qreal pixels, bool bold = true)
{
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// The largest font no larger than pixels whose wrapped text fits the box.
QFont fittingFont(const QString &text, const QRectF &box, qreal pixels, bool bold)
{
    QFont font = boardFont(pixels, bold);
    while (font.pixelSize() > 6) {
        const QRectF needed = QFontMetricsF(font).boundingRect(box, Qt::TextWordWrap | Qt::AlignCenter, text);
        if (needed.height() <= box.height() && needed.width() <= box.width())
            break;
        font.setPixelSize(std::max(6, font.pixelSize() * 9 / 10));
    }
    return font;
}

} // namespace

BoardView::BoardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabellone"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 200);
    setFocusPolicy(Qt::StrongFocus);
    m_layout = boardLayout(size());
}

void BoardView::setPicture(BoardPicture picture)
{
    m_picture = std::move(picture);
    update();
}

void BoardView::resizeEvent(QResizeEvent *)
{
    m_layout = boardLayout(size());
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const int number = numberAt(m_layout, event->position()))
        emit numberClicked(number);
}

void BoardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kCloth);
    paintGrid(painter);
    paintPanel(painter);
}

void BoardView::paintGrid(QPainter &painter) const
{
    const qreal pitch = m_layout.cells[2].left() - m_layout.cells[1].left();
    const qreal radius = pitch * 0.12;
    for (int block = 1; block < 7; ++block) {
        const bool winning = m_picture.winningBlocks[block];
        painter.setPen(
            QPen(winning ? kCellLast : kBlockFrame, std::max<qreal>(1, pitch * (winning ? 0.08 : 0.03))));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(m_layout.blocks[block], radius, radius);
    }
    painter.setFont(boardFont(m_layout.cellFontPx));
    painter.setPen(Qt::NoPen);
    // Cells first, then numbers by colour: fewer changes of the painter's
    // state, which is most of what a frame costs at this size.
    for (int number = 1; number <= 90; ++number) {
        const bool on = m_picture.drawn[number];
        painter.setBrush(number == m_picture.last ? kCellLast : on ? kCellOn : kCellOff);
        painter.drawRoundedRect(m_layout.cells[number], radius, radius);
    }
    for (const int state : {0, 1, 2}) {
        painter.setPen(state == 0 ? kNumberOff : state == 1 ? kNumberOn : kNumberLast);
        for (int number = 1; number <= 90; ++number) {
            const int cellState = number == m_picture.last ? 2 : m_picture.drawn[number] ? 1 : 0;
            if (cellState == state)
                painter.drawText(m_layout.cells[number], Qt::AlignCenter, QString::number(number));
        }
    }
}

void BoardView::paintPanel(QPainter &painter) const
{
    painter.setPen(kText);
    if (m_picture.last > 0) {
        painter.setFont(boardFont(m_layout.lastFontPx));
        painter.setPen(kCellOn);
        painter.drawText(m_layout.lastNumber, Qt::AlignCenter, QString::number(m_picture.last));
        painter.setPen(kText);
        painter.setFont(
            fittingFont(m_picture.lastMeaning, m_layout.meaning, m_layout.textFontPx * 1.3, false));
        painter.drawText(m_layout.meaning, Qt::AlignCenter | Qt::TextWordWrap, m_picture.lastMeaning);
    } else {
        painter.setFont(boardFont(m_layout.textFontPx * 1.5));
        painter.drawText(m_layout.lastNumber, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Tombola!"));
    }

    QStringList previous;
    for (const int number : m_picture.previous)
        previous.append(QString::number(number));
    painter.setFont(boardFont(m_layout.previousFontPx));
    painter.setPen(kNumberOff.lighter(130));
    painter.drawText(m_layout.previous, Qt::AlignCenter, previous.join(QStringLiteral("  ")));

    painter.setPen(kText);
    painter.setFont(boardFont(m_layout.textFontPx));
    painter.drawText(m_layout.drawnCount, Qt::AlignCenter, m_picture.drawnCount);
    painter.drawText(m_layout.playingFor, Qt::AlignCenter, m_picture.playingFor);

    const QString &winners = m_picture.winners.isEmpty() ? m_picture.typed : m_picture.winners;
    if (!winners.isEmpty()) {
        painter.setPen(kWinners);
        painter.setFont(fittingFont(winners, m_layout.winners, m_layout.textFontPx, true));
        painter.drawText(m_layout.winners, Qt::AlignCenter | Qt::TextWordWrap, winners);
    }
    painter.setPen(kNumberOff.lighter(150));
    painter.setFont(fittingFont(m_picture.registerInfo, m_layout.registerInfo, m_layout.smallFontPx, false));
    painter.drawText(m_layout.registerInfo, Qt::AlignCenter | Qt::TextWordWrap, m_picture.registerInfo);
}

} // namespace tombola::board
