// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/summary.h"

#include <QDialog>
#include <QFont>
#include <QSizeF>

#include <vector>

class QLabel;
class QTextBrowser;
class QPushButton;

namespace tombola {
class Platform;
}

namespace tombola::board {

// The summary's lines laid out on pages, in window units (1/96 inch): a
// title, the facts, each prize and its winners, the notes; a line that
// would cross the bottom margin begins the next page.
class SummaryPages
{
public:
    explicit SummaryPages(std::vector<SummaryLine> lines);

    int pageCount(QSizeF page);
    void paint(QPainter &painter, int page, QSizeF size);
    static QFont fontOf(SummaryLine::Kind kind);

private:
    struct Placed
    {
        std::size_t line;
        QRectF box;
    };
    const std::vector<std::vector<Placed>> &laidOut(QSizeF page);

    std::vector<SummaryLine> m_lines;
    QSizeF m_laidOutFor;
    std::vector<std::vector<Placed>> m_pages;
};

// The window with the game's summary, offered when the game ends: the
// host reads it, prints it on a printer of the system's print dialog
// ("Stampa…") or saves it as a PDF file ("Salva in PDF…"), through the
// platform, apart from the print runs of cards (no register keeps it).
// Written in the board's own size (pixelSize).
class SummaryWindow : public QDialog
{
    Q_OBJECT
public:
    SummaryWindow(Platform &platform, std::vector<SummaryLine> lines, QString fileName, int pixelSize,
                  QWidget *parent = nullptr);

    const std::vector<SummaryLine> &lines() const { return m_lines; }
    // What became of the last print or save; empty before one.
    QString outcome() const;

    // On the printer the system's dialog chooses, or into a PDF file.
    void print(bool toPdfFile);
    SummaryPages &pages() { return m_pages; }

private:
    Platform &m_platform;
    std::vector<SummaryLine> m_lines;
    SummaryPages m_pages;
    QString m_fileName;
    QTextBrowser *m_text = nullptr;
    QLabel *m_outcome = nullptr;
};

} // namespace tombola::board
