#pragma once

#include "game/game.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace tombola::board {

// A card drawn as printed, 3 x 9, its drawn numbers marked.
class CardPicture : public QWidget
{
    Q_OBJECT
public:
    explicit CardPicture(QWidget *parent = nullptr);
    void setCheck(const game::CardCheck &check);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<game::CardCheck> m_check;
};

// The answer to "Controlla cartella": the card, its rows and its prizes. A
// window beside the board, so the game goes on while a player reads it.
class CardCheckWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CardCheckWindow(QWidget *parent = nullptr);
    void showCheck(const game::CardCheck &check, const std::vector<game::AwardedPrize> &awarded);

private:
    QLabel *m_title = nullptr;
    CardPicture *m_card = nullptr;
    QLabel *m_rows = nullptr;
};

} // namespace tombola::board
