// SPDX-License-Identifier: GPL-3.0-or-later
// The game's summary saved as a PDF through the program's real Qt platform,
// its file dialog answered as it opens, and read back with poppler's
// pdftotext: every line, so every prize, card and amount, is in the file.
#include "board/summary.h"
#include "board/summarywindow.h"
#include "board/texts.h"

#include "game/fixtures.h"
#include "support/forwarding_platform.h"
#include "support/pdf_words.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tombola::board {
namespace {

// Runs the action on the next modal dialog of the class named as soon as it
// is open.
void whenOpen(const char *className, std::function<void(QDialog &)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, className, action] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            dialog && dialog->inherits(className)) {
            timer->stop();
            timer->deleteLater();
            action(*dialog);
        }
    });
    timer->start();
}

TEST(SummaryPdf, EveryPrizeCardAndAmountIsInThePdf)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // Two sheets of printed cards and the board's six blocks, played to the
    // tombola with money: many winners for the first prizes, and two pages.
    const std::vector<game::Card> cards = test::printedCards(2, 7);
    game::Game game(cards, {.boardBlocks = true, .tombolino = true});
    for (int n = 1; !game.finished(); n = n % 90 + 1) {
        if (!game.isDrawn(n)) {
            ASSERT_EQ(game.draw(n), std::nullopt);
        }
        game.confirm();
    }
    const game::MoneySettings money{150, 12, 6, {5, 10, 20, 25, 40}, 10};
    const std::vector<SummaryLine> lines = gameSummary(
        {game, money, QStringLiteral("2026-12-18 21:05:33"), QStringLiteral("Registro: 12 cartelle")});

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("riepilogo.pdf"));
    testing::UnattendedPlatform platform;
    QWidget board;
    SummaryWindow summary(platform, lines, QStringLiteral("riepilogo.pdf"), 14, &board);
    bool asked = false;
    whenOpen("QFileDialog", [&](QDialog &open) {
        asked = true;
        auto &dialog = static_cast<QFileDialog &>(open);
        dialog.selectFile(file);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    summary.print(true);
    ASSERT_TRUE(asked);
    EXPECT_EQ(summary.outcome(), QStringLiteral("Riepilogo salvato nel file PDF."));
    ASSERT_TRUE(QFile::exists(file));

    const QString text = testing::readPdfText(file).simplified();
    ASSERT_FALSE(text.isEmpty());
    for (const SummaryLine &line : lines)
        EXPECT_TRUE(text.contains(line.text.simplified())) << line.text.toStdString();
    // What it must name, counted apart from the lines: each prize won and
    // each of its winners with the part they take.
    const game::Payout paid = game::payout(money, game.options(), game.awarded());
    ASSERT_EQ(game.awarded().size(), 6u);
    for (const game::AwardedPrize &prize : game.awarded()) {
        const auto &part = paid.prizes[static_cast<std::size_t>(prize.prize)];
        EXPECT_TRUE(text.contains(amountText(part.amountCents)));
        for (std::size_t w = 0; w < prize.winners.size(); ++w)
            EXPECT_TRUE(text.contains(winnerText(prize.winners[w]) + QStringLiteral(" — ")
                                      + amountText(part.perWinnerCents[w])))
                << winnerText(prize.winners[w]).toStdString();
    }
    EXPECT_EQ(summary.pages().pageCount(QSizeF(794, 1123)),
              static_cast<int>(testing::readPdfText(file).count(QLatin1Char('\f'))));
}

} // namespace
} // namespace tombola::board
