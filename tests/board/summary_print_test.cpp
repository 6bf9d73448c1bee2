// SPDX-License-Identifier: GPL-3.0-or-later
// A game played to its end on the board window, its summary opened again
// with "Riepilogo" and sent to the printer with "Stampa…" through the
// program's real Qt platform, its print dialog confirmed as it opens: a CUPS
// scheduler of the test's own keeps each page's job as the PDF Qt made, read
// back with poppler's pdftotext. Every line of the summary, so every prize,
// card and amount, is on paper.
#include "board/announcement.h"
#include "board/optionswindow.h"
#include "board/session.h"
#include "board/summary.h"
#include "board/summarywindow.h"
#include "board/tabellone.h"
#include "board/texts.h"

#include "board/board_fixture.h"
#include "board/fake_voice.h"
#include "board/seeded_source.h"
#include "game/fixtures.h"
#include "game/prizemoney.h"
#include "support/pdf_words.h"
#include "support/print_private_cups.h"
#include "support/print_real_platform.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tombola::board {
namespace {

using testing::PrivateCups;

TEST(SummaryPrint, TheSummaryOfAGamePlayedOnTheBoardReachesThePrinterWhole)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // Named before anything prints: libcups reads the scheduler's address once.
    PrivateCups cups;
    const int status = cups.start();
    if (status == PrivateCups::kCannotRun)
        GTEST_SKIP() << "no CUPS scheduler of our own: " << cups.output().toStdString();
    ASSERT_EQ(status, 0) << cups.output().toStdString();

    // A run of 6000 cards and the board's six blocks sold, played with the
    // tombolino and the money: ex-aequo winners and a summary of pages.
    testing::BoardFolder folder;
    testing::writeRegister(folder.registers + "/run.csv", test::printedCards(1000, 7));
    testing::RealPlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source{42};
    Tabellone window(platform, voice, source, BoardFolders{folder.registers, folder.journals});
    window.resize(1920, 1080);
    window.show();
    QApplication::processEvents();
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == text(Text::TombolinoOption))
            action->setChecked(true);
    window.findChild<QAction *>(QStringLiteral("mnuMontepremi"))->trigger();
    auto *options = window.findChild<OptionsWindow *>();
    ASSERT_TRUE(options);
    options->findChild<QGroupBox *>(QStringLiteral("grpMontepremi"))->setChecked(true);
    options->findChild<QLineEdit *>(QStringLiteral("txtPrezzo"))->setText(QStringLiteral("1,50"));
    options->findChild<QLineEdit *>(QStringLiteral("txtBlocchiVenduti"))->setText(QStringLiteral("6"));
    options->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    ASSERT_TRUE(window.session().money());

    const game::Game &game = window.session().game();
    auto &panel = *window.findChild<AnnouncementPanel *>();
    auto &draw = *window.findChild<QPushButton *>(QStringLiteral("cmdEstrai"));
    auto &confirm = *window.findChild<QPushButton *>(QStringLiteral("cmdConfermaAnnuncio"));
    for (int i = 0; i < 200 && !game.finished(); ++i) {
        if (panel.isVisible())
            confirm.click();
        else
            draw.click();
    }
    ASSERT_TRUE(game.finished());
    ASSERT_TRUE(game.options().tombolino);
    // The summary offered as the game ends, closed, and opened again.
    QApplication::processEvents();
    auto *offered = window.findChild<SummaryWindow *>();
    ASSERT_TRUE(offered);
    offered->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.findChild<SummaryWindow *>());
    window.findChild<QPushButton *>(QStringLiteral("cmdRiepilogo"))->click();
    auto *summary = window.findChild<SummaryWindow *>();
    ASSERT_TRUE(summary);

    QString chosen;
    testing::whenOpen("QPrintDialog", [&chosen](QDialog &open) {
        chosen = static_cast<QPrintDialog &>(open).printer()->printerName();
        open.accept();
    });
    summary->findChild<QPushButton *>(QStringLiteral("cmdStampa"))->click();
    EXPECT_EQ(chosen, PrivateCups::kQueue);
    EXPECT_EQ(summary->outcome(), QStringLiteral("Riepilogo inviato alla stampante."));
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(cups.waitForJobs(1));
    PrivateCups::waitUntilDrained();

    // Each page is a job of its own, one copy.
    const QStringList jobs = cups.jobs();
    QString text;
    int pages = 0;
    for (const QString &job : jobs) {
        const QString page = testing::readPdfText(job);
        ASSERT_FALSE(page.isEmpty()) << job.toStdString();
        pages += static_cast<int>(page.count(QLatin1Char('\f')));
        text += page;
        EXPECT_TRUE(cups.optionsOf(job).contains(QStringLiteral("copies=1"))) << job.toStdString();
    }
    EXPECT_EQ(pages, static_cast<int>(jobs.size()));
    // The winners of the first prizes take more than a page.
    EXPECT_GE(jobs.size(), 2);
    text = text.simplified();
    for (const SummaryLine &line : summary->lines())
        EXPECT_TRUE(text.contains(line.text.simplified())) << line.text.toStdString();
    // What it must name, counted apart from the lines: each prize won and
    // each of its winners with the part they take.
    const game::Payout paid = game::payout(*window.session().money(), game.options(), game.awarded());
    ASSERT_EQ(game.awarded().size(), 6u);
    for (const game::AwardedPrize &prize : game.awarded()) {
        const auto &part = paid.prizes[static_cast<std::size_t>(prize.prize)];
        EXPECT_TRUE(text.contains(amountText(part.amountCents)));
        for (std::size_t w = 0; w < prize.winners.size(); ++w)
            EXPECT_TRUE(text.contains(winnerText(prize.winners[w]) + QStringLiteral(" — ")
                                      + amountText(part.perWinnerCents[w])))
                << winnerText(prize.winners[w]).toStdString();
    }
}

} // namespace
} // namespace tombola::board
