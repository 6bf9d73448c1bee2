// SPDX-License-Identifier: GPL-3.0-or-later
// Print runs of the real sheet window into a PDF file through the real Qt
// platform: on a disk that fills up the run tells it and leaves no
// unreadable file, nor harms an earlier file of the same name; a run ended
// early keeps the pages it printed.
#include "sheet/frmcart.h"
#include "sheet/sheet_fixture.h"
#include "support/pdf_words.h"
#include "support/print_real_platform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace tombola::testing {
namespace {

// A folder on which only a little can be written: a small file system of
// its own where the machine lets the test mount one, else a limit on the
// size of any file the process writes.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes) : m_bytes(kilobytes * 1024)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=%1k").arg(kilobytes),
                                       QStringLiteral("tombola-test"), m_folder.path()})
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    QString path(const QString &name) const { return m_folder.filePath(name); }
    QStringList files() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }
    bool mounted() const { return m_mounted; }

    // Whatever runs inside is held to the disk's size.
    template <typename Action>
    void whileFull(Action action) const
    {
        if (m_mounted) {
            action();
            return;
        }
        // Writing past the limit would otherwise end the process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = rlim_t(m_bytes);
        setrlimit(RLIMIT_FSIZE, &limited);
        action();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    QTemporaryDir m_folder;
    qint64 m_bytes;
    bool m_mounted = false;
};

class FileRun : public ::testing::Test
{
protected:
    // Prints pages of the sheet window into the file, one run.
    void print(const QString &file, int pages, const std::function<void(frmCart &)> &arrange = {})
    {
        platform.whileDialogOpen = [file](QPrintDialog &dialog) { chooseFile(dialog, file); };
        frmCart window(platform, designerDefaults());
        if (arrange)
            arrange(window);
        window.printRun().totale = 6 * pages;
        window.cmdOK_Click();
        EXPECT_FALSE(window.cmdOK().isHidden());
    }

    RealPlatform platform;
};

// A run of 200 pages needs about 600 KB.
constexpr int kDiskKilobytes = 96;
constexpr int kPages = 200;

TEST_F(FileRun, AFullDiskIsToldAndLeavesNoFile)
{
    SmallDisk disk(kDiskKilobytes);
    const QString file = disk.path(QStringLiteral("cartelle.pdf"));
    disk.whileFull([&] { print(file, kPages); });

    ASSERT_EQ(platform.messages.size(), 1);
    const QStringList lines = platform.messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << platform.messages[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("La stampa si è interrotta alla pagina ")))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral(" %1 di").arg(kPages))) << "found only at the end";
    if (disk.mounted())
        EXPECT_EQ(lines[1],
                  QStringLiteral("Spazio su disco esaurito: il file «%1» non è stato salvato.").arg(file))
            << lines[1].toStdString();
    else
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Il file «%1» non è stato salvato: ").arg(file)));
    EXPECT_EQ(lines[2], QStringLiteral("Pagine stampate prima dell'errore: 0 di %1.").arg(kPages));
    // Neither the file nor what was written of it is left behind.
    EXPECT_TRUE(disk.files().isEmpty()) << disk.files().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FileRun, AFullDiskLeavesTheEarlierFileAsItWas)
{
    SmallDisk disk(kDiskKilobytes);
    const QString file = disk.path(QStringLiteral("cartelle.pdf"));
    print(file, 2);
    ASSERT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    disk.whileFull([&] { print(file, kPages); });

    EXPECT_EQ(platform.messages.size(), 1);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    EXPECT_EQ(readPdfWords(file).size(), 2u);
    EXPECT_EQ(disk.files(), QStringList{QStringLiteral("cartelle.pdf")});
}

// Counts the serial numbers on each page of a PDF of sheets: the six that
// are set smaller than the cells' numbers.
std::vector<int> serialsOnPages(const QString &file)
{
    std::vector<int> counts;
    for (const PdfPage &page : readPdfWords(file)) {
        counts.push_back(0);
        for (const PdfWord &word : page.words) {
            bool number = false;
            word.text.toInt(&number);
            if (number && word.yMax - word.yMin <= 12)
                ++counts.back();
        }
    }
    return counts;
}

TEST_F(FileRun, AnnullaKeepsThePagesPrinted)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cartelle.pdf"));
    platform.watched().beforeJob = [this](int page) {
        if (page == 3)
            platform.openedProgress()->cancel();
    };
    print(file, 10);

    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(serialsOnPages(file), std::vector<int>(3, 6));
}

TEST_F(FileRun, TheSerialOverflowKeepsThePagesPrintedAndIsTold)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cartelle.pdf"));
    // Two more sheets can be numbered.
    print(file, 5, [](frmCart &window) { window.generator().seriale = 32767 - 6 * 2; });

    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(
        platform.messages[0].startsWith(QStringLiteral("La stampa si è interrotta alla pagina 3 di 5.\n")));
    EXPECT_TRUE(
        platform.messages[0].endsWith(QStringLiteral("\nPagine stampate prima dell'errore: 2 di 5.")));
    EXPECT_EQ(serialsOnPages(file), std::vector<int>(2, 6));
}

} // namespace
} // namespace tombola::testing
