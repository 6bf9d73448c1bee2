// SPDX-License-Identifier: GPL-3.0-or-later
// Times the longest possible print run: the real sheet window, styled with
// the designer's defaults, printed page after page through the Qt printer
// into one PDF file. Prints pages per second, bytes per page and the peak
// memory at page 1000 and at the end, which must not grow with the pages.
// With --register the run also keeps its register of cards, as the program
// does, in a temporary folder; with --cups it also times runs of ten pages
// sent to the "tombola-test" queue, with and without the register (whose
// pages are made durable before each is sent), in interleaved pairs; with
// --limit it also times the floor of a run into a file, the same pages
// written straight into a minimal PDF file (limitwriter.h), and prints how
// many times longer the program takes.
//
//   bench_printing [--pages N] [--out FILE] [--no-progress] [--register] [--cups] [--limit]
#include "designer/frmscegli.h"
#include "limitwriter.h"
#include "platform/pictures.h"
#include "platform/platform.h"
#include "platform/qtprinter.h"
#include "printing/printrun.h"
#include "sheet/frmcart.h"
#include "support/forwarding_platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tombola {
namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The real progress window (or none), noting the peak memory as a page begins.
class MeasuredProgress : public Progress
{
public:
    MeasuredProgress(std::unique_ptr<Progress> real, long &peakAt1000)
        : m_real(std::move(real))
        , m_peakAt1000(peakAt1000)
    {}
    void setPage(int page, int total) override
    {
        if (page == 1001)
            m_peakAt1000 = peakKilobytes();
        if (m_real)
            m_real->setPage(page, total);
    }
    bool cancelled() const override { return m_real && m_real->cancelled(); }

private:
    std::unique_ptr<Progress> m_real;
    long &m_peakAt1000;
};

// The desktop of the real program, with the printer dialog confirmed at
// once on a printer chosen beforehand, and no one to answer the count.
// The program's Qt platform where no one sits at the screen
// (tests/support/forwarding_platform.h), printing into the given printer:
// its dialog confirmed as it opens, every message a failure of the run.
class BenchPlatform : public testing::UnattendedPlatform
{
public:
    explicit BenchPlatform(QPrinter &printer) : m_qprinter(printer), m_printer(printer) {}

    // Confirms the orientation the run preselects, as the real dialog does.
    bool showPrinter(CommonDialog &dialog, QWidget *) override
    {
        m_printer.endRun();
        m_qprinter.setPageOrientation(dialog.orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                                                  : QPageLayout::Landscape);
        return true;
    }
    void showMessage(QWidget *, const QString &title, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        failed = true;
    }
    Printer &printer() override { return m_printer; }
    std::unique_ptr<Progress> openProgress(QWidget *owner) override
    {
        return std::make_unique<MeasuredProgress>(progressWindow ? target().openProgress(owner) : nullptr,
                                                  peakAt1000);
    }

    long peakAt1000 = 0;
    bool progressWindow = true;
    bool failed = false;

private:
    QPrinter &m_qprinter;
    QtPrinter m_printer;
};

struct Run
{
    double seconds = 0;
    double cpu = 0;
    int pages = 0;
};

// One print run of the given pages in a freshly loaded sheet window, which
// keeps its register in the folder unless it is empty.
Run printRun(BenchPlatform &platform, int pages, const QString &registers = {})
{
    frmScegli designer(platform);
    frmCart sheet(platform, designer.cardStyle());
    if (!registers.isEmpty())
        sheet.keepRegisters(registers);
    sheet.show();
    // Let the window settle, as a user would before clicking.
    QEventLoop settle;
    QTimer::singleShot(400, &settle, &QEventLoop::quit);
    settle.exec();
    sheet.printRun().totale = 6 * pages;

    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    sheet.cmdOK_Click();
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.cpu = cpuSeconds() - cpuBefore;
    run.pages = sheet.generator().fogli.value();
    return run;
}

