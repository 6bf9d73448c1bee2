#pragma once

#include "board/boardlayout.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

namespace tombola::board {

// What the board shows; the window fills it from the game.
struct BoardPicture
{
    std::array<bool, 91> drawn{}; // drawn[n] for number n
    int last = 0; // 0 before the first draw
    QString lastMeaning;
    std::vector<int> previous; // up to five, the latest first
    QString drawnCount; // "Estratti: 23 su 90"
    QString playingFor; // "Si gioca per: la cinquina"
    QString winners; // the pending winners, empty when none
    std::array<bool, 7> winningBlocks{}; // blocks among the pending winners
    QString registerInfo; // which cards are in play
    QString typed; // digits typed so far, shown as "Segna: 4"
};

// The board itself: every number of the game painted in vectors and fonts
// scaled to the widget, so it reads across a room at any size. A click on a
// number reports it.
class BoardView : public QWidget
{
    Q_OBJECT
public:
    explicit BoardView(QWidget *parent = nullptr);

    void setPicture(BoardPicture picture);
    const BoardPicture &picture() const { return m_picture; }
    const BoardLayout &layout() const { return m_layout; }

signals:
    void numberClicked(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintGrid(QPainter &painter) const;
    void paintPanel(QPainter &painter) const;

    BoardPicture m_picture;
    BoardLayout m_layout;
};

} // namespace tombola::board
