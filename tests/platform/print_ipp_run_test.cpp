// SPDX-License-Identifier: GPL-3.0-or-later
// Print runs of the real sheet window to an IPP Everywhere printer simulator
// (ippeveprinter) on loopback, through a driverless queue of a CUPS
// scheduler of the test's own: what the host is told after the run, the
// register's page lines and the pages that reached the printer must agree
// with what the scheduler says became of each job.
//
// TOMBOLA_FAULT_IGNORE_PRINTER=1 in the environment (off by default) makes
// the program ignore what the scheduler says after a run, taking every page
// it accepted as printed: a fault tried on purpose, which this test must
// catch in every case but the normal run.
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

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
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
    QString document(const QString &name) const { return m_folder.filePath(QStringLiteral("spool/") + name); }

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

// The serials of each page's cards, as the register lists them.
std::map<int, std::set<int>> registerPages(const QString &folder)
{
    std::map<int, std::set<int>> pages;
    const QStringList files = QDir(folder).entryList({QStringLiteral("registro-*.csv")}, QDir::Files);
    if (files.size() != 1)
        return pages;
    const std::string text = game::readWholeFile(
        std::filesystem::path(QDir(folder).filePath(files[0]).toStdU16String()), game::kMaxRegisterBytes);
    static const QRegularExpression sent(QStringLiteral("^pagina;([0-9]+);in stampa;"));
    static const QRegularExpression card(QStringLiteral("^([0-9]+);"));
    int page = 0;
    for (const QString &l : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = sent.match(l); match.hasMatch())
            page = match.captured(1).toInt();
        else if (const QRegularExpressionMatch match = card.match(l); match.hasMatch() && page > 0)
            pages[page].insert(match.captured(1).toInt());
    }
    return pages;
}

// The page of the run a document the printer kept holds whole, read back
// with pdftotext: a sheet of six cards has each number of 1 to 90 once, and
// the cards' serials besides. 0 for a document that is no whole page.
int pageOfDocument(const QString &file, const std::map<int, std::set<int>> &pages)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return 0;
    std::map<int, int> times;
    for (const QString &word : QString::fromUtf8(process.readAllStandardOutput())
                                   .split(QRegularExpression(QStringLiteral("\\s+")))) {
        bool number = false;
        const int n = word.toInt(&number);
        if (number)
            ++times[n];
    }
    for (const auto &[page, serials] : pages) {
        std::map<int, int> expected;
        for (int n = 1; n <= 90; ++n)
            expected[n] = 1;
        for (const int serial : serials)
            ++expected[serial];
        if (times == expected)
            return page;
    }
    return 0;
}

constexpr const char *kPrinted = "stampata alla stampante";
constexpr const char *kCanceled = "annullata alla stampante";
constexpr const char *kUnknown = "esito sconosciuto";

// What the print service may report of a case: the register's verdict of
// each page, and what the host is then told (nothing when empty).
struct Outcome
{
    std::array<const char *, kPages> verdicts;
    const char *told;
};

