// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;

namespace tombola::board {

// The host's choice of the evening's print runs that play, when some have
// serials that clash: one line each (when it began, its cards, its serial
// range), oldest first, a box to tick on each, those of the latest sheet
// window ticked. A choice the check refuses (two runs with the same
// serials) is told in the window, which stays open.
class RunChooser : public QDialog
{
    Q_OBJECT
public:
    struct Entry
    {
        QString text;
        bool ticked = false;
    };
    // check: why a choice cannot play, empty when it can.
    RunChooser(const std::vector<Entry> &runs, std::function<QString(const std::vector<bool> &)> check,
               QWidget *parent = nullptr);

    // The runs ticked when the host played with them; none when the window
    // was closed without.
    std::optional<std::vector<bool>> chosen() const;

    void accept() override;

private:
    std::vector<bool> ticked() const;

    QListWidget *m_list = nullptr;
    QLabel *m_problem = nullptr;
    std::function<QString(const std::vector<bool> &)> m_check;
};

} // namespace tombola::board
