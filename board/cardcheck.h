#pragma once

#include "game/game.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QLabel;

namespace tombola::board {

// What a card's row holds now: "Riga 1: 3 estratti su 5 — terno".
QString rowSummary(const game::CardCheck &check, int row);
// The prizes the card has won so far: "Ha vinto: l'ambo (riga 2)", or empty.
QString awardsSummary(const std::vector<game::AwardedPrize> &awarded, int serial);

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