int benchFile(int pages, QString file, bool progressWindow, bool keepRegister, double &seconds)
{
    QTemporaryDir folder;
    const QString registers = keepRegister ? folder.filePath(QStringLiteral("registri")) : QString();
    if (file.isEmpty())
        file = folder.filePath(QStringLiteral("run.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    BenchPlatform platform(printer);
    platform.progressWindow = progressWindow;

    const long peakBefore = peakKilobytes();
    const Run run = printRun(platform, pages, registers);
    const long peakAfter = peakKilobytes();
    const qint64 bytes = QFileInfo(file).size();
    seconds = run.seconds;

    std::printf("pages printed into one PDF: %d (asked %d), %s progress window, %s register\n", run.pages,
                pages, progressWindow ? "with" : "without", keepRegister ? "with" : "without");
    std::printf("time: %.2f s wall, %.2f s cpu; %.1f pages/s wall, %.1f pages/s cpu\n", run.seconds, run.cpu,
                run.pages / run.seconds, run.pages / run.cpu);
    std::printf("file: %lld bytes, %.0f bytes/page\n", static_cast<long long>(bytes),
                run.pages ? double(bytes) / run.pages : 0.0);
    std::printf("peak memory: %ld KB before the run, ", peakBefore);
    if (platform.peakAt1000 > 0)
        std::printf("%ld KB at page 1000, ", platform.peakAt1000);
    std::printf("%ld KB at the end\n", peakAfter);
    if (keepRegister) {
        const QFileInfoList kept = QDir(registers).entryInfoList(QDir::Files);
        std::printf("register: %lld bytes in %lld file(s)\n",
                    kept.isEmpty() ? 0LL : static_cast<long long>(kept.front().size()),
                    static_cast<long long>(kept.size()));
        if (kept.size() != 1)
            return 1;
    }
    return run.pages == pages && !platform.failed ? 0 : 1;
}

// The limit writer on the same number of pages; the program's run took
// programSeconds.
int benchLimit(int pages, double programSeconds)
{
    QTemporaryDir folder;
    const QImage image
        = resourcePicture(QStringLiteral("santa"))->image().convertToFormat(QImage::Format_RGB888);
    bench::LimitPicture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        picture.rgb.insert(picture.rgb.end(), row, row + 3 * image.width());
    }
    const double cpuBefore = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const bench::LimitResult limit
        = bench::writeLimitPdf(folder.filePath(QStringLiteral("limit.pdf")).toStdString(), pages, picture);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("limit writer: %d pages in %.2f s wall, %.2f s cpu; %.1f pages/s wall; %.0f bytes/page\n",
                limit.pages, seconds, cpu, limit.pages / seconds, double(limit.bytes) / limit.pages);
    std::printf("program/limit: %.2f\n", programSeconds / seconds);
    return limit.written && limit.pages == pages ? 0 : 1;
}

int benchCups()
{
    const QString queue = QStringLiteral("tombola-test");
    if (!QPrinterInfo::availablePrinterNames().contains(queue)) {
        std::printf("cups: no queue %s (start it with tools/cups-test-queue.sh start)\n", qPrintable(queue));
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    printer.setPageSize(QPageSize(QPageSize::A4));
    BenchPlatform platform(printer);
    platform.progressWindow = false;
    constexpr int kPages = 10;
    constexpr int kPairs = 7;
    // The register on the disk, where the program keeps it, not in memory.
    QTemporaryDir registers(QDir::homePath() + QStringLiteral("/.tombola-bench-XXXXXX"));
    std::vector<double> plain, kept;
    bool whole = true;
    for (int i = 0; i < kPairs; ++i) {
        const Run a = printRun(platform, kPages);
        const Run b = printRun(platform, kPages, registers.filePath(QStringLiteral("registri")));
        whole = whole && a.pages == kPages && b.pages == kPages;
        plain.push_back(a.seconds / kPages * 1000);
        kept.push_back(b.seconds / kPages * 1000);
    }
    std::sort(plain.begin(), plain.end());
    std::sort(kept.begin(), kept.end());
    const double p = plain[kPairs / 2], k = kept[kPairs / 2];
    std::printf("cups: a page handed to %s, median of %d runs of %d pages: %.2f ms without the register, "
                "%.2f ms with the durable register (+%.2f ms, %.1f%%)\n",
                qPrintable(queue), kPairs, kPages, p, k, k - p, 100 * (k - p) / p);
    return whole && !platform.failed ? 0 : 1;
}

} // namespace
} // namespace tombola

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int pages = 5461;
    QString file;
    bool cups = false;
    bool progressWindow = true;
    bool keepRegister = false;
    bool limit = false;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pages") && i + 1 < args.size())
            pages = args[++i].toInt();
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            file = args[++i];
        else if (args[i] == QLatin1String("--no-progress"))
            progressWindow = false;
        else if (args[i] == QLatin1String("--register"))
            keepRegister = true;
        else if (args[i] == QLatin1String("--cups"))
            cups = true;
        else if (args[i] == QLatin1String("--limit"))
            limit = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_printing [--pages N] [--out FILE] [--no-progress] [--register] "
                         "[--cups] [--limit]\n");
            return 2;
        }
    }
    if (pages < 1 || pages > 5461) {
        std::fprintf(stderr, "bench_printing: 1 to 5461 pages\n");
        return 2;
    }
    double seconds = 0;
    int status = tombola::benchFile(pages, file, progressWindow, keepRegister, seconds);
    if (limit)
        status |= tombola::benchLimit(pages, seconds);
    if (cups)
        status |= tombola::benchCups();
    return status;
}
