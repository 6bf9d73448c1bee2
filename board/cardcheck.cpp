/*
 * Paints one card as a grid with its drawn numbers marked, and shows it in a window between a
 * title and a summary of its rows and prizes. Each check passes from the window to the picture,
 * which keeps it and paints from it later. A new check replaces the one before, so one window can
 * serve card after card.
 */
#include "board/cardcheck.h"

#include "board/texts.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tombola::board {

CardPicture::CardPicture(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(450, 150);
}

void CardPicture::setCheck(const game::CardCheck &check)
{
    m_check = check;
    // What it draws, for a screen reader.
    setAccessibleName(cardReadText(check));
    update();
}

void CardPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xfb, 0xf7, 0xea));
    // Until a first check arrives there is only the background.
    if (!m_check)
        return;
    // The smaller quotient keeps the cells square and the whole card inside: at 900 x 150 a cell
    // is 50 pixels, and the 450 left over put the card 225 from the left edge.
    const qreal cell = std::min(width() / qreal(game::kCardColumns), height() / qreal(game::kCardRows));
    const QPointF origin((width() - cell * game::kCardColumns) / 2, (height() - cell * game::kCardRows) / 2);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(8, qRound(cell * 0.45)));
    font.setBold(true);
    painter.setFont(font);
    for (int row = 0; row < game::kCardRows; ++row) {
        for (int column = 0; column < game::kCardColumns; ++column) {
            const QRectF box(origin.x() + column * cell, origin.y() + row * cell, cell, cell);
            painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
            // Without this the red brush of an earlier token would fill the box.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            const int number = m_check->card.cells[row][column];
            // A zero is a blank: it keeps its frame but gets no number.
            if (number == 0)
                continue;
            const bool drawn = m_check->drawn[row][column];
            if (drawn) {
                // A token on the number, as players cover theirs with beans.
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
                painter.drawEllipse(box.adjusted(cell * 0.1, cell * 0.1, -cell * 0.1, -cell * 0.1));
            }
            // The token left the painter with no pen, so the number needs one of its own.
            painter.setPen(drawn ? Qt::white : Qt::black);
            painter.drawText(box, Qt::AlignCenter, QString::number(number));
        }
    }
}

CardCheckWindow::CardCheckWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("controllaCartella"));
    setWindowTitle(text(Text::CheckButton));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblCartella"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    m_card = new CardPicture(this);
    m_rows = new QLabel(this);
    m_rows->setObjectName(QStringLiteral("lblRighe"));
    QFont rows = m_rows->font();
    rows.setPointSizeF(rows.pointSizeF() * 1.3);
    m_rows->setFont(rows);
    layout->addWidget(m_title);
    // The stretch gives the card the spare height.
    layout->addWidget(m_card, 1);
    layout->addWidget(m_rows);
}

void CardCheckWindow::showCheck(const game::CardCheck &check, const std::vector<game::AwardedPrize> &awarded)
{
    m_title->setText(cardCheckTitle(check.card.serial, check.drawnOnCard));
    m_card->setCheck(check);
    QStringList lines;
    for (int row = 0; row < game::kCardRows; ++row)
        lines.append(rowSummary(check, row));
    const QString won = awardsSummary(awarded, check.card.serial);
    if (!won.isEmpty())
        lines.append(won);
    m_rows->setText(lines.join(QLatin1Char('\n')));
    // The window may already be open behind another, where showing it again would not bring it
    // forward.
    show();
    raise();
}

} // namespace tombola::board