// One way the printer behaves during a run.
struct Case
{
    const char *name;
    bool failEveryJob;
    // Done just before the page's job is sent, with the printer.
    std::function<void(SimulatedPrinter &, int page)> beforeJob;
    // What the print service may report: one of these.
    std::vector<Outcome> outcomes;
    // The pages whose documents reach the printer whole: at least these,
    // and none but those.
    std::set<int> leastReached;
    std::set<int> mostReached;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

const Case kCases[] = {
    {"NormalRun", false, nullptr, {{{kPrinted, kPrinted, kPrinted}, ""}}, {1, 2, 3}, {1, 2, 3}},
    {"PrinterKilledMidRun",
     false,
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
     // Page 2 reached the printer as it died: the scheduler may not have
     // heard the end of its job.
     {{{kPrinted, kUnknown, kUnknown},
       "Le pagine 2 e 3 di 3 sono ancora in attesa: la stampante non risponde. Se non escono, le loro "
       "cartelle non vanno giocate."},
      {{kPrinted, kPrinted, kUnknown},
       "La pagina 3 di 3 è ancora in attesa: la stampante non risponde. Se non esce, le sue cartelle non "
       "vanno giocate."}},
     {1, 2},
     {1, 2}},
    // The scheduler tells the jobs a printer aborted as cancelled at the
    // printer, or as completed, as it happens.
    {"PrinterFailsEveryJob",
     true,
     nullptr,
     {{{kCanceled, kCanceled, kCanceled},
       "La stampante ha annullato le pagine 1-3 di 3: le loro cartelle non sono state stampate e il "
       "tabellone "
       "non le conta."},
      {{kCanceled, kCanceled, kPrinted},
       "La stampante ha annullato le pagine 1 e 2 di 3: le loro cartelle non sono state stampate e il "
       "tabellone non le conta."},
      {{kCanceled, kPrinted, kCanceled},
       "La stampante ha annullato le pagine 1 e 3 di 3: le loro cartelle non sono state stampate e il "
       "tabellone non le conta."},
      {{kPrinted, kCanceled, kCanceled},
       "La stampante ha annullato le pagine 2 e 3 di 3: le loro cartelle non sono state stampate e il "
       "tabellone non le conta."},
      {{kCanceled, kPrinted, kPrinted},
       "La stampante ha annullato la pagina 1 di 3: le sue cartelle non sono state stampate e il tabellone "
       "non le conta."},
      {{kPrinted, kCanceled, kPrinted},
       "La stampante ha annullato la pagina 2 di 3: le sue cartelle non sono state stampate e il tabellone "
       "non le conta."},
      {{kPrinted, kPrinted, kCanceled},
       "La stampante ha annullato la pagina 3 di 3: le sue cartelle non sono state stampate e il tabellone "
       "non le conta."},
      {{kPrinted, kPrinted, kPrinted}, ""}},
     {},
     {1, 2, 3}},
    {"PrinterStoppedMidRun",
     false,
     [](SimulatedPrinter &printer, int page) {
         if (page == 2) {
             ASSERT_TRUE(printer.signal(SIGSTOP));
         }
     },
     // Page 1's job may have reached the printer before it stopped.
     {{{kUnknown, kUnknown, kUnknown},
       "Le pagine 1-3 di 3 sono ancora in attesa: la stampante non risponde. Se non escono, le loro "
       "cartelle non vanno giocate."},
      {{kPrinted, kUnknown, kUnknown},
       "Le pagine 2 e 3 di 3 sono ancora in attesa: la stampante non risponde. Se non escono, le loro "
       "cartelle non vanno giocate."}},
     {},
     {1}},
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
    std::string verdictLine;
    for (const auto &[page, verdict] : registered) {
        SCOPED_TRACE(page);
        const auto scheduler = said.find(page);
        EXPECT_EQ(verdict, scheduler == said.end() ? "esito sconosciuto" : scheduler->second);
        verdictLine += " " + std::to_string(page) + "=" + verdict;
    }
    // They are one of the case's outcomes, and the host is told its text.
    const auto outcome = std::find_if(c.outcomes.begin(), c.outcomes.end(), [&registered](const Outcome &o) {
        for (int page = 1; page <= kPages; ++page)
            if (registered.at(page) != o.verdicts[std::size_t(page - 1)])
                return false;
        return true;
    });
    if (outcome == c.outcomes.end()) {
        ADD_FAILURE() << "the register says" << verdictLine << ", none of the case's outcomes";
    } else if (*outcome->told == '\0') {
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
    } else {
        ASSERT_EQ(platform.messages.size(), 1) << platform.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(platform.messages[0].toStdString(), outcome->told);
    }

    // The pages that reached the printer whole, read back from its
    // documents, against the register: a page printed there reached it, and
    // a page cancelled or interrupted there was not printed (the failing
    // printer gets its documents whole, but its print command fails).
    m_printer.signal(SIGCONT);
    const std::map<int, std::set<int>> pages = registerPages(registers.path());
    ASSERT_EQ(int(pages.size()), kPages);
    std::set<int> reached;
    QStringList read;
    for (const QString &name : m_printer.documents()) {
        const int page = pageOfDocument(m_printer.document(name), pages);
        read << QStringLiteral("%1=%2").arg(
            name, page == 0 ? QStringLiteral("no whole page") : QString::number(page));
        if (page != 0)
            reached.insert(page);
    }
    for (const auto &[page, verdict] : registered) {
        SCOPED_TRACE(page);
        if (verdict == kPrinted) {
            EXPECT_TRUE(reached.contains(page))
                << "printed, says the register, but never reached the printer";
        }
        if (verdict == kCanceled || verdict == "interrotta alla stampante") {
            EXPECT_FALSE(reached.contains(page) && !c.failEveryJob)
                << "not printed, says the register, but the printer printed it";
        }
    }
    EXPECT_TRUE(std::includes(reached.begin(), reached.end(), c.leastReached.begin(), c.leastReached.end()));
    EXPECT_TRUE(std::includes(c.mostReached.begin(), c.mostReached.end(), reached.begin(), reached.end()));
    std::cout << "[ NOTE     ] " << c.name << ": at the printer " << read.join(QLatin1Char(' ')).toStdString()
              << "; register:" << verdictLine << "\n";
}

INSTANTIATE_TEST_SUITE_P(Printer, IppRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tombola::testing
