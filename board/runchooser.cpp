// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/runchooser.h"

#include "board/texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tombola::board {

// Shows the print runs as a list with tick boxes and lets the dialog close with acceptance once
// the check passes. Ticks are given back in the order of the entries, one for each run. The play
// button leads to the overridden accept, which hands the ticks to the check and either shows its
// answer or closes.
RunChooser::RunChooser(const std::vector<Entry> &runs,
                       std::function<QString(const std::vector<bool> &)> check, QWidget *parent)
    : QDialog(parent)
    , m_check(std::move(check))
{
    setObjectName(QStringLiteral("dlgStampe"));
    setWindowTitle(text(Text::RunChoiceTitle));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(text(Text::RunChoiceQuestion), this);
    question->setWordWrap(true);
    layout->addWidget(question);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstStampe"));
    question->setBuddy(m_list);
    for (const Entry &run : runs) {
        auto *item = new QListWidgetItem(run.text, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(run.ticked ? Qt::Checked : Qt::Unchecked);
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblema"));
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *play = buttons->addButton(text(Text::RunChoiceButton), QDialogButtonBox::AcceptRole);
    play->setObjectName(QStringLiteral("cmdGioca"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &RunChooser::accept);
    // Connected after the rows are filled. A refusal speaks of the ticks as they were, so it goes
    // as soon as one changes.
    connect(m_list, &QListWidget::itemChanged, m_problem, [this] { m_problem->clear(); });
    resize(640, 360);
}

std::vector<bool> RunChooser::ticked() const
{
    std::vector<bool> ticks;
    for (int row = 0; row < m_list->count(); ++row)
        ticks.push_back(m_list->item(row)->checkState() == Qt::Checked);
    return ticks;
}

void RunChooser::accept()
{
    // Without a check every choice passes. On a refusal the base accept is not reached, so the
    // dialog stays open with its ticks.
    if (const QString problem = m_check ? m_check(ticked()) : QString(); !problem.isEmpty()) {
        m_problem->setText(problem);
        return;
    }
    QDialog::accept();
}

std::optional<std::vector<bool>> RunChooser::chosen() const
{
    // No value means the dialog was not accepted; a vector of all false means it was, with nothing
    // ticked.
    if (result() != QDialog::Accepted)
        return std::nullopt;
    return ticked();
}

} // namespace tombola::board
