/*
 * Exercises AppendFile, readWholeFile and beingWritten against real files, each test in a scratch
 * folder that the fixture makes before it and removes after it. Tests write through AppendFile, or
 * plant a starting state with a plain stream, then read the whole file back and compare every
 * byte. Several checks hang on object lifetime: inner scopes end a writer so that reopening, or
 * the release of its lock, can be seen. Failures are checked by exception type, and mostly by
 * their Italian message as well.
 */
#include "game/appendfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tombola::game {
namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own under the system's temporary folder.
class AppendFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name tells whose folder it is, and the random number keeps two runs at the same
        // time apart.
        m_folder = fs::temp_directory_path()
            / ("tombola-" + std::string(info->name()) + "-" + std::to_string(std::random_device{}()));
        // Random numbers can repeat, so anything left under the same name goes first; the tests
        // count on starting empty.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static void writePlain(const fs::path &path, const std::string &text)
    {
        // Binary mode keeps "\n" a single byte on Windows too. Opening truncates, so a path can be
        // planted again and again, and the stream's end flushes the text before AppendFile opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    static std::string quoted(const fs::path &path)
    {
        // u8string gives UTF-8 on every system, where string() could follow the local code page.
        // Its characters are char8_t, hence the copy into a plain std::string.
        const std::u8string name = path.u8string();
        return "«" + std::string(name.begin(), name.end()) + "»";
    }

    fs::path m_folder;
};

TEST_F(AppendFileTest, AppendsAcrossReopeningAndCreatesItsFolders)
{
    const fs::path path = m_folder / "registri" / "2026" / "registro.csv";
    {
        AppendFile file(path);
        EXPECT_EQ(file.path(), path);
        file.append("prima\n");
        // Before any sync, another reader already sees it.
        EXPECT_EQ(readWholeFile(path, 100), "prima\n");
        file.appendDurably("seconda\n");
        // An empty append is allowed and leaves no trace: the final comparison finds just the
        // three lines.
        file.append("");
    }
    AppendFile again(path);
    again.appendDurably("terza\n");
    EXPECT_EQ(readWholeFile(path, 100), "prima\nseconda\nterza\n");
}

TEST_F(AppendFileTest, ALineLeftUnfinishedIsCutOnOpening)
{
    struct Case
    {
        const char *what;
        std::string before;
        std::string after;
    };
    const std::string longTail(10000, 'x');
    // What follows the last newline is dropped: "uno\ndue\ntr" keeps 8 bytes and loses "tr". With
    // no newline at all nothing is kept. The 10000-byte tails push the search for that newline far
    // back from the end.
    const Case cases[] = {
        {"a cut line", "uno\ndue\ntr", "uno\ndue\n"},
        {"only a cut line", "tr", ""},
        {"a cut line longer than the reading steps", "uno\n" + longTail, "uno\n"},
        {"a cut line of many steps over one line", longTail + "\n" + longTail, longTail + "\n"},
        {"whole lines", "uno\ndue\n", "uno\ndue\n"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        const fs::path path = m_folder / "diario.txt";
        writePlain(path, c.before);
        // The temporary writer ends with this statement, so the next case can plant its text on
        // the same path.
        AppendFile(path).append("nuova\n");
        EXPECT_EQ(readWholeFile(path, 100000), c.after + "nuova\n") << c.what;
    }
}

TEST_F(AppendFileTest, FailuresAreTold)
{
    const fs::path plain = m_folder / "file";
    writePlain(plain, "0123456789");
    try {
        AppendFile file(plain / "sotto" / "registro.csv");
        ADD_FAILURE() << "a folder inside a file";
    } catch (const FileError &e) {
        const std::string message = e.what();
        // Only the part after the reason is compared, which leaves the wording of the reason
        // itself open.
        EXPECT_NE(message.find(": impossibile creare la cartella «"), std::string::npos) << message;
    }
    try {
        AppendFile file(m_folder);
        ADD_FAILURE() << "a folder opened as a file";
    } catch (const FileError &e) {
        EXPECT_NE(std::string(e.what()).find(": impossibile aprire il file " + quoted(m_folder)),
                  std::string::npos)
            << e.what();
    }

    struct Case
    {
        fs::path path;
        std::uintmax_t limit;
        std::string message;
    };
    // The limit is inclusive: the file holds 10 bytes, so 9 is refused here while 10 reads it
    // whole below.
    const Case cases[] = {
        {m_folder / "manca.csv", 100,
         "Il file o la cartella non esiste: impossibile leggere il file " + quoted(m_folder / "manca.csv")
             + "."},
        {m_folder, 100,
         "Il percorso è una cartella, non un file: impossibile leggere il file " + quoted(m_folder) + "."},
        {plain, 9, "Il file " + quoted(plain) + " è troppo grande: supera 9 byte."},
        {plain, 0, "Il file " + quoted(plain) + " è troppo grande: supera 0 byte."},
    };
    for (const Case &c : cases) {
        try {
            readWholeFile(c.path, c.limit);
            ADD_FAILURE() << c.message;
        } catch (const FileError &e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(readWholeFile(plain, 10), "0123456789");
}

// On every system: a file made new never takes a name that is taken, and
// the writer's lock is seen through another opening of the file (the
// tests of two processes are in appendfile_posix_test.cpp).
TEST_F(AppendFileTest, ANewFileAndTheWritersLock)
{
    const fs::path path = m_folder / "registro.csv";
    writePlain(path, "del padrone di casa\n");
    EXPECT_THROW(AppendFile(path, AppendFile::Opening::CreateNew), NameTaken);
    EXPECT_EQ(readWholeFile(path, 100), "del padrone di casa\n");

    const fs::path fresh = m_folder / "registro-2.csv";
    {
        AppendFile writer(fresh, AppendFile::Opening::CreateNew);
        writer.append("riga\n");
        // Opening and appending take no lock; lockForWriting alone does.
        EXPECT_FALSE(beingWritten(fresh));
        ASSERT_TRUE(writer.lockForWriting());
        EXPECT_TRUE(beingWritten(fresh));
        // Still readable by others while locked.
        EXPECT_EQ(readWholeFile(fresh, 100), "riga\n");
        // A second writer does not get the lock; Windows lets it not even
        // open the file.
        try {
            AppendFile other(fresh);
            EXPECT_FALSE(other.lockForWriting());
        } catch (const FileError &) {}
    }
    EXPECT_FALSE(beingWritten(fresh));
    // A missing file is an error, not a "no".
    EXPECT_THROW(beingWritten(m_folder / "assente.csv"), FileError);
}

} // namespace
} // namespace tombola::game
