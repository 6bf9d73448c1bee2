// SPDX-License-Identifier: GPL-3.0-or-later
// Prints a run of 30 sheets from the real sheet window, through the real Qt
// platform, to the default CUPS queue (the crash test names its scheduler
// and queue in CUPS_SERVER and PRINTER), keeping the run's register in the
// folder given, and tells on standard output where the run is: "pagina N"
// as page N begins, "invio N" just before its job goes to the print
// service, "fine" once the run has ended well. The crash test kills it at a
// moment it picks from these lines.
#include "designer/defaultstyle.h"
#include "sheet/frmcart.h"
#include "support/crash_report.h"
#include "support/print_real_platform.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tombola::testing {
namespace {

constexpr int kSheets = 30;

// The run's progress window, telling each page as it begins.
class ReportedProgress : public Progress
{
public:
    explicit ReportedProgress(std::unique_ptr<Progress> shown) : m_shown(std::move(shown)) {}

    void setPage(int page, int total) override
    {
        report("pagina " + std::to_string(page) + "\n");
        if (m_shown)
            m_shown->setPage(page, total);
    }
    bool cancelled() const override { return m_shown && m_shown->cancelled(); }

private:
    std::unique_ptr<Progress> m_shown;
};

class ReportingPlatform : public RealPlatform
{
public:
    std::unique_ptr<Progress> openProgress(QWidget *owner) override
    {
        return std::make_unique<ReportedProgress>(RealPlatform::openProgress(owner));
    }
};

int printRun(const QString &folder)
{
    ReportingPlatform platform;
    platform.watched().beforeJob = [](int page) { report("invio " + std::to_string(page) + "\n"); };
    frmCart window(platform, defaultCardStyle());
    window.keepRegisters(folder);
    window.printRun().totale = 6 * kSheets;
    window.cmdOK_Click();
    if (!platform.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform.messages.join(QLatin1Char('\n'))));
        return 1;
    }
    report("fine\n");
    return 0;
}

} // namespace
} // namespace tombola::testing

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: register_crash_driver FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    return tombola::testing::printRun(QString::fromLocal8Bit(argv[1]));
}
