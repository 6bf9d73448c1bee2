// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/announcement.h"

#include "board/boardlayout.h"
#include "board/boardview.h"
#include "board/fitting.h"
#include "board/texts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace tombola::board {

namespace {

const QColor kCloth(0x0b, 0x3d, 0x2e);
const QColor kBackground(0x5a, 0x10, 0x10);
const QColor kFrame(0xd4, 0xaf, 0x37);
const QColor kHeadline(0xff, 0xd5, 0x4a);
const QColor kWinnersColour(0xf5, 0xf0, 0xe1);

// The winners named at most: past them even the largest board shows only
// a count (the first draws of a run of thousands of cards).
constexpr int kMaxNamed = 40;
const QString kSeparator = QStringLiteral(" · ");

QFont announcementFont(qreal pixels)
{
    QFont font(QString::fromLatin1(kBoardFontFamily));
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setBold(true);
    return font;
}

// The largest bold board font, from pixels down to least, in which the text
// fits the box; empty when even the least does not.
std::optional<QFont> largestFitting(const QString &text, const QRectF &box, qreal pixels, qreal least,
                                    int flags)
{
    return largestFittingFont(announcementFont(pixels), text, box, flags, pixels, least);
}

QString winnersNamed(const Announcement &announcement, int named)
{
    QStringList parts = announcement.winners.mid(0, named);
    const int rest = static_cast<int>(announcement.winners.size()) - named;
    if (rest > 0)
        parts.append(moreWinnersLabel(rest, announcement.onlyCards));
    return parts.join(kSeparator);
}

} // namespace

AnnouncementLayout announcementLayout(QSizeF size, const Announcement &announcement)
{
    AnnouncementLayout layout;
    const qreal w = std::max<qreal>(size.width(), 1);
    const qreal h = std::max<qreal>(size.height(), 1);
    const qreal pad = std::min(w, h) * 0.04;
    const qreal inner = w - 2 * pad;

    // With the money, the amount takes a strip under a lower headline.
    const bool amount = !announcement.amount.isEmpty();
    layout.headline = QRectF(pad, pad, inner, h * (amount ? 0.15 : 0.2));
    constexpr int kOneLine = Qt::AlignCenter | Qt::TextSingleLine;
    layout.headlineFont
        = largestFitting(announcement.headline, layout.headline, layout.headline.height() * 0.8, 1, kOneLine)
              .value_or(announcementFont(1));
    qreal top = layout.headline.bottom();
    if (amount) {
        layout.amount = QRectF(pad, top, inner, h * 0.07);
        layout.amountFont
            = largestFitting(announcement.amount, layout.amount, layout.amount.height() * 0.8, 1, kOneLine)
                  .value_or(announcementFont(1));
        top = layout.amount.bottom();
    }

    // The two answers, one above the other, at the bottom.
    const qreal buttonHeight = h * 0.08;
    layout.setAside = QRectF(pad, h - pad - buttonHeight, inner, buttonHeight);
    layout.confirm = layout.setAside.translated(0, -buttonHeight - pad / 2);
    const QString longer = text(Text::SetAsideButton).size() > text(Text::ConfirmButton).size()
        ? text(Text::SetAsideButton)
        : text(Text::ConfirmButton);
    // Room inside the button for its frame.
    const QRectF label = layout.setAside.adjusted(buttonHeight * 0.3, 0, -buttonHeight * 0.3, 0);
    layout.buttonFont
        = largestFitting(longer, label, buttonHeight * 0.5, 1, kOneLine).value_or(announcementFont(1));

    layout.winners = QRectF(pad, top + pad, inner, layout.confirm.top() - pad - (top + pad));
    // As large as a row of the board's texts, and named while the text stays
    // readable across the room; beyond, the rest counted.
    const qreal largest = std::min(layout.winners.height() * 0.2, w / 11);
    const qreal readable = std::min(largest, std::max<qreal>(12, h / 34));
    const int total = static_cast<int>(announcement.winners.size());
    // The most winners that fit at the readable size, by halves: a text of
    // fewer names never needs more room.
    auto fitsReadable = [&](int named) {
        return textFits(winnersNamed(announcement, named), layout.winners, announcementFont(readable),
                        kWinnersTextFlags);
    };
    int named = std::min(total, kMaxNamed);
    if (!fitsReadable(named)) {
        int low = 0; // fits, or none
        int high = named; // does not fit
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (fitsReadable(middle) ? low : high) = middle;
        }
        named = low;
    }
    if (named >= 1) {
        layout.named = named;
        layout.winnersText = winnersNamed(announcement, named);
        layout.winnersFont
            = largestFitting(layout.winnersText, layout.winners, largest, readable, kWinnersTextFlags)
                  .value_or(announcementFont(readable));
        return layout;
    }
    // Not even one winner at a readable size: as large as fits.
    layout.named = std::min(total, 1);
    layout.winnersText = winnersNamed(announcement, layout.named);
    layout.winnersFont = largestFitting(layout.winnersText, layout.winners, readable, 1, kWinnersTextFlags)
                             .value_or(announcementFont(1));
    return layout;
}

