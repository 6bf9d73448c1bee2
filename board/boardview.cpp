#include "board/boardview.h"

#include <QFontMetricsF>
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
    fitFonts();
}

void BoardView::setPicture(BoardPicture picture)
{
    m_picture = std::move(picture);
    fitFonts();
    update();
}

void BoardView::resizeEvent(QResizeEvent *)
{
    m_layout = boardLayout(size());
    forgetPictures();
    fitFonts();
}

void BoardView::forgetPictures()
{
    m_frame = QImage();
    m_cells = {};
}

void BoardView::fitFonts()
{
    m_meaningFont = fittingFont(m_picture.lastMeaning, m_layout.meaning, m_layout.textFontPx * 1.3, false);
    const QString &winners = m_picture.winners.isEmpty() ? m_picture.typed : m_picture.winners;
    m_winnersFont = fittingFont(winners, m_layout.winners, m_layout.textFontPx, true);
    m_registerFont = fittingFont(m_picture.registerInfo, m_layout.registerInfo, m_layout.smallFontPx, false);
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

bool BoardView::samePanel(const BoardPicture &a, const BoardPicture &b)
{
    return a.last == b.last && a.lastMeaning == b.lastMeaning && a.previous == b.previous
        && a.drawnCount == b.drawnCount && a.playingFor == b.playingFor && a.winners == b.winners
        && a.registerInfo == b.registerInfo && a.typed == b.typed;
}

// The texts beside the numbers, on a picture of their own: drawn with a
// painter of its own each time, they come out the same however the frame
// was reached.
BoardView::Sprite BoardView::drawPanel() const
{
    const QRect area = m_layout.lastNumber.united(m_layout.registerInfo).toAlignedRect();
    QImage image = newImage(area.size());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area.topLeft());
    auto put = [&](const QString &words, const QRectF &box, const QFont &font, const QColor &colour) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, words);
    };
    if (m_picture.last > 0) {
        put(QString::number(m_picture.last), m_layout.lastNumber, boardFont(m_layout.lastFontPx), kCellOn);
        put(m_picture.lastMeaning, m_layout.meaning, m_meaningFont, kText);
    } else {
        put(QStringLiteral("Tombola!"), m_layout.lastNumber, boardFont(m_layout.textFontPx * 1.5), kText);
    }
    QStringList previous;
    for (const int number : m_picture.previous)
        previous.append(QString::number(number));
    put(previous.join(QStringLiteral("  ")), m_layout.previous, boardFont(m_layout.previousFontPx),
        kPrevious);
    put(m_picture.drawnCount, m_layout.drawnCount, boardFont(m_layout.textFontPx), kText);
    put(m_picture.playingFor, m_layout.playingFor, boardFont(m_layout.textFontPx), kText);
    put(m_picture.winners.isEmpty() ? m_picture.typed : m_picture.winners, m_layout.winners, m_winnersFont,
        kWinners);
    put(m_picture.registerInfo, m_layout.registerInfo, m_registerFont, kSmallText);
    return {image, area.topLeft()};
}

// The frame keeps what the board showed last; a new picture redraws only
// the cells that changed state and, when one of its texts changed, the
// panel beside them.
void BoardView::updateFrame()
{
    const bool fresh = m_frame.isNull();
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
    if (fresh || !samePanel(m_shown, m_picture)) {
        const Sprite panel = drawPanel();
        painter.drawImage(panel.at, panel.image);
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
