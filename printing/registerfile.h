#pragma once

#include "game/register.h"
#include "printing/printrun.h"

#include <QDateTime>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tombola {

namespace game {
class AppendFile;
}

// A new session for a sheet window: random, so that no two windows share
// one, whatever their clocks say.
std::string newSheetSession();

// Keeps the register of the print runs (registro delle cartelle): every card
// of every page that reached paper, one file per run in a folder of their
// own, named from the run's start ("registro-2026-12-18_21-05-33.csv"), a
// name never used before (a file already there is never written into).
// On a printer each page's cards reach the disk before the page is sent and
// its fate follows once known (printed, or not), so a program killed or a
// machine losing power in the middle of a run leaves every card that
// reached the printer, at most the last page's marked as perhaps not
// printed. Into a file the cards are written once the file is complete. The
// file is locked from the run's first page to its end, so that a reader
// can tell a run still going (game::beingWritten). A run that prints no
// page leaves no file. A file that cannot be written throws with the
// reason in Italian, which stops the run.
class RegisterFile : public PrintRecord
{
public:
    using Clock = std::function<QDateTime()>;

    explicit RegisterFile(QString folder, Clock now = &QDateTime::currentDateTime);
    ~RegisterFile() override;

    // The sheet window the runs come from (its session, shared by all its
    // runs) and the look of its cards, written into each run's first line.
    // Without it the runs of this object share a session of their own.
    void setOrigin(std::string sheetWindow, std::optional<game::RunStyle> style);

    void runStarted(int pages) override;
    void sheetSending(const SheetCards &cards) override;
    void sheetsPrinted(std::span<const SheetCards> sheets) override;
    void runEnded() override;

private:
    // Makes the run's file, or throws with the reason for the user.
    void open();
    // Appends the lines, after the first line of the file when it is new,
    // or throws with the reason for the user.
    void write(std::string lines);
    [[noreturn]] void fail(const char *reason) const;

    QString m_folder;
    Clock m_now;
    std::string m_sheetWindow;
    std::optional<game::RunStyle> m_style;
    QDateTime m_runStart;
    QString m_path; // the file of the run in progress
    std::unique_ptr<game::AppendFile> m_file;
    int m_pagesSent = 0;
    bool m_printed = false; // a page of the run reached paper
    std::deque<int> m_pending; // pages sent and not yet heard of, oldest first
};

} // namespace tombola
