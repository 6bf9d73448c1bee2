// AppendFile against the faults a POSIX system can stage: a device that is
// always full, a small file system filling up, a file size limit, a folder
// the user may not write in.
#include "game/appendfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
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

} // namespace
} // namespace tombola::game
