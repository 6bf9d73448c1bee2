#pragma once

#include "printing/printrun.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace tombola {

namespace game {
class AppendFile;
}

// Keeps the register of the print runs (registro delle cartelle): every card
// of every page that reached paper, one file per run in a folder of their
// own, named from the run's start ("registro-2026-12-18_21-05-33.csv").
// Each page's cards reach the operating system as soon as the page is
// confirmed, so a program killed in the middle of a run leaves every card
// printed before; the file reaches the disk when the run ends. A run that
// confirms no page leaves no file. A file that cannot be written throws
// with the reason in Italian, which stops the run.
class RegisterFile : public PrintRecord
{
public:
    using Clock = std::function<QDateTime()>;

    explicit RegisterFile(QString folder, Clock now = &QDateTime::currentDateTime);
    ~RegisterFile() override;

    void runStarted(int pages) override;
    void sheetsPrinted(std::span<const SheetCards> sheets) override;
    void runEnded() override;

private:
    void open();
    [[noreturn]] void fail(const char *reason) const;

    QString m_folder;
    Clock m_now;
    QDateTime m_runStart;
    QString m_path; // the file of the run in progress
    std::unique_ptr<game::AppendFile> m_file;
};

} // namespace tombola
