// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

namespace tombola::board {

// A strip under the board with the prizes won so far, one entry each: the
// prize, its winners, the number that made it and its place in the draw.
// Written as large as fits in two lines, growing with the window; hidden
// until the first prize.
class RecordStrip : public QWidget
{
    Q_OBJECT
public:
    explicit RecordStrip(QWidget *window);

    void setEntries(QStringList entries);
    const QStringList &entries() const { return m_entries; }
    QString text() const;
    // The font the text is written in, as large as fits.
    QFont fittedFont() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_window;
    QStringList m_entries;
};

} // namespace tombola::board
