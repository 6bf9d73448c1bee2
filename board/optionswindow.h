// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/options.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tombola::board {

// The board's "Opzioni" window: the house rule and the prize money, for the
// next game to begin. What is typed is read by readOptions; a value that
// cannot be taken is told in the window itself, and it stays open. Written
// in the board's own size (pixelSize), so that it reads on a television.
class OptionsWindow : public QDialog
{
    Q_OBJECT
public:
    OptionsWindow(const BoardOptions &options, int cardsInPlay, bool tombolino, int pixelSize,
                  QWidget *parent = nullptr);

    // The options taken, once the window was accepted.
    const BoardOptions &options() const { return m_options; }
    // Why the last "OK" was refused; empty when it was not.
    QString problem() const;
    // A place for more options (a group of their own), under those above.
    QVBoxLayout &moreOptions() { return *m_more; }

    void accept() override;

private:
    OptionsInput input() const;

    BoardOptions m_options;
    int m_cardsInPlay = 0;
    QCheckBox *m_rowRule = nullptr;
    QGroupBox *m_money = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_cardsSold = nullptr;
    QLineEdit *m_blocksSold = nullptr;
    std::array<QLineEdit *, 5> m_shares{};
    QLineEdit *m_tombolinoShare = nullptr;
    QLabel *m_problem = nullptr;
    QVBoxLayout *m_more = nullptr;
};

} // namespace tombola::board
