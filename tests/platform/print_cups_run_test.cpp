// Print runs of the real sheet window through the real Qt platform to a CUPS
// scheduler of the test's own, which refuses jobs or stops in the middle of
// a run: the run must end at the failed page, tell why, and count exactly
// the pages that arrived.
#include "sheet/frmcart.h"
#include "sheet/sheet_fixture.h"
#include "support/print_private_cups.h"
#include "support/print_real_platform.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace tombola::testing {
namespace {

class CupsRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_cups = new PrivateCups; }
    static void TearDownTestSuite()
    {
        delete s_cups;
        s_cups = nullptr;
    }

    void SetUp() override
    {
        const int status = s_cups->start();
        if (status == PrivateCups::kCannotRun)
            GTEST_SKIP() << "no CUPS scheduler of our own: " << s_cups->output().toStdString();
        ASSERT_EQ(status, 0) << s_cups->output().toStdString();
    }
    void TearDown() override { s_cups->stop(); }

    // Prints pages of the sheet window, one run.
    void print(int pages)
    {
        frmCart window(platform, designerDefaults());
        window.printRun().totale = 6 * pages;
        window.cmdOK_Click();
        EXPECT_EQ(platform.chosenPrinter, PrivateCups::kQueue);
        EXPECT_FALSE(window.cmdOK().isHidden());
    }

    static PrivateCups *s_cups;
    RealPlatform platform;
};

PrivateCups *CupsRun::s_cups = nullptr;

// The reason in Italian, the scheduler's own words after it as a detail.
const QString kRefused
    = QStringLiteral("La stampante «tombola-test» non accetta lavori in questo momento. (dettaglio: «");
const QString kGone
    = QStringLiteral("Il servizio di stampa non è in funzione o non si raggiunge. (dettaglio: «");

// The message of a run of `pages` that failed at `page` after `printed`
// pages, for the kind of reason given.
void expectTold(const QStringList &messages, int page, int pages, int printed, const QString &reasonStart)
{
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1String(" | ")).toStdString();
    const QStringList lines = messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << messages[0].toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("La stampa si è interrotta alla pagina %1 di %2.").arg(page).arg(pages));
    EXPECT_TRUE(lines[1].startsWith(reasonStart)) << lines[1].toStdString();
    // The scheduler's own reason follows.
    EXPECT_GT(lines[1].size(), reasonStart.size() + 3) << lines[1].toStdString();
    EXPECT_EQ(lines[2],
              QStringLiteral("Pagine stampate prima dell'errore: %1 di %2.").arg(printed).arg(pages));
}

TEST_F(CupsRun, EveryPageArrivesAsAJobWithTheDialogsChoices)
{
    // Greyscale, Letter paper and two pages a sheet, the last kept among the
    // printer's own options of the dialog's properties.
    platform.whileDialogOpen = [](QPrintDialog &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("grayscale"))->click();
        whenOpen("QPrintPropertiesDialog", [](QDialog &properties) {
            auto *paper = properties.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
            auto *perSheet = properties.findChild<QComboBox *>(QStringLiteral("pagesPerSheetCombo"));
            ASSERT_TRUE(paper && perSheet);
            paper->setCurrentIndex(paper->findText(QStringLiteral("Letter"), Qt::MatchStartsWith));
            perSheet->setCurrentIndex(perSheet->findText(QStringLiteral("2 "), Qt::MatchStartsWith));
            properties.accept();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("properties"))->click();
    };
    print(3);
    PrivateCups::waitUntilDrained();

    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    const QStringList jobs = s_cups->jobs();
    ASSERT_EQ(jobs.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QStringList options = s_cups->optionsOf(jobs[page - 1]);
        EXPECT_TRUE(options.contains(QStringLiteral("title=Tombola, pagina %1").arg(page))) << page;
        EXPECT_TRUE(options.contains(QStringLiteral("copies=1")));
        ASSERT_EQ(options.size(), 3);
        const QStringList attributes = options[2].split(QLatin1Char(' '));
        for (const char *expected :
             {"media=Letter", "print-color-mode=monochrome", "sides=one-sided", "number-up=2"})
            EXPECT_TRUE(attributes.contains(QLatin1String(expected)))
                << expected << " in " << options[2].toStdString();
    }
}

TEST_F(CupsRun, AQueueThatRefusesInTheMiddleEndsTheRunAtThatPage)
{
    platform.watched().beforeJob = [](int page) {
        if (page == 4) {
            ASSERT_TRUE(PrivateCups::command(QStringLiteral("cupsreject"), {PrivateCups::kQueue}));
        }
    };
    print(10);
    PrivateCups::waitUntilDrained();

    expectTold(platform.messages, 4, 10, 3, kRefused);
    EXPECT_EQ(s_cups->jobs().size(), 3);
}

TEST_F(CupsRun, ASchedulerStoppedInTheMiddleEndsTheRunAtThatPage)
{
    platform.watched().beforeJob = [](int page) {
        if (page != 4)
            return;
        // The third job is let through to its backend before the scheduler goes.
        ASSERT_TRUE(s_cups->waitForJobs(3));
        s_cups->stop();
    };
    print(10);

    expectTold(platform.messages, 4, 10, 3, kGone);
    EXPECT_EQ(s_cups->jobs().size(), 3);
}

TEST_F(CupsRun, AQueueThatRefusesBeforeTheRunPrintsNothing)
{
    ASSERT_TRUE(PrivateCups::command(QStringLiteral("cupsreject"), {PrivateCups::kQueue}));
    print(5);

    expectTold(platform.messages, 1, 5, 0, kRefused);
    EXPECT_TRUE(s_cups->jobs().isEmpty());
}

} // namespace
} // namespace tombola::testing
