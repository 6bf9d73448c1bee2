// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/resumechooser.h"

#include "board/texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tombola::board {

// Lists the games in a modal dialog and gives back the row picked. Rows follow the order of the
// entries, so chosen() is also an index into the caller's vector. Accepting means resuming the
// current row, while rejecting, by the new game button or by closing, gives no row.
ResumeChooser::ResumeChooser(const std::vector<Entry> &games, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgRiprendi"));
    setWindowTitle(text(Text::ResumeChoiceTitle));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(text(Text::ResumeChoiceQuestion), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPartite"));
    question->setBuddy(m_list);
    int first = -1;
    for (const Entry &game : games) {
        auto *item = new QListWidgetItem(game.text, m_list);
        // A game that cannot be resumed keeps its row, so the indexes still match. If just the
        // second and third can be resumed, first becomes 1.
        if (!game.resumable)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        else if (first < 0)
            first = m_list->row(item);
    }
    m_list->setCurrentRow(first);
    layout->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *resume = buttons->addButton(text(Text::ResumeChoiceButton), QDialogButtonBox::AcceptRole);
    resume->setObjectName(QStringLiteral("cmdRiprendi"));
    // Set by hand, because the current row was chosen before currentRowChanged was connected; -1
    // means no game can be resumed.
    resume->setEnabled(first >= 0);
    QPushButton *fresh = buttons->addButton(text(Text::NewGameButton), QDialogButtonBox::RejectRole);
    fresh->setObjectName(QStringLiteral("cmdNuovaPartita"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, resume,
            [resume](int row) { resume->setEnabled(row >= 0); });
    resize(640, 320);
}

std::optional<int> ResumeChooser::chosen() const
{
    const int row = m_list->currentRow();
    // Being current does not prove that a row can be resumed, so its flag is checked again.
    if (result() != QDialog::Accepted || row < 0 || !(m_list->item(row)->flags() & Qt::ItemIsEnabled))
        return std::nullopt;
    return row;
}

} // namespace tombola::board
