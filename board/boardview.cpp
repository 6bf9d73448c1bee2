// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/boardview.h"

#include "board/boardaccessible.h"
#include "board/fitting.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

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
const QColor kPrevious(0x90, 0xcb, 0xb5);
const QColor kSmallText(0xa6, 0xc4, 0xb9);
const QColor kWinners(0xff, 0xd5, 0x4a);

QFont boardFont(qreal pixels, bool bold = true)
{
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// The largest font no larger than pixels, down to 7, whose wrapped text fits
// the box; 6 pixels when none does.
QFont fittingFont(const QString &text, const QRectF &box, qreal pixels, bool bold)
{
    const QFont font = boardFont(pixels, bold);
    return largestFittingFont(font, text, box, Qt::TextWordWrap | Qt::AlignCenter, pixels, 7)
        .value_or(boardFont(std::min(font.pixelSize(), 6), bold));
}

qreal cornerRadius(const BoardLayout &layout)
{
    return layout.cells[1].width() * 0.12;
}

} // namespace

BoardView::BoardView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabellone"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 200);
    setFocusPolicy(Qt::StrongFocus);
    m_layout = boardLayout(size());
    describeBoardToAssistiveTechnologies();
}

void BoardView::setPicture(BoardPicture picture)
{
    std::swap(m_picture, picture);
    // Before the first paint, and after a new size, the frame is drawn
    // afresh: its fonts are fitted then, once, for the picture and the size
    // it is drawn at. A window being made gets several pictures and sizes
    // before it is first shown, and each fitting loads fonts at new sizes.
    if (m_frame.isNull())
        m_fontsFitted = false;
    else
        fitFonts();
    update(changedRegion());
    tellBoardChanged(*this, picture);
}

void BoardView::resizeEvent(QResizeEvent *)
{
    m_layout = boardLayout(size());
    forgetPictures();
    m_fontsFitted = false;
}

void BoardView::forgetPictures()
{
    m_frame = QImage();
    m_cells = {};
}

void BoardView::fitFonts()
{
    m_waitingFont = fittingFont(m_picture.waiting, m_layout.lastNumber, m_layout.textFontPx * 1.5, false);
    m_meaningFont = fittingFont(m_picture.lastMeaning, m_layout.meaning, m_layout.textFontPx * 1.3, false);
    const QString &winners = m_picture.winners.isEmpty() ? m_picture.typed : m_picture.winners;
    m_winnersFont = fittingFont(winners, m_layout.winners, m_layout.textFontPx, true);
    m_registerFont = fittingFont(m_picture.registerInfo, m_layout.registerInfo, m_layout.smallFontPx, false);
    m_fontsFitted = true;
}

void BoardView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const int number = numberAt(m_layout, event->position()))
        emit numberClicked(number);
}

// Every picture is opaque and made in the format and at the pixel ratio of
// what the board is painted on, so that painting it is a plain copy.
QImage BoardView::newImage(QSize size) const
{
    QImage image(size.expandedTo({1, 1}) * m_pixelRatio, m_format);
    image.setDevicePixelRatio(m_pixelRatio);
    image.fill(kCloth);
    return image;
}

BoardView::Sprite BoardView::drawCell(int number, CellState state) const
{
    const QRectF cell = m_layout.cells[number];
    const QRect area = cell.toAlignedRect();
    // With the cloth around the rounded corners.
    QImage image = newImage(area.size());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(state == CellState::Last ? kCellLast : state == CellState::On ? kCellOn : kCellOff);
    const qreal radius = cornerRadius(m_layout);
    painter.drawRoundedRect(cell, radius, radius);
    painter.setFont(boardFont(m_layout.cellFontPx));
    painter.setPen(state == CellState::Last ? kNumberLast : state == CellState::On ? kNumberOn : kNumberOff);
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
    return {image, area.topLeft()};
}

BoardView::CellState BoardView::stateOf(const BoardPicture &picture, int number)
{
    if (number == picture.last)
        return CellState::Last;
    return picture.drawn[static_cast<std::size_t>(number)] ? CellState::On : CellState::Off;
}

BoardView::Text BoardView::textOf(Item item) const
{
    switch (item) {
    case LastNumber:
        if (m_picture.last == 0)
            return {m_picture.waiting, m_waitingFont, kText, m_layout.lastNumber};
        return {QString::number(m_picture.last), boardFont(m_layout.lastFontPx), kCellOn,
                m_layout.lastNumber};
    case Meaning: return {m_picture.lastMeaning, m_meaningFont, kText, m_layout.meaning};
    case Previous: {
        QStringList previous;
        for (const int number : m_picture.previous)
            previous.append(QString::number(number));
        return {previous.join(QStringLiteral("  ")), boardFont(m_layout.previousFontPx), kPrevious,
                m_layout.previous};
    }
    case DrawnCount:
        return {m_picture.drawnCount, boardFont(m_layout.textFontPx), kText, m_layout.drawnCount};
    case PlayingFor:
        return {m_picture.playingFor, boardFont(m_layout.textFontPx), kText, m_layout.playingFor};
    case Winners:
        return {m_picture.winners.isEmpty() ? m_picture.typed : m_picture.winners, m_winnersFont, kWinners,
                m_layout.winners};
    case RegisterInfo: break;
    }
    return {m_picture.registerInfo, m_registerFont, kSmallText, m_layout.registerInfo};
}

