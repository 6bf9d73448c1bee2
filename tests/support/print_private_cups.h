// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A CUPS scheduler of the test process's own, started and stopped by
// tools/cups-test-queue.sh in a folder of its own, so that a test may refuse
// jobs or stop the scheduler in the middle of a run without disturbing
// anyone. Its queue "tombola-test" keeps every job as a file. The test that
// includes this defines TOMBOLA_QUEUE_TOOL as the path of the tool.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <csignal>

namespace tombola::testing {

class PrivateCups
{
public:
    static constexpr int kCannotRun = 77;
    inline static const QString kQueue = QStringLiteral("tombola-test");

    // libcups reads CUPS_SERVER once, at its first use in the process: the
    // scheduler must be named before anything prints, and keeps its socket
    // through every restart. PRINTER makes its queue the default.
    PrivateCups() : m_folder(QStringLiteral("/tmp/tombola-cups-XXXXXX"))
    {
        qputenv("CUPS_SERVER", m_folder.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
        qputenv("PRINTER", kQueue.toLocal8Bit());
    }
    ~PrivateCups() { stop(); }
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // Starts the scheduler with an empty queue that accepts jobs. Returns
    // the tool's exit status: 0, or kCannotRun where CUPS cannot be run.
    // With history the scheduler keeps the jobs that ended, to be asked
    // about.
    int start(bool history = false)
    {
        QDir(jobsFolder()).removeRecursively();
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments = {QStringLiteral("private-start"), m_folder.path()};
        if (history)
            arguments << QStringLiteral("history");
        tool.start(QStringLiteral(TOMBOLA_QUEUE_TOOL), arguments);
        tool.waitForFinished(60000);
        m_output = QString::fromLocal8Bit(tool.readAll());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
    void stop()
    {
        QProcess::execute(QStringLiteral(TOMBOLA_QUEUE_TOOL),
                          {QStringLiteral("private-stop"), m_folder.path()});
    }
    // Sends the scheduler a signal: SIGSTOP leaves it holding its socket
    // without an answer, as a scheduler that hangs would, until SIGCONT.
    bool signal(int number) const
    {
        QFile file(m_folder.filePath(QStringLiteral("cupsd.pid")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const int pid = QString::fromLatin1(file.readAll()).trimmed().toInt();
        return pid > 0 && ::kill(pid, number) == 0;
    }
    // What the tool said as it started.
    QString output() const { return m_output; }

    // Runs a CUPS command on this scheduler, e.g. cupsreject QUEUE.
    static bool command(const QString &program, const QStringList &arguments)
    {
        return QProcess::execute(program, arguments) == 0;
    }

    QString folder() const { return m_folder.path(); }
    QString jobsFolder() const { return m_folder.filePath(QStringLiteral("jobs")); }

    // The files of the jobs that arrived, oldest first.
    QStringList jobs() const
    {
        QStringList names = QDir(jobsFolder()).entryList({QStringLiteral("job-*")}, QDir::Files);
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return a.mid(4).toInt() < b.mid(4).toInt(); });
        for (QString &name : names)
            name = QDir(jobsFolder()).filePath(name);
        return names;
    }
    // The title, copies and options the backend got with a job's file.
    QStringList optionsOf(const QString &jobFile) const
    {
        QFile file(QString(jobFile).replace(QStringLiteral("/job-"), QStringLiteral("/options-")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until at least this many jobs have arrived or the time is up.
    bool waitForJobs(int count, int timeoutMs = 60000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (jobs().size() < count) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    // Waits until the queue has no job left to pass to its backend.
    static void waitUntilDrained(int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
            lpstat.waitForFinished(10000);
            if (lpstat.readAllStandardOutput().trimmed().isEmpty())
                return;
            QThread::msleep(100);
        }
    }

private:
    QTemporaryDir m_folder;
    QString m_output;
};

} // namespace tombola::testing
