// SPDX-License-Identifier: GPL-3.0-or-later
// Print runs of the real sheet window to an IPP Everywhere printer simulator
// (ippeveprinter) on loopback, through a driverless queue of a CUPS
// scheduler of the test's own: what the host is told after the run, the
// register's page lines and the pages that reached the printer must agree
// with what the scheduler says became of each job.
#include "sheet/frmcart.h"

#include "game/appendfile.h"
#include "game/register.h"
#include "printing/printrun.h"
#include "sheet/sheet_fixture.h"
#include "support/print_private_cups.h"
#include "support/print_real_platform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace tombola::testing {
namespace {

constexpr int kPages = 3;
const QString kSimQueue = QStringLiteral("Sim");

// The simulator, started and stopped by tools/ipp-test-printer.sh.
class SimulatedPrinter
{
public:
    SimulatedPrinter() : m_folder(QStringLiteral("/tmp/tombola-ipp-XXXXXX")), m_port(21000 + getpid() % 20000)
    {}
    ~SimulatedPrinter() { stop(); }
    SimulatedPrinter(const SimulatedPrinter &) = delete;
    SimulatedPrinter &operator=(const SimulatedPrinter &) = delete;

    // 0, or PrivateCups::kCannotRun where the simulator cannot be run.
    int start(bool failEveryJob)
    {
        QStringList arguments = {QStringLiteral("start"), m_folder.path(), QString::number(m_port)};
        if (failEveryJob)
            arguments << QStringLiteral("fail");
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(TOMBOLA_PRINTER_TOOL), arguments);
        tool.waitForFinished(30000);
        m_output = QString::fromLocal8Bit(tool.readAll());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
    void stop()
    {
        QProcess::execute(QStringLiteral(TOMBOLA_PRINTER_TOOL), {QStringLiteral("stop"), m_folder.path()});
    }
    bool signal(int number) const
    {
        QFile file(m_folder.filePath(QStringLiteral("printer.pid")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const int pid = QString::fromLatin1(file.readAll()).trimmed().toInt();
        return pid > 0 && ::kill(pid, number) == 0;
    }
    QString uri() const { return QStringLiteral("ipp://localhost:%1/ipp/print").arg(m_port); }
    QString output() const { return m_output; }
    // The pages whose documents it received and kept, each counted once
    // however often the scheduler sent it again, and the documents' names.
    int documentsKept() const
    {
        static const QRegularExpression page(QStringLiteral("^[0-9]+-tombola_pagina_([0-9]+)\\.pdf$"));
        QStringList pages;
        for (const QString &name : documents())
            pages << page.match(name).captured(1);
        pages.removeDuplicates();
        return int(pages.size());
    }
    QStringList documents() const
    {
        // Besides each document it may keep what its print command made of it.
        return QDir(m_folder.filePath(QStringLiteral("spool")))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
    int m_port;
    QString m_output;
};

// What the scheduler says of each page's job, in the register's words.
std::map<int, std::string> schedulerVerdicts()
{
    std::map<int, std::string> verdicts;
    cups_job_t *jobs = nullptr;
    const int count
        = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kSimQueue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    static const QRegularExpression title(QStringLiteral("^Tombola, pagina ([0-9]+)$"));
    for (int i = 0; i < count; ++i) {
        const QRegularExpressionMatch match = title.match(QString::fromUtf8(jobs[i].title));
        if (!match.hasMatch())
            continue;
        const char *said = "esito sconosciuto";
        switch (jobs[i].state) {
        case IPP_JSTATE_COMPLETED: said = "stampata alla stampante"; break;
        case IPP_JSTATE_CANCELED: said = "annullata alla stampante"; break;
        case IPP_JSTATE_ABORTED: said = "interrotta alla stampante"; break;
        default: break;
        }
        verdicts[match.captured(1).toInt()] = said;
    }
    cupsFreeJobs(count, jobs);
    return verdicts;
}

// The register's page verdicts, by page, read from its lines.
std::map<int, std::string> registerVerdicts(const QString &folder)
{
    std::map<int, std::string> verdicts;
    const QStringList files = QDir(folder).entryList({QStringLiteral("registro-*.csv")}, QDir::Files);
    if (files.size() != 1)
        return verdicts;
    const std::string text = game::readWholeFile(
        std::filesystem::path(QDir(folder).filePath(files[0]).toStdU16String()), game::kMaxRegisterBytes);
    static const QRegularExpression line(QStringLiteral("^pagina;([0-9]+);([^;]+);"));
    for (const QString &l : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(l);
        if (!match.hasMatch())
            continue;
        const std::string state = match.captured(2).toStdString();
        if (state != "in stampa" && state != "stampata" && state != "non stampata")
            verdicts[match.captured(1).toInt()] = state;
    }
    return verdicts;
}

// One way the printer behaves during a run.
struct Case
{
    const char *name;
    bool failEveryJob;
    // Done just before the page's job is sent, with the printer.
    std::function<void(SimulatedPrinter &, int page)> beforeJob;
    // Pages that reach the printer: at least, at most.
    int leastKept;
    int mostKept;
    // The host is told something after the run.
    bool told;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const Case kCases[] = {
    {"NormalRun", false, nullptr, kPages, kPages, false},
    {"PrinterKilledMidRun", false,
     [](SimulatedPrinter &printer, int page) {
         if (page != 3)
             return;
         // The first two pages at the printer first.
         QElapsedTimer clock;
         clock.start();
         while (printer.documentsKept() < 2 && clock.elapsed() < 30000)
             QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
         printer.stop();
     },
     2, 2, true},
    {"PrinterFailsEveryJob", true, nullptr, 0, kPages, true},
    {"PrinterStoppedMidRun", false,
     [](SimulatedPrinter &printer, int page) {
         if (page == 2) {
             ASSERT_TRUE(printer.signal(SIGSTOP));
         }
     },
     0, 1, true},
};

class IppRun : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite()
    {
        if (!s_cups)
            s_cups = new PrivateCups;
    }
    static void TearDownTestSuite()
    {
        delete s_cups;
        s_cups = nullptr;
    }
    void SetUp() override
    {
        const int status = s_cups->start(true);
        if (status == PrivateCups::kCannotRun)
            GTEST_SKIP() << "no CUPS scheduler of our own: " << s_cups->output().toStdString();
        ASSERT_EQ(status, 0) << s_cups->output().toStdString();
        const int printer = m_printer.start(GetParam().failEveryJob);
        if (printer == PrivateCups::kCannotRun)
            GTEST_SKIP() << "no printer simulator: " << m_printer.output().toStdString();
        ASSERT_EQ(printer, 0) << m_printer.output().toStdString();
        ASSERT_TRUE(
            PrivateCups::command(QStringLiteral("lpadmin"),
                                 {QStringLiteral("-p"), kSimQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                                  m_printer.uri(), QStringLiteral("-m"), QStringLiteral("everywhere")}));
        ASSERT_TRUE(PrivateCups::command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kSimQueue}));
        qputenv("PRINTER", kSimQueue.toLocal8Bit());
        // CUPS's ipp backend asks the printer about a job only every few
        // seconds.
        setPrintDeadlines({std::chrono::seconds(30), std::chrono::seconds(20)});
        platform.whileDialogOpen = [](QPrintDialog &dialog) {
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            ASSERT_TRUE(printers);
            printers->setCurrentIndex(printers->findText(kSimQueue));
        };
    }
    void TearDown() override
    {
        // The scheduler keeps its jobs through a restart: none goes on to
        // the next case's printer.
        PrivateCups::command(QStringLiteral("cancel"), {QStringLiteral("-a"), kSimQueue});
        PrivateCups::command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kSimQueue});
        m_printer.stop();
        setPrintDeadlines({});
        s_cups->stop();
    }

