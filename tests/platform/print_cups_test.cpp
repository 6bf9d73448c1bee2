// Printing through a real CUPS scheduler, one of the test's own
// (tools/cups-test-queue.sh private-start), into its queue, which keeps
// every job as a file.
#include "platform/qtprinter.h"
#include "print_window.h"
#include "support/print_private_cups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>

namespace tombola {
namespace {

using namespace tombola::testing;

// The job files whose text holds one of the marks, by mark; waits until
// all have arrived in the folder or the time is up.
std::map<QString, QString> waitForJobs(const QString &spool, const QStringList &marks, int timeoutMs)
{
    std::map<QString, QString> found;
    QElapsedTimer clock;
    clock.start();
    while (found.size() < size_t(marks.size()) && clock.elapsed() < timeoutMs) {
        const QStringList files = QDir(spool).entryList({QStringLiteral("job-*")}, QDir::Files);
        for (const QString &name : files) {
            const QString path = QDir(spool).filePath(name);
            bool known = false;
            for (const auto &entry : found)
                known = known || entry.second == path;
            if (known)
                continue;
            for (const PdfPage &page : readPdfWords(path)) {
                for (const QString &mark : marks) {
                    if (page.find(mark))
                        found[mark] = path;
                }
            }
        }
        if (found.size() < size_t(marks.size()))
            QThread::msleep(200);
    }
    return found;
}

TEST(PrintToCups, EachDocumentIsAJobOfItsOwn)
{
    // Named before anything asks CUPS for its printers.
    PrivateCups cups;
    const int started = cups.start();
    if (started == PrivateCups::kCannotRun)
        GTEST_SKIP() << "no CUPS scheduler of the test's own (it needs root and CUPS)";
    ASSERT_EQ(started, 0) << cups.output().toStdString();
    ASSERT_FALSE(QPrinterInfo::printerInfo(PrivateCups::kQueue).isNull());

    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setPrinterName(PrivateCups::kQueue);
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(qprinter.outputFormat(), QPrinter::NativeFormat);
    QtPrinter printer(qprinter);
    ASSERT_FALSE(printer.printsToFile());

    // Marks unique to this run, each to find its document among the jobs.
    const QString run = QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
    QStringList marks;
    TestWindow window;
    const float originLeft = -799, originTop = -448;
    for (int document = 1; document <= 3; ++document) {
        marks << QStringLiteral("J%1X%2").arg(run).arg(document);
        window.labels[0]->setText(marks.back());
        printer.setOrientation(Orientation::Landscape);
        EXPECT_EQ(printer.pageWidth(), 16838);
        printer.setOrigin(originLeft, originTop);
        printer.printForm(window);
        printer.endDoc();
    }
    printer.endRun();

    const std::map<QString, QString> jobs = waitForJobs(cups.jobsFolder(), marks, 60000);
    ASSERT_EQ(jobs.size(), size_t(3)) << "not every document arrived as a job";
    QStringList files;
    for (const QString &mark : marks) {
        const QString file = jobs.at(mark);
        EXPECT_FALSE(files.contains(file)) << "two documents in one job";
        files << file;
        const std::vector<PdfPage> pages = readPdfWords(file);
        ASSERT_EQ(pages.size(), size_t(1)) << file.toStdString();
        EXPECT_GT(pages[0].width, pages[0].height) << "landscape";
        expectWindowOnPage(pages[0], mark, originLeft, originTop);
        expectLinesOnPaper(file, 1, originLeft, originTop);
        // The other documents' marks are not in this job.
        for (const QString &other : marks)
            EXPECT_EQ(pages[0].find(other) != nullptr, other == mark);
    }
}

} // namespace
} // namespace tombola
