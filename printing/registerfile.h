#pragma once

#include "printing/printrun.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace tombola {

namespace game {
class AppendFile;
}

// Keeps the register of the print runs (registro delle cartelle): every card
// of every page that reached paper, one file per run in a folder of their
// own, named from the run's start ("registro-2026-12-18_21-05-33.csv").
// On a printer each page's cards reach the operating system before the page
// is sent and its fate follows once known (printed, or not), so a program
// killed in the middle of a run leaves every card that reached the printer,
// at most the last page's marked as perhaps not printed. Into a file the
// cards are written once the file is complete. The register reaches the
// disk when the run ends. A page given up while sent stays as being sent;
// what the printer says of the pages later is added to the run's file. A run that prints no page leaves no
// file. A file that cannot be written throws with the reason in Italian, which stops the run.
class RegisterFile : public PrintRecord
{
public:
    using Clock = std::function<QDateTime()>;

    explicit RegisterFile(QString folder, Clock now = &QDateTime::currentDateTime);
    ~RegisterFile() override;

    void runStarted(int pages) override;
    void sheetSending(const SheetCards &cards) override;
    void sheetsPrinted(std::span<const SheetCards> sheets) override;
    void sheetInDoubt() override;
    void runEnded() override;
    std::unique_ptr<PageVerdicts> verdictsOfRun() override;

private:
    // Makes the run's file, or throws with the reason for the user.
    void open();
    // Appends the lines, after the first line of the file when it is new,
    // or throws with the reason for the user.
    void write(std::string lines);
    [[noreturn]] void fail(const char *reason) const;

    QString m_folder;
    Clock m_now;
    QDateTime m_runStart;
    QString m_path; // the file of the run in progress
    std::unique_ptr<game::AppendFile> m_file;
    int m_pagesSent = 0;
    bool m_printed = false; // a page of the run reached paper
    std::deque<int> m_pending; // pages sent and not yet heard of, oldest first
    bool m_inDoubt = false; // a page was given up while sent
    QString m_endedPath; // the file of the run ended last, kept
};

} // namespace tombola