AnnouncementPanel::AnnouncementPanel(BoardView *board) : QWidget(board), m_board(board)
{
    setObjectName(QStringLiteral("annuncio"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto makeButton = [this](const char *name, Text label) {
        auto *button = new QPushButton(text(label), this);
        button->setObjectName(QLatin1String(name));
        // The keys stay the board's.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_confirm = makeButton("cmdConfermaAnnuncio", Text::ConfirmButton);
    m_setAside = makeButton("cmdNessunoReclama", Text::SetAsideButton);
    connect(m_confirm, &QPushButton::clicked, this, &AnnouncementPanel::confirmClicked);
    connect(m_setAside, &QPushButton::clicked, this, &AnnouncementPanel::setAsideClicked);
    board->installEventFilter(this);
    hide();
    follow();
}

void AnnouncementPanel::setAnnouncement(std::optional<Announcement> announcement)
{
    if (announcement == m_announcement)
        return;
    m_announcement = std::move(announcement);
    if (!m_announcement) {
        hide();
        return;
    }
    setAccessibleName(m_announcement->headline);
    setAccessibleDescription(m_announcement->amount.isEmpty()
                                 ? m_announcement->winners.join(QStringLiteral(", "))
                                 : m_announcement->amount + QStringLiteral(". ")
                                     + m_announcement->winners.join(QStringLiteral(", ")));
    relayout();
    show();
    raise();
    update();
}

bool AnnouncementPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_board && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

// Over the board's side, where the last number and the state of the game
// stand: the numbers stay in sight.
void AnnouncementPanel::follow()
{
    const BoardLayout board = boardLayout(m_board->size());
    setGeometry(board.lastNumber.united(board.registerInfo).toAlignedRect());
}

void AnnouncementPanel::resizeEvent(QResizeEvent *)
{
    relayout();
}

void AnnouncementPanel::relayout()
{
    if (!m_announcement)
        return;
    m_layout = announcementLayout(size(), *m_announcement);
    m_picture = QImage();
    m_confirm->setFont(m_layout.buttonFont);
    m_setAside->setFont(m_layout.buttonFont);
    setCursor(m_layout.named < m_announcement->winners.size() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_confirm->setGeometry(m_layout.confirm.toAlignedRect());
    m_setAside->setGeometry(m_layout.setAside.toAlignedRect());
}

void AnnouncementPanel::mousePressEvent(QMouseEvent *event)
{
    if (m_announcement && event->button() == Qt::LeftButton && m_layout.winners.contains(event->position())
        && m_layout.named < m_announcement->winners.size())
        emit fullListRequested();
}

void AnnouncementPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Made like the window's backing store, so that painting it is a copy.
    QImage::Format format = QImage::Format_RGB32;
    if (const QPaintDevice *device = painter.paintEngine()->paintDevice();
        device && device->devType() == QInternal::Image)
        format = static_cast<const QImage *>(device)->format();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_picture.size() != pixels || m_picture.format() != format || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(pixels, format);
        m_picture.setDevicePixelRatio(ratio);
        QPainter picture(&m_picture);
        paintPicture(picture);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : event->region())
        painter.drawImage(rect, m_picture,
                          QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
}

void AnnouncementPanel::paintPicture(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kCloth);
    const qreal frame = std::max<qreal>(2, std::min(width(), height()) * 0.01);
    painter.setPen(QPen(kFrame, frame));
    painter.setBrush(kBackground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2), frame * 3,
                            frame * 3);
    if (!m_announcement)
        return;
    painter.setPen(kHeadline);
    painter.setFont(m_layout.headlineFont);
    painter.drawText(m_layout.headline, Qt::AlignCenter | Qt::TextSingleLine, m_announcement->headline);
    if (!m_announcement->amount.isEmpty()) {
        painter.setFont(m_layout.amountFont);
        painter.drawText(m_layout.amount, Qt::AlignCenter | Qt::TextSingleLine, m_announcement->amount);
    }
    painter.setPen(kWinnersColour);
    painter.setFont(m_layout.winnersFont);
    painter.drawText(m_layout.winners, kWinnersTextFlags, m_layout.winnersText);
}

} // namespace tombola::board
