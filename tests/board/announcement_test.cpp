// SPDX-License-Identifier: GPL-3.0-or-later
// The prize announced over the board's side, at the sizes of a television
// and a 4K screen, with one winner, eight and thirty: every text inside its
// box, each winner on one line, and the rest counted past what fits.
#include "board/announcement.h"

#include "board/boardlayout.h"
#include "board/texts.h"

#include "board/text_lines.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

using testing::inside;
using testing::wrappedLines;

Announcement withWinners(int count)
{
    Announcement announcement;
    announcement.headline = QStringLiteral("QUATERNA!");
    for (int i = 0; i < count; ++i)
        announcement.winners.append(winnerLabel({game::Winner::Kind::Card, 280 + i * 37, 1 + i % 3}));
    return announcement;
}

TEST(Announcement, EveryTextInsideItsBoxWithOneEightOrThirtyWinners)
{
    for (const QSize screen : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const BoardLayout board = boardLayout(screen);
        const QRectF area = board.lastNumber.united(board.registerInfo);
        // Over the board's side: clear of every number.
        EXPECT_GT(area.left(), board.cells[90].right());
        EXPECT_TRUE(inside(area, QRectF(QPointF(), QSizeF(screen))));
        for (const int count : {1, 8, 30})
            for (const bool money : {false, true}) {
                SCOPED_TRACE(::testing::Message() << screen.width() << "x" << screen.height() << ", " << count
                                                  << (money ? ", with money" : ""));
                Announcement announcement = withWinners(count);
                // The longest amount a prize shows: split, with cents left over.
                if (money)
                    announcement.amount = QStringLiteral("1.234,56 €: 176,36 € a testa, 176,37 € ai primi 4");
                const AnnouncementLayout layout = announcementLayout(area.size(), announcement);
                const QRectF own(QPointF(), area.size());
                for (const QRectF &box : {layout.headline, layout.winners, layout.confirm, layout.setAside})
                    EXPECT_TRUE(inside(box, own));
                if (money) {
                    EXPECT_TRUE(inside(layout.amount, own));
                    EXPECT_FALSE(layout.amount.intersects(layout.headline));
                    EXPECT_FALSE(layout.amount.intersects(layout.winners));
                    EXPECT_TRUE(inside(QFontMetricsF(layout.amountFont)
                                           .boundingRect(layout.amount, Qt::AlignCenter, announcement.amount),
                                       layout.amount));
                    EXPECT_GE(layout.amountFont.pixelSize(), screen.height() / 60);
                } else {
                    EXPECT_TRUE(layout.amount.isEmpty());
                }
                EXPECT_FALSE(layout.winners.intersects(layout.confirm));
                EXPECT_FALSE(layout.confirm.intersects(layout.setAside));

                const QRectF headline
                    = QFontMetricsF(layout.headlineFont)
                          .boundingRect(layout.headline, Qt::AlignCenter, announcement.headline);
                EXPECT_TRUE(inside(headline, layout.headline));
                // Large enough to read across a room: a tenth of the screen tall.
                EXPECT_GE(QFontMetricsF(layout.headlineFont).capHeight(), screen.height() / 20.0);
                const QRectF winners
                    = QFontMetricsF(layout.winnersFont)
                          .boundingRect(layout.winners, kWinnersTextFlags, layout.winnersText);
                EXPECT_TRUE(inside(winners, layout.winners));
                EXPECT_GE(layout.winnersFont.pixelSize(), screen.height() / 40);
                for (const Text label : {Text::ConfirmButton, Text::SetAsideButton})
                    EXPECT_LT(QFontMetricsF(layout.buttonFont).horizontalAdvance(text(label)),
                              layout.confirm.width() * 0.9);

                EXPECT_GE(layout.named, 1);
                if (layout.named < count)
                    EXPECT_TRUE(layout.winnersText.endsWith(moreWinnersLabel(count - layout.named, true)));
                else
                    EXPECT_FALSE(layout.winnersText.contains(moreWinnersLabel(2, true).left(7)));
                // Every line begins with a whole winner, or with the count of
                // the rest: never inside "Cartella 286, riga 3".
                for (const QString &line :
                     wrappedLines(layout.winnersText, layout.winnersFont, layout.winners.width()))
                    EXPECT_TRUE(line.startsWith(QStringLiteral("Cartella"))
                                || line.startsWith(QStringLiteral("·"))
                                || line.startsWith(moreWinnersLabel(2, true).left(2)))
                        << line.toStdString();
            }
        // One and eight winners are all named on a television.
        EXPECT_EQ(announcementLayout(area.size(), withWinners(8)).named, 8);
        // Hundreds are counted past those named.
        const AnnouncementLayout hundreds = announcementLayout(area.size(), withWinners(300));
        EXPECT_LT(hundreds.named, 300);
        EXPECT_TRUE(hundreds.winnersText.endsWith(moreWinnersLabel(300 - hundreds.named, true)));
        EXPECT_TRUE(inside(QFontMetricsF(hundreds.winnersFont)
                               .boundingRect(hundreds.winners, kWinnersTextFlags, hundreds.winnersText),
                           hundreds.winners));
    }
}

} // namespace
} // namespace tombola::board
