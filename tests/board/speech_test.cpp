// SPDX-License-Identifier: GPL-3.0-or-later
// The real voice: Qt's text to speech through a speech-dispatcher of the
// test's own, whose espeak-ng output goes into a file instead of a sound
// card. Skips where the machine cannot run speech-dispatcher.
#include "board/voice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace tombola::board {
namespace {

// A home of the test's own: speech-dispatcher's settings (ALSA output, the
// espeak-ng module, no spawning of a daemon behind the test's back) and an
// ALSA default device that writes what it plays into a file.
class SpeechHome
{
public:
    SpeechHome()
    {
        QDir().mkpath(config() + "/speech-dispatcher");
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(config() + "/speech-dispatcher/speechd.conf",
              "AudioOutputMethod \"alsa\"\nAudioALSADevice \"default\"\nDefaultModule \"espeak-ng\"\n"
              "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDisableAutoSpawn\n");
        write(m_dir.filePath(".asoundrc"),
              QStringLiteral("pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                             "  file \"%1\"\n  format \"raw\"\n}\n")
                  .arg(audio())
                  .toUtf8());
        // libspeechd and ALSA read these when the voice connects.
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
    }
    ~SpeechHome()
    {
        if (running()) {
            ::kill(m_daemon, SIGTERM);
            if (!waitForExit(5000)) {
                ::kill(m_daemon, SIGKILL);
                waitForExit(2000);
            }
        }
    }
    SpeechHome(const SpeechHome &) = delete;
    SpeechHome &operator=(const SpeechHome &) = delete;

    QString config() const { return m_dir.filePath("config"); }
    QString runtime() const { return m_dir.filePath("runtime"); }
    QString audio() const { return m_dir.filePath("audio.raw"); }

    // Starts speech-dispatcher; false with the reason when it cannot run.
    bool startDaemon(QString &why)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (program.isEmpty()) {
            why = QStringLiteral("speech-dispatcher is not installed");
            return false;
        }
        // Spawned rather than started with QProcess, whose clone() the
        // ThreadSanitizer build cannot follow.
        const QByteArray path = QFile::encodeName(program);
        const QByteArray logFile = QFile::encodeName(m_dir.filePath("speechd.log"));
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logFile.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        char *arguments[] = {const_cast<char *>(path.constData()), const_cast<char *>("-s"),
                             const_cast<char *>("-t"), const_cast<char *>("0"), nullptr};
        const int failed = posix_spawn(&m_daemon, path.constData(), &files, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&files);
        if (failed != 0) {
            m_daemon = -1;
            why = QStringLiteral("speech-dispatcher did not start: ")
                + QString::fromLocal8Bit(std::strerror(failed));
            return false;
        }
        const QString socket = runtime() + "/speech-dispatcher/speechd.sock";
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket) && waited.elapsed() < 10000 && running())
            QTest::qWait(50);
        if (!QFileInfo::exists(socket)) {
            why = QStringLiteral("speech-dispatcher did not start: ") + log();
            return false;
        }
        return true;
    }

    QString log() const
    {
        QFile file(m_dir.filePath("speechd.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(2000)) : QString();
    }

private:
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    bool running()
    {
        if (m_daemon <= 0)
            return false;
        int status = 0;
        if (::waitpid(m_daemon, &status, WNOHANG) == 0)
            return true;
        m_daemon = -1;
        return false;
    }
    bool waitForExit(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (running() && waited.elapsed() < ms)
            QThread::msleep(20);
        return !running();
    }

    QTemporaryDir m_dir;
    pid_t m_daemon = -1;
};

bool speechdPlugin()
{
    return QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"));
}

// How long the voice takes to get ready, and the longest the window's
// thread went without handling its events meanwhile.
struct Readiness
{
    qint64 readyMs = -1;
    qint64 longestStallMs = 0;
};

Readiness waitForVoice(Voice &voice, QSignalSpy &ready, QSignalSpy &unavailable)
{
    Readiness readiness;
    QElapsedTimer since, beat;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { readiness.longestStallMs = std::max(readiness.longestStallMs, beat.restart()); });
    since.start();
    beat.start();
    ticker.start();
    voice.prepare();
    while (ready.isEmpty() && unavailable.isEmpty() && since.elapsed() < 30000)
        QTest::qWait(5);
    readiness.readyMs = since.elapsed();
    return readiness;
}

TEST(Speech, TheItalianVoiceCallsANumberIntoTheAudioOutput)
{
    if (!speechdPlugin())
        GTEST_SKIP() << "Qt's speech-dispatcher plugin is not installed";
    SpeechHome home;
    QString why;
    if (!home.startDaemon(why))
        GTEST_SKIP() << why.toStdString();

    SpeechVoice voice;
    QSignalSpy ready(&voice, &Voice::ready);
    QSignalSpy unavailable(&voice, &Voice::unavailable);
    const Readiness readiness = waitForVoice(voice, ready, unavailable);
    ASSERT_EQ(unavailable.size(), 0) << unavailable.value(0).value(0).toString().toStdString() << "\n"
                                     << home.log().toStdString();
    ASSERT_EQ(ready.size(), 1) << "no voice after " << readiness.readyMs << " ms";
    std::printf("voice ready after %lld ms; the window's thread never stood still longer than %lld ms\n",
                static_cast<long long>(readiness.readyMs), static_cast<long long>(readiness.longestStallMs));

    voice.say(QStringLiteral("Trentatré. I capelli in testa."));
    // The audio is written as it is played: wait until it stops growing.
    QElapsedTimer waited;
    waited.start();
    qint64 size = 0, stableSince = 0;
    while (waited.elapsed() < 15000) {
        QTest::qWait(100);
        const qint64 now = QFileInfo(home.audio()).size();
        if (now > 0 && now == size) {
            if (waited.elapsed() - stableSince > 500)
                break;
        } else {
            size = now;
            stableSince = waited.elapsed();
        }
    }
    // 22050 samples of two bytes a second: a phrase of a second or more.
    EXPECT_GT(size, 40000) << home.log().toStdString();
    std::printf("audio of the call: %lld bytes\n", static_cast<long long>(size));
}

// The plugin is there but no daemon runs and none may be spawned: the
// voice says why at once, and what it is asked to say is dropped.
TEST(Speech, WithoutADaemonTheVoiceSaysItIsMissing)
{
    if (!speechdPlugin())
        GTEST_SKIP() << "Qt's speech-dispatcher plugin is not installed";
    SpeechHome home;
    SpeechVoice voice;
    QSignalSpy ready(&voice, &Voice::ready);
    QSignalSpy unavailable(&voice, &Voice::unavailable);
    waitForVoice(voice, ready, unavailable);
    EXPECT_EQ(ready.size(), 0);
    ASSERT_EQ(unavailable.size(), 1);
    EXPECT_TRUE(unavailable[0][0].toString().startsWith(QStringLiteral("Nessuna voce disponibile")))
        << unavailable[0][0].toString().toStdString();
    voice.say(QStringLiteral("Novanta."));
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(home.audio()));
}

} // namespace
} // namespace tombola::board
