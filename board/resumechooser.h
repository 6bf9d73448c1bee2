// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;

namespace tombola::board {

// The host's choice among several unfinished games: one line each (when
// it began, the numbers out, its cards), newest first. Those that cannot be
// rebuilt are listed with the reason and cannot be chosen.
class ResumeChooser : public QDialog
{
    Q_OBJECT
public:
    struct Entry
    {
        QString text;
        bool resumable = true;
    };
    ResumeChooser(const std::vector<Entry> &games, QWidget *parent = nullptr);

    // The row chosen; none when the host starts a new game instead.
    std::optional<int> chosen() const;

private:
    QListWidget *m_list = nullptr;
};

} // namespace tombola::board
