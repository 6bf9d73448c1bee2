// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/boardlayout.h"
#include "board/boardpicture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace tombola::board {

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
    enum class CellState : std::uint8_t { Off, On, Last };
    static CellState stateOf(const BoardPicture &picture, int number);

    // The texts beside the numbers, each in its own box.
    enum Item : std::uint8_t { LastNumber, Meaning, Previous, DrawnCount, PlayingFor, Winners, RegisterInfo };
    static constexpr int kItems = 7;
    struct Text
    {
        QString words;
        QFont font;
        QColor colour;
        QRectF box;
        bool operator==(const Text &) const = default;
    };
    Text textOf(Item item) const;

    // Text drawn as outlines costs a great deal at television sizes (Qt
    // caches only glyphs up to 64 pixels): the board is kept drawn in a
    // frame of the widget's size; a new picture redraws what changed in it,
    // and a paint copies the frame.
    struct Sprite
    {
        QImage image;
        QPoint at;
    };
    QImage newImage(QSize size) const;
    void forgetPictures();
    Sprite drawCell(int number, CellState state) const;
    void updateFrame();
    QRegion changedRegion() const;
    void fitFonts();

    BoardPicture m_picture;
    BoardLayout m_layout;
    QImage::Format m_format = QImage::Format_RGB32;
    qreal m_pixelRatio = 1;
    QImage m_frame;
    // What the frame shows.
    BoardPicture m_shown;
    std::array<Text, kItems> m_shownTexts;
    // Each number's cell, off, lit and last, drawn when first needed.
    std::array<std::array<Sprite, 91>, 3> m_cells;
    QFont m_waitingFont, m_meaningFont, m_winnersFont, m_registerFont;
    // The fonts fit the picture at the board's size; only ever false while
    // there is no frame, which is then drawn afresh.
    bool m_fontsFitted = false;
};

} // namespace tombola::board
