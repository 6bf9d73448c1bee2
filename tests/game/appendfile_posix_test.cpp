// AppendFile against the faults a POSIX system can stage: a device that is
// always full, a small file system filling up, a file size limit, a folder
// the user may not write in, a pipe or a socket where a file should be, a
// name taken, and the writer's lock seen from another process.
#include "game/appendfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tombola::game {
namespace {

namespace fs = std::filesystem;

// Turns the outcome of an action into a string, so that success and failure can both be checked
// with one comparison. An exception of another type is not caught here and goes on to the caller.
std::string messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileError &e) {
        return e.what();
    }
    return "(no FileError)";
}

// Runs body in a child process; its exit status, or -1 when it died.
int inChild(const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and does not flush the stdio buffers copied from the parent,
    // so the child cannot repeat the parent's output or run on into the remaining tests.
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AppendFilePosixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, hence the writable string and data();
        // the folder's real name is known only after the call.
        std::string name = (fs::temp_directory_path() / "tombola-append-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_folder = name;
    }
    void TearDown() override
    {
        // The mount has to go first, since a folder that is still a mount point cannot be removed.
        // MNT_DETACH takes it out of the tree even if a file in it is still open.
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    // Set only after a successful mount, so TearDown does not try to unmount an ordinary folder.
    bool m_mounted = false;
};

TEST_F(AppendFilePosixTest, ADeviceWithNoRoomSaysTheDiskIsFull)
{
    // /dev/full can be opened, but each write to it fails with ENOSPC, so the message speaks of
    // writing and not of opening.
    EXPECT_EQ(messageOf([] { AppendFile("/dev/full").append("estratto;17\n"); }),
              "Spazio su disco esaurito: impossibile scrivere il file «/dev/full».");
}

TEST_F(AppendFilePosixTest, AFullFileSystemLeavesWholeLinesOnly)
{
    // Mounting needs privileges that an ordinary user lacks; the test is then skipped, not failed.
    if (::mount("tombola-test", m_folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << std::strerror(errno) << ")";
    m_mounted = true;
    const fs::path filler = m_folder / "altro";
    // Takes 8192 of the 65536 bytes, a reserve to be given back later. The 57344 left hold at most
    // five appends of 10000 bytes, so the sixth runs out of room partway.
    AppendFile(filler).append(std::string(8192, 'y'));
    const fs::path path = m_folder / "registro.csv";
    AppendFile file(path);
    const std::string line = std::string(999, 'x') + "\n";
    std::string tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines += line;

    // Ten lines at a time until the disk is full: the last append, partly
    // written, is taken back whole.
    std::string written;
    std::string message;
    // The bound ends the loop if the disk never fills. Even 100 appends make 1000000 bytes, still
    // under the 1 << 20 limit given to readWholeFile below.
    for (int i = 0; i < 100 && message.empty(); ++i) {
        message = messageOf([&] { file.append(tenLines); });
        if (message == "(no FileError)") {
            written += tenLines;
            // An empty message means "go on" to the loop condition, so the success marker must be
            // cleared; a real error stays and ends the loop.
            message.clear();
        }
    }
    EXPECT_EQ(message, "Spazio su disco esaurito: impossibile scrivere il file «" + path.string() + "».");
    // Without one successful append, the comparison below would only match an empty file with an
    // empty string.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(readWholeFile(path, 1 << 20), written);

    // Once there is room again the file goes on where it was.
    fs::remove(filler);
    // Uses the same AppendFile object that has just failed: an error must not make it unusable.
    EXPECT_EQ(messageOf([&] { file.appendDurably(line); }), "(no FileError)");
    EXPECT_EQ(readWholeFile(path, 1 << 20), written + line);
}

TEST_F(AppendFilePosixTest, TheSizeLimitOfTheProcessIsTold)
{
    const fs::path path = m_folder / "diario.txt";
    // The signal setting and the size limit hold for a whole process, so they are confined to a
    // child. Its findings come back as exit codes, because a failed expectation there would not
    // reach the parent.
    const int status = inChild([&] {
        // By default SIGXFSZ kills the process; when it is ignored, the write fails with EFBIG
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 10;
        AppendFile file(path);
        file.append(std::string(2999, 'a') + "\n");
        // The first line fills 3000 of 4096 bytes, so only 1096 of these 3000 can fit. The size
        // must be back at 3000 afterwards.
        const std::string message = messageOf([&] { file.append(std::string(2999, 'b') + "\n"); });
        if (message
            != "Il file ha raggiunto la dimensione massima consentita: impossibile scrivere il file «"
                + path.string() + "».")
            return 11;
        return fs::file_size(path) == 3000 ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << "10: no limit set, 11: another message, 12: a partial line left";
}

TEST_F(AppendFilePosixTest, AFolderTheUserMayNotWriteIn)
{
    const fs::path locked = m_folder / "chiusa";
    fs::create_directories(locked);
    // mkdtemp gives access to the owner alone. The execute bits let the child's other user pass
    // through, so that the refusal comes from the locked folder itself.
    fs::permissions(m_folder, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    // Replaces all the permission bits, leaving nobody write permission. TearDown can still delete
    // the folder, as it stays empty and its removal needs write permission only on m_folder.
    fs::permissions(locked,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int status = inChild([&] {
        // Root writes anywhere: be an ordinary user for the try.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 10;
        const std::string expected
            = "Permesso negato: impossibile aprire il file «" + (locked / "x.csv").string() + "».";
        if (const std::string message = messageOf([&] { AppendFile file(locked / "x.csv"); });
            message != expected) {
            // stderr is unbuffered, so the text gets out even though _exit flushes nothing.
            std::fprintf(stderr, "%s\n", message.c_str());
            return 11;
        }
        const std::string folder
            = "Permesso negato: impossibile creare la cartella «" + (locked / "registri").string() + "».";
        // Here a folder is missing as well, so the failure comes at its creation and the message
        // names the folder, not the file.
        return messageOf([&] { AppendFile file(locked / "registri" / "x.csv"); }) == folder ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << "10: could not leave root, 11/12: another message";
}

// A pipe, a socket or a device where a register or a journal should be is
// refused at once with its reason, never waited on: each try runs in a
// child that an alarm ends if it blocks.
TEST_F(AppendFilePosixTest, WhatIsNoFileIsRefusedAtOnce)
{
    const fs::path fifo = m_folder / "registro.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = m_folder / "partita.txt";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

    struct Case
    {
        const char *what;
        std::function<void()> action;
        std::string message;
    };
    const std::string pipe
        = "Non è un file ma una pipe (FIFO), che il programma non legge per non restare in "
          "attesa: impossibile ";
    const Case cases[] = {
        {"reading a pipe", [&] { readWholeFile(fifo, 1000); },
         pipe + "leggere il file «" + fifo.string() + "»."},
        {"appending to a pipe", [&] { AppendFile file(fifo); },
         pipe + "aprire il file «" + fifo.string() + "»."},
        {"asking a pipe whether it is being written", [&] { beingWritten(fifo); },
         pipe + "leggere il file «" + fifo.string() + "»."},
        {"reading a socket", [&] { readWholeFile(socketPath, 1000); },
         "Non è un file ma un socket, che il programma non legge: impossibile leggere il file «"
             + socketPath.string() + "»."},
        {"reading a device", [] { readWholeFile("/dev/zero", 1000); },
         "Non è un file ma un dispositivo, che il programma non legge: impossibile leggere il file "
         "«/dev/zero»."},
    };
    for (const Case &c : cases) {
        const int status = inChild([&] {
            ::alarm(5);
            const auto begin = std::chrono::steady_clock::now();
            const std::string message = messageOf(c.action);
            if (std::chrono::steady_clock::now() - begin > std::chrono::seconds(1))
                return 2;
            if (message != c.message) {
                std::fprintf(stderr, "%s\n", message.c_str());
                return 3;
            }
            return 0;
        });
        EXPECT_EQ(status, 0) << c.what << " (-1: blocked, 2: slow, 3: another message)";
    }
    ::close(listener);
}

// A file made new never takes over what is there: a file of the same name
// or a link to elsewhere stays as it is, and NameTaken says so.
TEST_F(AppendFilePosixTest, ANewFileNeverWritesIntoANameTaken)
{
    const fs::path taken = m_folder / "registro.csv";
    AppendFile(taken).append("del padrone di casa\n");
    const fs::path link = m_folder / "partita.txt";
    const fs::path elsewhere = m_folder / "altrove.txt";
    fs::create_symlink(elsewhere, link);

    for (const fs::path &path : {taken, link}) {
        try {
            AppendFile file(path, AppendFile::Opening::CreateNew);
            ADD_FAILURE() << path << " was opened";
        } catch (const NameTaken &e) {
            EXPECT_EQ(std::string(e.what()), "Il file «" + path.string() + "» esiste già.");
        }
    }
    EXPECT_EQ(readWholeFile(taken, 100), "del padrone di casa\n");
    EXPECT_FALSE(fs::exists(elsewhere));

    AppendFile made(m_folder / "nuova" / "registro.csv", AppendFile::Opening::CreateNew);
    made.appendDurably("prima\n");
    EXPECT_EQ(readWholeFile(m_folder / "nuova" / "registro.csv", 100), "prima\n");
}

// The writer's lock, asked from another process without waiting: held from
// the moment it is taken to the writer's end, a kill -9 included.
TEST_F(AppendFilePosixTest, TheWritersLockIsSeenFromAnotherProcess)
{
    const fs::path path = m_folder / "registro.csv";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        AppendFile file(path, AppendFile::Opening::CreateNew);
        file.append("riga\n");
        const char taken = file.lockForWriting() ? 'y' : 'n';
        if (::write(ready[1], &taken, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    // Asked by this process and by a third one.
    EXPECT_TRUE(beingWritten(path));
    EXPECT_EQ(inChild([&] { return beingWritten(path) ? 0 : 1; }), 0);
    // Another writer cannot take it, and does not wait for it.
    {
        AppendFile second(path);
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(second.lockForWriting());
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    }

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_FALSE(beingWritten(path));
    EXPECT_EQ(inChild([&] { return beingWritten(path) ? 1 : 0; }), 0);
    // A writer that closes its file lets go of the lock too.
    {
        AppendFile again(path);
        EXPECT_TRUE(again.lockForWriting());
        EXPECT_EQ(inChild([&] { return beingWritten(path) ? 0 : 1; }), 0);
    }
    EXPECT_FALSE(beingWritten(path));
    ::close(ready[0]);
    ::close(ready[1]);
}

// One process at a time holds a folder, read-only or not; the next is told
// at once, and takes it once the first has ended, even by kill -9.
TEST_F(AppendFilePosixTest, AFolderIsHeldByOneProcessAtATime)
{
    const fs::path folder = m_folder / "dati";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const FolderLock lock(folder);
        const char held = lock.held() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(FolderLock(folder).held());
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    EXPECT_EQ(inChild([&] { return FolderLock(folder).held() ? 1 : 0; }), 0);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    {
        const FolderLock mine(folder);
        EXPECT_TRUE(mine.held());
        EXPECT_EQ(inChild([&] { return FolderLock(folder).held() ? 1 : 0; }), 0);
    }
    EXPECT_EQ(inChild([&] { return FolderLock(folder).held() ? 0 : 1; }), 0);
    EXPECT_THROW(FolderLock(m_folder / "assente"), FileError);
    fs::permissions(folder, fs::perms::owner_all);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
} // namespace tombola::game
