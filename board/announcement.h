// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/presenter.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;
class QPushButton;

namespace tombola::board {

class BoardView;

// Where the announcement's parts stand in its area, and their fonts: the
// headline very large, the winners as large as they fit, named as far as
// they stay readable and the rest counted, the two buttons at the bottom.
struct AnnouncementLayout
{
    QRectF headline;
    QFont headlineFont;
    // The prize's amount, with the prize money; empty otherwise.
    QRectF amount;
    QFont amountFont;
    QRectF winners;
    QFont winnersFont;
    QString winnersText; // the winners named, and the rest counted
    int named = 0;
    QRectF confirm;
    QRectF setAside;
    QFont buttonFont;
};

// The flags the winners' text is drawn and measured with.
inline constexpr int kWinnersTextFlags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

AnnouncementLayout announcementLayout(QSizeF size, const Announcement &announcement);

// The prize a draw has just won, shown over the board's side for the whole
// room, with the host's two answers: "Conferma premio" and "Nessuno la
// reclama". It follows the board's size, and hides while no prize waits.
class AnnouncementPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AnnouncementPanel(BoardView *board);

    void setAnnouncement(std::optional<Announcement> announcement);
    const std::optional<Announcement> &announcement() const { return m_announcement; }
    const AnnouncementLayout &layout() const { return m_layout; }

signals:
    void confirmClicked();
    void setAsideClicked();
    // A click on the winners when not all are named: the host asks for
    // the whole list.
    void fullListRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void relayout();
    void paintPicture(QPainter &painter) const;

    BoardView *m_board;
    std::optional<Announcement> m_announcement;
    AnnouncementLayout m_layout;
    // The panel as last painted: its texts are too large for Qt's glyph
    // cache, so each paint would draw them again as outlines. Made anew
    // when the announcement or the size changes; painting copies it.
    QImage m_picture;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_setAside = nullptr;
};

} // namespace tombola::board