    static PrivateCups *s_cups;
    SimulatedPrinter m_printer;
    RealPlatform platform;
    QTemporaryDir registers;
};

PrivateCups *IppRun::s_cups = nullptr;

TEST_P(IppRun, TheHostTheRegisterAndThePaperAgreeWithTheScheduler)
{
    const Case &c = GetParam();
    platform.watched().beforeJob = [this, &c](int page) {
        if (c.beforeJob)
            c.beforeJob(m_printer, page);
    };
    frmCart window(platform, designerDefaults());
    window.keepRegisters(registers.path());
    window.printRun().totale = 6 * kPages;
    window.cmdOK_Click();
    ASSERT_EQ(platform.chosenPrinter, kSimQueue);
    ASSERT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();

    QElapsedTimer clock;
    clock.start();
    while (window.printRun().following() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(window.printRun().following());

    // Every page has a verdict in the register, and it is the scheduler's.
    const std::map<int, std::string> registered = registerVerdicts(registers.path());
    ASSERT_EQ(int(registered.size()), kPages);
    const std::map<int, std::string> said = schedulerVerdicts();
    std::vector<PageNews> news;
    for (const auto &[page, verdict] : registered) {
        SCOPED_TRACE(page);
        const auto scheduler = said.find(page);
        EXPECT_EQ(verdict, scheduler == said.end() ? "esito sconosciuto" : scheduler->second);
        if (verdict == "annullata alla stampante")
            news.push_back({page, PageVerdict::CanceledAtPrinter});
        else if (verdict == "interrotta alla stampante")
            news.push_back({page, PageVerdict::AbortedAtPrinter});
        else if (verdict == "esito sconosciuto" && (scheduler == said.end() || scheduler->second == verdict))
            news.push_back({page, PageVerdict::StillWaiting});
    }
    // The host is told of each page not printed, by its page.
    if (c.told) {
        ASSERT_EQ(platform.messages.size(), 1) << platform.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(platform.messages[0], printerNewsMessage(news, kPages, QString()));
    } else {
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
        for (const auto &[page, verdict] : registered)
            EXPECT_EQ(verdict, "stampata alla stampante") << page;
    }
    // The pages that reached the printer.
    m_printer.signal(SIGCONT);
    const int kept = m_printer.documentsKept();
    EXPECT_GE(kept, c.leastKept);
    EXPECT_LE(kept, c.mostKept);
    std::cout << "[ NOTE     ] " << c.name << ": " << kept << " pages at the printer ("
              << m_printer.documents().join(QLatin1Char(' ')).toStdString() << "); register:";
    for (const auto &[page, verdict] : registered)
        std::cout << " " << page << "=" << verdict;
    std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Printer, IppRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tombola::testing