// What a paint of the new picture has to bring up to date: the cells that
// changed state, the texts that changed, and the rings of the blocks.
QRegion BoardView::changedRegion() const
{
    if (m_frame.isNull())
        return rect();
    QRegion changed;
    for (int number = 1; number <= 90; ++number) {
        if (stateOf(m_picture, number) != stateOf(m_shown, number))
            changed += m_layout.cells[number].toAlignedRect();
    }
    for (int item = 0; item < kItems; ++item) {
        if (textOf(static_cast<Item>(item)) != m_shownTexts[static_cast<std::size_t>(item)])
            changed += textOf(static_cast<Item>(item)).box.toAlignedRect();
    }
    const qreal ring = m_layout.cells[1].width() * 0.1;
    for (int block = 1; block < 7; ++block) {
        const auto b = static_cast<std::size_t>(block);
        if (m_picture.winningBlocks[b] != m_shown.winningBlocks[b])
            changed += m_layout.blocks[block].adjusted(-ring, -ring, ring, ring).toAlignedRect();
    }
    return changed;
}

void BoardView::updateFrame()
{
    const bool fresh = m_frame.isNull();
    if (!m_fontsFitted)
        fitFonts();
    if (fresh) {
        m_frame = newImage(size());
        QPainter painter(&m_frame);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pitch = m_layout.cells[2].left() - m_layout.cells[1].left();
        painter.setPen(QPen(kBlockFrame, std::max<qreal>(1, pitch * 0.03)));
        for (int block = 1; block < 7; ++block)
            painter.drawRoundedRect(m_layout.blocks[block], cornerRadius(m_layout), cornerRadius(m_layout));
    }
    QPainter painter(&m_frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int number = 1; number <= 90; ++number) {
        const CellState state = stateOf(m_picture, number);
        if (!fresh && state == stateOf(m_shown, number))
            continue;
        Sprite &cell = m_cells[static_cast<std::size_t>(state)][static_cast<std::size_t>(number)];
        if (cell.image.isNull())
            cell = drawCell(number, state);
        painter.drawImage(cell.at, cell.image);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (int item = 0; item < kItems; ++item) {
        const Text text = textOf(static_cast<Item>(item));
        Text &shown = m_shownTexts[static_cast<std::size_t>(item)];
        if (!fresh && text == shown)
            continue;
        // Each text stays inside its box, so that clearing the box clears it.
        // Cleared and clipped on whole pixels: a box's fractional edge would
        // blend the new text with whatever the pixel held, which a frame
        // drawn afresh does not have.
        const QRect pixels = text.box.toAlignedRect();
        painter.setClipRect(pixels);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(pixels, kCloth);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setFont(text.font);
        painter.setPen(text.colour);
        painter.drawText(text.box, Qt::AlignCenter | Qt::TextWordWrap, text.words);
        shown = text;
    }
    m_shown = m_picture;
}

void BoardView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Widgets paint into their window's backing store, an image on most
    // platforms: the frame is made like it, so that painting it is a copy.
    QImage::Format format = QImage::Format_RGB32;
    if (const QPaintDevice *device = painter.paintEngine()->paintDevice();
        device && device->devType() == QInternal::Image)
        format = static_cast<const QImage *>(device)->format();
    if (format != m_format || devicePixelRatioF() != m_pixelRatio) {
        m_format = format;
        m_pixelRatio = devicePixelRatioF();
        forgetPictures();
    }
    updateFrame();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : event->region())
        painter.drawImage(rect, m_frame,
                          QRectF(QPointF(rect.topLeft()) * m_pixelRatio, QSizeF(rect.size()) * m_pixelRatio));

    // The blocks that won, ringed in red over the frame.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pitch = m_layout.cells[2].left() - m_layout.cells[1].left();
    painter.setPen(QPen(kCellLast, std::max<qreal>(2, pitch * 0.08)));
    painter.setBrush(Qt::NoBrush);
    for (int block = 1; block < 7; ++block) {
        if (m_picture.winningBlocks[static_cast<std::size_t>(block)])
            painter.drawRoundedRect(m_layout.blocks[block], cornerRadius(m_layout), cornerRadius(m_layout));
    }
}

} // namespace tombola::board
