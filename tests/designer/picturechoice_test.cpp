// Picture choice on the designer: the drive, folder and file lists with real
// folders and files, the picture preview and the hide/show toggle.
#include "designer/filelists.h"
#include "designer/frmscegli.h"

#include "designer/filelists.h"
#include "platform/controls.h"
#include "sheet/frmcart.h"

#include "platform/pictures.h"
#include "support/fake_platform.h"
#include "support/picture_fixtures.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tombola {
namespace {

// Loads real files with the program's own picture reader and records the
// names it was asked for.
class FilePlatform : public testing::FakePlatform
{
public:
    // Names in the order they were asked for. Tests compare the whole list, so an extra load fails
    // them as surely as a missing one.
    QStringList loaded;
    PicturePtr loadPicture(const std::filesystem::path &file) override
    {
        // The name is recorded before the read, so a file that fails to load is counted too:
        // selecting a.jpg and then the broken rotto.jpg leaves two entries.
        loaded.append(QFileInfo(file).filePath());
        return loadPictureFile(file);
    }
};

// The longest time between two ticks of a timer due every 10 ms on the
// window's thread: the longest the window went without answering.
class Ping
{
public:
    Ping()
    {
        // A gap is measured when the tick that ends it runs. If ticks come at 10, 20 and 450 ms,
        // the longest gap becomes 430 at the third one. The lambda holds this object's address, so
        // the object must stay where it was made.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        // The clock starts before the timer, so the zero in m_last stands for this moment and the
        // wait for the first tick counts as a gap as well.
        m_clock.start();
        m_timer.start(10);
    }
    // A stall that is still going on is not included until the next tick has run, so the event
    // loop must turn once more before this is read.
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Permission bits do not stop an administrator. As root, the thread checks
// file access as an ordinary user for as long as this lives (Linux's
// file-system user id; the kernel then drops the override of permissions).
class AsOrdinaryUser
{
public:
    AsOrdinaryUser() : m_root(geteuid() == 0)
    {
        if (m_root)
            setfsuid(kNobody);
    }
    // Going back to id 0 also gives the thread its override of file permissions again, which later
    // clean-up may need.
    ~AsOrdinaryUser()
    {
        if (m_root)
            setfsuid(0);
    }
    // A copy would put the administrator's id back when it died, while the first object was still
    // meant to hold the ordinary one.
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;
    // An invalid id changes nothing and reports the one in force.
    bool active() const { return !m_root || setfsuid(uid_t(-1)) == int(kNobody); }

private:
    static constexpr uid_t kNobody = 65534;
    // Decided once at construction, so the destructor undoes the switch exactly when one was
    // attempted.
    bool m_root;
};

// The smallest valid GIF: one white pixel. Qt reads GIF but cannot write it.
const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                    "D\x01\x00;";

// A pattern is a list of masks split at semicolons, and a name matches when one mask fits it to
// its end: g.jpg.txt fails *.JPG although it contains .jpg, and jpg fails for want of the dot. The
// last rows fix the edges: an empty mask matches nothing, and spaces around a mask are ignored.
TEST(PatternTest, MasksMatchWhateverTheCase)
{
    const struct
    {
        const char *name;
        const char *pattern;
        bool matches;
    } table[] = {
        {"a.jpg", "*.BMP;*.GIF;*.JPG", true},
        {"B.JPG", "*.BMP;*.GIF;*.JPG", true},
        {"c.Bmp", "*.BMP;*.GIF;*.JPG", true},
        {"d.gif", "*.BMP;*.GIF;*.JPG", true},
        {"e.ico", "*.BMP;*.GIF;*.JPG", false},
        {"e.ico", "*.Ico;*.BMP;*.GIF;*.JPG", true},
        {"E.ICO", "*.Ico;*.BMP;*.GIF;*.JPG", true},
        {"f.jpeg", "*.BMP;*.GIF;*.JPG", false},
        {"g.jpg.txt", "*.BMP;*.GIF;*.JPG", false},
        {"jpg", "*.BMP;*.GIF;*.JPG", false},
        {"h.png", "*.BMP;*.GIF;*.JPG", false},
        {"x.gif", "*.GIF;", true},
        {"x.gif", "", false},
        {"a b.jpg", " *.jpg ", true},
    };
    for (const auto &row : table)
        EXPECT_EQ(row.matches, FilePattern(row.pattern).matches(row.name)) << row.name << " " << row.pattern;
}

// A folder that already ends in a separator, such as / or C:/, gets no second one. An empty folder
// gives the bare file name, because a leading separator would move the file to the root.
TEST(PatternTest, JoinPutsOneSeparatorBetweenFolderAndFile)
{
    const struct
    {
        const char *folder;
        const char *joined;
    } table[] = {
        {"/", "/a.BMP"},     {"/home/anna", "/home/anna/a.BMP"}, {"/home/anna/", "/home/anna/a.BMP"},
        {"C:/", "C:/a.BMP"}, {"D:/Foto", "D:/Foto/a.BMP"},       {"", "a.BMP"},
    };
    // Going through QFileInfo brings the joined path back to text with forward slashes, so one
    // table serves whichever separator the system uses.
    const auto joined
        = [](const QString &folder) { return QFileInfo(joinFolderFile(folder, "a.BMP")).filePath(); };
    for (const auto &row : table) {
        EXPECT_EQ(QString::fromLatin1(row.joined), joined(row.folder)) << row.folder;
        // A folder written with the system's own separators joins alike.
        EXPECT_EQ(QString::fromLatin1(row.joined), joined(QDir::toNativeSeparators(row.folder)))
            << row.folder;
    }
}

TEST(VolumeTest, RootComesFirstAndTheCurrentVolumeIsListed)
{
    const QStringList volumes = userVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(QDir::rootPath(), volumes.front());
    // The volume is worked out from the current directory at run time, so the test holds on
    // machines with different mounts.
    EXPECT_TRUE(volumes.contains(QStorageInfo(QDir::currentPath()).rootPath()));
    for (const QString &root : volumes) {
        EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
        // Kernel file systems are mounted like disks but hold no pictures, so they must not appear
        // among the user's volumes.
        EXPECT_FALSE(root.startsWith("/proc") || root.startsWith("/sys")) << root.toStdString();
    }
    // The set drops repeats, so equal sizes mean that no root is listed twice.
    EXPECT_EQ(volumes.size(), QSet<QString>(volumes.begin(), volumes.end()).size());
}

// Each test gets a new temporary folder with the same small set of files, made the current
// directory before the window is built. The names mix upper and lower case and wanted and unwanted
// types, and each picture has its own size, so the size of the preview tells which file was
// loaded.
class PictureChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here or in a helper called from here marks the set-up as failed, and
        // the test body is then not run.
        ASSERT_TRUE(m_temp.isValid());
        m_folder = QDir(m_temp.path()).absolutePath();
        ASSERT_TRUE(QDir(m_folder).mkdir("sub"));
        ASSERT_TRUE(QDir(m_folder).mkdir("Altro"));
        writeImage("a.jpg", QSize(40, 30), "JPG");
        writeImage("B.JPG", QSize(50, 20), "JPG");
        writeImage("c.Bmp", QSize(300, 260), "BMP");
        writeImage("e.ico", QSize(16, 16), "ICO");
        writeImage("f.png", QSize(10, 10), "PNG");
        writeImage("sub/g.ICO", QSize(32, 32), "ICO");
        writeImage("sub/h.BMP", QSize(12, 14), "BMP");
        // The size leaves out the closing zero that the string literal adds. The length has to
        // come from sizeof because the data contains zero bytes, at the first of which a C string
        // would end.
        writeFile("d.gif", QByteArray(kGif, sizeof kGif - 1));
        writeFile("notes.txt", "not a picture");
        writeFile("rotto.jpg", "this text only claims to be a JPEG");
        m_previous = QDir::currentPath();
        // This must come before the window is built, since the lists take their first folder from
        // the current directory.
        ASSERT_TRUE(QDir::setCurrent(m_folder));
        window = std::make_unique<frmScegli>(platform);
        window->show();
        // The helpers send mouse clicks to positions inside the lists, which need a window that is
        // shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes first, then the process leaves the temporary folder. The folder itself
        // is deleted later, with m_temp, and some systems refuse to remove a directory that is
        // still current.
        window.reset();
        QDir::setCurrent(m_previous);
    }

    void writeImage(const QString &name, QSize size, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QDir(m_folder).filePath(name), format)) << name.toStdString();
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(m_folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const frmScegli::Controls &ui() const { return window->controls(); }

    // Clicks the one row with this text. It fails when two rows read alike, as names that are not
    // valid text can; such tests use selectRow instead.
    void selectFile(const QString &name)
    {
        const QList<QListWidgetItem *> found = ui().File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(1, found.size()) << name.toStdString();
        selectRow(ui().File1->row(found.front()));
    }
    void selectRow(int row)
    {
        QListWidgetItem *item = ui().File1->item(row);
        ASSERT_TRUE(item) << row;
        // The item's rectangle is relative to the visible part of the list, so a row scrolled out
        // of sight would put the click outside the viewport.
        ui().File1->scrollToItem(item);
        QTest::mouseClick(ui().File1->viewport(), Qt::LeftButton, {},
                          ui().File1->visualItemRect(item).center());
    }
    // Opens a folder of Dir1 the way a user does, by double-clicking it.
    void openFolder(const QString &path)
    {
        DirList &dirs = *ui().Dir1;
        for (int row = 0; row < dirs.count(); ++row) {
            if (dirs.rowPath(row) != path)
                continue;
            QListWidgetItem *item = dirs.item(row);
            dirs.scrollToItem(item);
            // The point is worked out once, before any click. Opening the folder fills the list
            // anew, so neither the item nor the row number may be used after the double click.
            const QPoint at = dirs.visualItemRect(item).center();
            QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(dirs.viewport(), Qt::LeftButton, {}, at);
            return;
        }
        // This ends the helper but not the test that called it, which goes on to its own checks.
        FAIL() << "no folder entry " << path.toStdString();
    }
    // Lists the test's folder again, with the folders made since it opened.
    void relistFolders()
    {
        // The detour through another folder makes the list read the disk again. It also counts as
        // opening a folder, so from here on the file list includes icons and expectations about
        // its contents must be taken afterwards.
        openFolder(QDir(m_folder).filePath("sub"));
        openFolder(m_folder);
    }

    // Declared before the window, so it is destroyed after it; the window calls it for loads and
    // beeps.
    FilePlatform platform;
    std::unique_ptr<frmScegli> window;
    QString m_folder;

private:
    QTemporaryDir m_temp;
    QString m_previous;
};

TEST_F(PictureChoiceTest, ListsStartInTheCurrentFolderWithoutIcons)
{
    EXPECT_EQ(m_folder, ui().Dir1->path());
    EXPECT_EQ(m_folder, ui().File1->folder());
    EXPECT_EQ(QStringLiteral("*.BMP;*.GIF;*.JPG"), ui().File1->pattern());
    // The order ignores case, with B.JPG between a.jpg and c.Bmp. The broken rotto.jpg is listed
    // because the name alone decides here; the contents are not looked at until it is selected.
    EXPECT_EQ(QStringList({"a.jpg", "B.JPG", "c.Bmp", "d.gif", "rotto.jpg"}), ui().File1->fileNames());
    EXPECT_EQ(QStorageInfo(m_folder).rootPath(), ui().Drive1->drive());
    EXPECT_EQ(QDir::rootPath(), ui().Drive1->volumes().front());

    // The folder list: ancestors down to the current folder, then its subfolders.
    DirList &dirs = *ui().Dir1;
    EXPECT_EQ(QDir::rootPath(), dirs.rowPath(0));
    const int current = dirs.currentRow();
    EXPECT_EQ(m_folder, dirs.rowPath(current));
    EXPECT_EQ(QDir(m_folder).filePath("Altro"), dirs.rowPath(current + 1));
    EXPECT_EQ(QDir(m_folder).filePath("sub"), dirs.rowPath(current + 2));
    // The current row plus its two subfolders end the list, so the count is current + 3 and
    // neither files nor siblings of the folder appear.
    EXPECT_EQ(current + 3, dirs.count());
}

TEST_F(PictureChoiceTest, OpeningAFolderListsItsIconsToo)
{
    const QString sub = QDir(m_folder).filePath("sub");
    openFolder(sub);
    EXPECT_EQ(sub, ui().Dir1->path());
    EXPECT_EQ(sub, ui().File1->folder());
    EXPECT_EQ(QStringLiteral("*.Ico;*.BMP;*.GIF;*.JPG"), ui().File1->pattern());
    EXPECT_EQ(QStringList({"g.ICO", "h.BMP"}), ui().File1->fileNames());

    // Coming back to the starting folder does not restore the first pattern: e.ico, absent when
    // the window opened, is now listed.
    openFolder(m_folder);
    EXPECT_EQ(QStringList({"a.jpg", "B.JPG", "c.Bmp", "d.gif", "e.ico", "rotto.jpg"}),
              ui().File1->fileNames());
}

// Names like a picture's on a pipe or a device are not offered: selecting
// one would block the window for good.
TEST_F(PictureChoiceTest, OnlyRegularFilesAreListed)
{
    const QDir sub(QDir(m_folder).filePath("sub"));
    ASSERT_EQ(0, mkfifo(QFile::encodeName(sub.filePath("pipe.gif")).constData(), 0600));
    // Links are judged by what they lead to: this one and the next end at a pipe and a device and
    // are left out, while alias.bmp leads to a regular file and stays.
    ASSERT_TRUE(QFile::link(sub.filePath("pipe.gif"), sub.filePath("to-pipe.jpg")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), sub.filePath("zero.bmp")));
    ASSERT_TRUE(QFile::link(sub.filePath("h.BMP"), sub.filePath("alias.bmp")));
    openFolder(sub.path());
    EXPECT_EQ(QStringList({"alias.bmp", "g.ICO", "h.BMP"}), ui().File1->fileNames());
}

TEST_F(PictureChoiceTest, SelectingAFileShowsItInThePreviewOnly)
{
    // Pictures are compared by pointer, so these checks show that the card holds the very same
    // object as before, not just one that looks the same.
    const PicturePtr card = ui().Image1[0]->picture();
    selectFile("c.Bmp");
    ASSERT_EQ(QStringList{QDir(m_folder).filePath("c.Bmp")}, platform.loaded);
    ASSERT_TRUE(ui().Image2->picture());
    // A large picture grows the preview past its design box.
    EXPECT_EQ(QSize(300, 260), ui().Image2->size());
    EXPECT_EQ(QPoint(512, 80), ui().Image2->pos());
    EXPECT_EQ(card, ui().Image1[0]->picture());

    selectFile("d.gif");
    // The box follows the picture down as well as up, from 300 by 260 to a single pixel.
    EXPECT_EQ(QSize(1, 1), ui().Image2->size());
    EXPECT_EQ(card, ui().Image1[0]->picture());
    EXPECT_EQ(0, platform.beeps);
}

TEST_F(PictureChoiceTest, KeysSelectFilesAndOpenFolders)
{
    ui().File1->setFocus();
    // Each key that changes the current row loads that file at once: Home gives a.jpg and Down
    // gives B.JPG, two loads in all.
    QTest::keyClick(ui().File1, Qt::Key_Home);
    QTest::keyClick(ui().File1, Qt::Key_Down);
    EXPECT_EQ(QStringList({QDir(m_folder).filePath("a.jpg"), QDir(m_folder).filePath("B.JPG")}),
              platform.loaded);
    EXPECT_EQ(QSize(50, 20), ui().Image2->size());

    DirList &dirs = *ui().Dir1;
    dirs.setFocus();
    // End reaches sub because subfolders come last and Altro sorts before it. Moving there does
    // not open the folder; Return does.
    QTest::keyClick(&dirs, Qt::Key_End);
    QTest::keyClick(&dirs, Qt::Key_Return);
    EXPECT_EQ(QDir(m_folder).filePath("sub"), dirs.path());
    EXPECT_EQ(QStringList({"g.ICO", "h.BMP"}), ui().File1->fileNames());
}

// Typing a folder's name finds it at whatever depth it is drawn.
TEST_F(PictureChoiceTest, TypingAFolderNameFindsIt)
{
    DirList &dirs = *ui().Dir1;
    dirs.setFocus();
    QTest::keyClicks(&dirs, QStringLiteral("su"));
    // The search moves the current row without opening anything, so the path changes after Return
    // and not before.
    EXPECT_EQ(QDir(m_folder).filePath("sub"), dirs.rowPath(dirs.currentRow()));
    QTest::keyClick(&dirs, Qt::Key_Return);
    EXPECT_EQ(QDir(m_folder).filePath("sub"), dirs.path());
}

TEST_F(PictureChoiceTest, TabbingIntoTheFileListLoadsNothing)
{
    ui().Dir1->setFocus(Qt::TabFocusReason);
    // Qt's item views may give the first row the current mark when they receive the focus. That
    // mark must not pass for a choice, or tabbing through the window would load a picture.
    QTest::keyClick(ui().Dir1, Qt::Key_Tab);
    ASSERT_EQ(ui().File1, QApplication::focusWidget());
    EXPECT_EQ(QStringList(), platform.loaded);
    EXPECT_EQ(nullptr, ui().Image2->picture());
    EXPECT_EQ(QString(), ui().File1->fileName());

    // The first Down takes a.jpg and not B.JPG, so arriving by Tab must not use up the first row.
    QTest::keyClick(ui().File1, Qt::Key_Down);
    EXPECT_EQ(QStringList{QDir(m_folder).filePath("a.jpg")}, platform.loaded);
    EXPECT_EQ(QStringLiteral("a.jpg"), ui().File1->fileName());
    EXPECT_EQ(QSize(40, 30), ui().Image2->size());
}

TEST_F(PictureChoiceTest, AFileThatIsNoPictureChangesNothing)
{
    selectFile("a.jpg");
    const PicturePtr preview = ui().Image2->picture();
    ASSERT_TRUE(preview);
    selectFile("rotto.jpg");
    // Both files reached the reader, so the beep comes from a failed load and not from a file that
    // was skipped.
    EXPECT_EQ(2, platform.loaded.size());
    EXPECT_EQ(1, platform.beeps);
    EXPECT_EQ(preview, ui().Image2->picture());
    EXPECT_EQ(QSize(40, 30), ui().Image2->size());
    EXPECT_EQ(m_folder, ui().File1->folder());
    EXPECT_EQ(m_folder, ui().Dir1->path());
}

TEST_F(PictureChoiceTest, AFileThatVanishedChangesNothing)
{
    selectFile("B.JPG");
    const PicturePtr preview = ui().Image2->picture();
    // The list was filled before the removal and still shows the row, so the failure comes when
    // the file is read.
    ASSERT_TRUE(QFile::remove(QDir(m_folder).filePath("a.jpg")));
    selectFile("a.jpg");
    EXPECT_EQ(1, platform.beeps);
    EXPECT_EQ(preview, ui().Image2->picture());
}

TEST_F(PictureChoiceTest, InsertSharesThePreviewPictureAndKeepsThePosition)
{
    // Together these two clicks take the card from its opening place at 16, 64 to 31, 65. An
    // insert that put it back to the design position would therefore show.
    window->Image8_Click();
    window->Image6_Click();
    selectFile("c.Bmp");
    QTest::mouseClick(ui().Command2, Qt::LeftButton);
    const ImageBox &card = *ui().Image1[0];
    EXPECT_EQ(ui().Image2->picture(), card.picture());
    EXPECT_EQ(QSize(300, 260), card.size());
    EXPECT_EQ(31.0f, card.left());
    EXPECT_EQ(65.0f, card.top());
    const CardStyle style = window->cardStyle();
    EXPECT_EQ(ui().Image2->picture(), style.picture);
    EXPECT_TRUE(style.pictureVisible);

    // A second file replaces the preview; the card keeps the first.
    selectFile("B.JPG");
    EXPECT_NE(ui().Image2->picture(), card.picture());
    EXPECT_EQ(QSize(300, 260), card.size());
}

TEST_F(PictureChoiceTest, InsertBeforeAnyLoadLeavesTheCardWithoutAPicture)
{
    // Hiding first shows that an insert makes the card visible again even when the preview is
    // empty. The card then counts as visible but has no picture, and the caption returns to the
    // one for hiding.
    window->Command4_Click();
    window->Command2_Click();
    EXPECT_EQ(nullptr, ui().Image1[0]->picture());
    EXPECT_FALSE(ui().Image1[0]->isHidden());
    EXPECT_EQ(QStringLiteral("CANCELLA IMMAGINE"), ui().Command4->text());
    const CardStyle style = window->cardStyle();
    EXPECT_EQ(nullptr, style.picture);
    EXPECT_TRUE(style.pictureVisible);
}

// Whether the picture shows is the card's own state: the button's caption
// only tells it, and a caption changed from outside changes nothing.
TEST_F(PictureChoiceTest, TheCaptionIsNotWhatHidesThePicture)
{
    // The caption now reads as if the picture were hidden while it is still shown. A handler that
    // went by the caption would show it; this press has to hide it.
    ui().Command4->setText(QStringLiteral("RIPRISTINA"));
    window->Command4_Click();
    EXPECT_TRUE(ui().Image1[0]->isHidden());
    EXPECT_FALSE(window->cardStyle().pictureVisible);
    EXPECT_EQ(QStringLiteral("RIPRISTINA"), ui().Command4->text());
    window->Command4_Click();
    EXPECT_FALSE(ui().Image1[0]->isHidden());
    EXPECT_TRUE(window->cardStyle().pictureVisible);
    EXPECT_EQ(QStringLiteral("CANCELLA IMMAGINE"), ui().Command4->text());
}

// Command4 flips the state and Command2 sets it to visible whatever it was. For 424 the picture is
// hidden, shown by the insert and hidden again, so the row expects RIPRISTINA and false.
TEST_F(PictureChoiceTest, HideAndShowFollowTheToggleTable)
{
    // Presses of Command4 ('4') and Command2 ('2') from the opening state.
    const struct
    {
        const char *presses;
        const char *caption;
        bool visible;
    } table[] = {
        {"", "CANCELLA IMMAGINE", true},   {"4", "RIPRISTINA", false},
        {"44", "CANCELLA IMMAGINE", true}, {"444", "RIPRISTINA", false},
        {"2", "CANCELLA IMMAGINE", true},  {"42", "CANCELLA IMMAGINE", true},
        {"424", "RIPRISTINA", false},      {"4242", "CANCELLA IMMAGINE", true},
        {"22", "CANCELLA IMMAGINE", true},
    };
    for (const auto &row : table) {
        // A new designer for every row, so that no presses carry over. It is not put on the
        // screen, which is why the checks below use isHidden: isVisible is false for any child of
        // a window that is not shown.
        frmScegli designer(platform);
        const auto &controls = designer.controls();
        const PicturePtr original = controls.Image1[0]->picture();
        controls.File1->setCurrentRow(0);
        const PicturePtr preview = controls.Image2->picture();
        ASSERT_TRUE(preview);
        // If the two were the same object, the check at the end could not tell an inserted picture
        // from the original.
        ASSERT_NE(original, preview);
        bool inserted = false;
        for (const char *press = row.presses; *press; ++press) {
            if (*press == '4') {
                designer.Command4_Click();
            } else {
                designer.Command2_Click();
                inserted = true;
            }
        }
        EXPECT_EQ(QString::fromLatin1(row.caption), controls.Command4->text()) << row.presses;
        EXPECT_EQ(row.visible, !controls.Image1[0]->isHidden()) << row.presses;
        EXPECT_EQ(row.visible, designer.cardStyle().pictureVisible) << row.presses;
        // Hiding keeps the picture; only an insert replaces it.
        EXPECT_EQ(inserted ? preview : original, controls.Image1[0]->picture()) << row.presses;
        EXPECT_EQ(QPoint(16, 64), controls.Image1[0]->pos()) << row.presses;
    }
}

TEST_F(PictureChoiceTest, ChangingDriveReachesTheFileListThroughTheFolderList)
{
    DriveList &drives = *ui().Drive1;
    const QString other = QDir(m_folder).filePath("sub");
    // An ordinary folder plays the second volume, so no real mount is needed.
    drives.setVolumes({QDir::rootPath(), other});
    drives.showVolumeOf(m_folder);
    drives.setCurrentIndex(1);
    // A combo box sends activated when the user chooses, not when the index is set from code, so
    // the test sends it itself.
    emit drives.activated(1);
    EXPECT_EQ(other, ui().Dir1->path());
    EXPECT_EQ(other, ui().File1->folder());
    EXPECT_EQ(QStringLiteral("*.Ico;*.BMP;*.GIF;*.JPG"), ui().File1->pattern());
    EXPECT_EQ(QStringList({"g.ICO", "h.BMP"}), ui().File1->fileNames());

    // Back on the first volume the folder list returns to where it was.
    drives.setCurrentIndex(0);
    // The folder list goes back to the folder last open on that volume, not to the volume's root.
    emit drives.activated(0);
    EXPECT_EQ(m_folder, ui().Dir1->path());
    EXPECT_EQ(0, platform.beeps);
}

TEST_F(PictureChoiceTest, TheDriveListTakesTheMountedVolumesEachTimeItOpens)
{
    DriveList &drives = *ui().Drive1;
    const QString shown = drives.drive();
    const auto openAndClose = [&] {
        drives.showPopup();
        drives.hidePopup();
    };
    // Leaves the list out of date on purpose; opening the popup has to replace it with the real
    // volumes.
    drives.setVolumes({shown});
    openAndClose();
    EXPECT_EQ(userVolumes(), drives.volumes());
    EXPECT_EQ(shown, drives.drive());

    const QString stick = QDir(m_folder).filePath("sub");
    const QString other = QDir(m_folder).filePath("Altro");
    QStringList mounted = {stick, shown};
    // The lambda captures mounted by reference, so the assignment further down changes what the
    // next opening finds.
    drives.setVolumeSource([&] { return mounted; });
    openAndClose();
    EXPECT_EQ(mounted, drives.volumes());
    EXPECT_EQ(shown, drives.drive());
    // The volume shown went away: it stays listed and chosen.
    mounted = {other};
    openAndClose();
    // The new volumes come first and the missing one is added at the end, so the index of the
    // shown drive moves from 1 in the earlier list to 1 here only by its new place; it is checked
    // by path.
    EXPECT_EQ(QStringList({other, shown}), drives.volumes());
    EXPECT_EQ(shown, drives.drive());
    // Refreshing is no change of drive.
    EXPECT_EQ(m_folder, ui().Dir1->path());
    EXPECT_EQ(QStringLiteral("*.BMP;*.GIF;*.JPG"), ui().File1->pattern());

    drives.setCurrentIndex(0);
    emit drives.activated(0);
    EXPECT_EQ(other, ui().Dir1->path());
    EXPECT_EQ(0, platform.beeps);
}

TEST_F(PictureChoiceTest, AVolumeThatCannotBeReadLeavesTheListsAsTheyWere)
{
    DriveList &drives = *ui().Drive1;
    const QString gone = QDir(m_folder).filePath("unmounted");
    drives.setVolumes({QDir::rootPath(), gone});
    drives.showVolumeOf(m_folder);
    // Taken before the attempt, to show that the files listed stay the same.
    const QStringList files = ui().File1->fileNames();
    drives.setCurrentIndex(1);
    emit drives.activated(1);
    EXPECT_EQ(1, platform.beeps);
    EXPECT_EQ(m_folder, ui().Dir1->path());
    EXPECT_EQ(m_folder, ui().File1->folder());
    EXPECT_EQ(QStringLiteral("*.BMP;*.GIF;*.JPG"), ui().File1->pattern());
    EXPECT_EQ(files, ui().File1->fileNames());
    // The box had already moved to the unreadable volume, so it has to be set back to agree with
    // the folder list.
    EXPECT_EQ(QDir::rootPath(), drives.drive());
}

// Such names are shown as Qt decodes them, with replacement characters, so
// two of them may look alike; each still opens its own file.
TEST_F(PictureChoiceTest, NamesThatAreNotValidTextAreListedAndLoad)
{
    if (!std::is_same_v<std::filesystem::path::value_type, char>)
        GTEST_SKIP() << "file names here are always text";
    ASSERT_TRUE(QDir(m_folder).mkdir("strani"));
    const QString folder = QDir(m_folder).filePath("strani");
    // The native path is kept because the names below are raw bytes, which a QString cannot carry
    // unchanged.
    const std::filesystem::path onDisk = QFileInfo(folder).filesystemFilePath();
    // The temporary folder removes files by their decoded names, which
    // name no file here.
    const auto removeFiles = qScopeGuard([&] { std::filesystem::remove_all(onDisk); });
    const struct
    {
        const char *name;
        QSize size;
    } files[] = {{"\xff\xfe.bmp", {12, 14}}, {"\xfe\xff.bmp", {21, 13}}, {".nascosta.bmp", {5, 5}}};
    for (const auto &file : files) {
        QImage image(file.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The picture is encoded in memory and written by a standard stream, since saving through
        // Qt would mean passing the name as text.
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP"));
        std::ofstream out(onDisk / std::string(file.name), std::ios::binary);
        // Writing to a stream that did not open fails too, so this one check covers a refused name
        // and a failed write. The guard above still removes what was made.
        if (!out.write(bytes.constData(), bytes.size()))
            GTEST_SKIP() << "this file system refuses names that are not valid UTF-8";
    }
    relistFolders();
    openFolder(folder);
    // A hidden file stays out of the list, as before.
    const QString shown = QString(2, QChar::ReplacementCharacter) + QStringLiteral(".bmp");
    ASSERT_EQ(QStringList({shown, shown}), ui().File1->fileNames());
    // Alike when shown, they keep the order of their bytes.
    selectRow(0);
    EXPECT_EQ(QSize(21, 13), ui().Image2->size());
    selectRow(1);
    EXPECT_EQ(QSize(12, 14), ui().Image2->size());
    EXPECT_EQ(2, platform.loaded.size());
    EXPECT_EQ(0, platform.beeps);
}

// A folder whose entries cannot be read, or that went away after it was
// listed, beeps as a volume that cannot be read does, and changes nothing.
TEST_F(PictureChoiceTest, AFolderThatCannotBeOpenedBeeps)
{
    // Only the locked folder keeps an ordinary user out.
    ASSERT_EQ(0, chmod(QFile::encodeName(m_folder).constData(), 0755));
    const QDir root(m_folder);
    ASSERT_TRUE(root.mkdir("chiusa") && root.mkdir("sparita"));
    const QString locked = root.filePath("chiusa");
    const QString gone = root.filePath("sparita");
    ASSERT_EQ(0, chmod(QFile::encodeName(locked).constData(), 0));
    // Gives the folder its permissions back however the test ends, so that the temporary folder
    // can be removed.
    const auto unlock = qScopeGuard([&] { chmod(QFile::encodeName(locked).constData(), 0700); });
    // Both folders must be listed while they still exist. Removing sparita afterwards leaves its
    // row in the list, ready to be opened.
    relistFolders();
    ASSERT_TRUE(root.rmdir("sparita"));
    const QStringList files = ui().File1->fileNames();
    {
        // The inner block limits the change of user to the locked folder; the rest of the test
        // runs with the usual rights.
        const AsOrdinaryUser user;
        // The test proves something only if the locked folder is closed and its parent open to
        // this user, so both are tried first. A parent out of reach would cause the same beep for
        // the wrong reason.
        if (!user.active() || isListableFolder(locked) || !isListableFolder(m_folder))
            GTEST_SKIP() << "permissions do not keep this user out of a folder here";
        openFolder(locked);
    }
    EXPECT_EQ(1, platform.beeps);
    openFolder(gone);
    EXPECT_EQ(2, platform.beeps);
    EXPECT_EQ(m_folder, ui().Dir1->path());
    EXPECT_EQ(m_folder, ui().File1->folder());
    EXPECT_EQ(files, ui().File1->fileNames());
}

// A picture that would take seconds or minutes to decode beeps like a
// damaged one, and the window answers all along: thousands of scans are
// refused before decoding, eighty at the deadline.
TEST_F(PictureChoiceTest, APictureTooSlowToDecodeBeepsWhileTheWindowAnswers)
{
    const struct
    {
        const char *name;
        int repeats;
    } cases[] = {{"scans.jpg", 20000}, {"slow.jpg", 80}};
    ASSERT_TRUE(QDir(m_folder).mkdir("lente"));
    const QDir folder(QDir(m_folder).filePath("lente"));
    for (const auto &c : cases)
        writeFile(QStringLiteral("lente/") + c.name,
                  testing::repeatLastScan(testing::largeProgressiveJpeg(), c.repeats));
    relistFolders();
    openFolder(folder.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int beeps = platform.beeps;
        const Ping ping;
        // The click is made from the event loop while Ping is already ticking, so whatever time
        // its handler holds up the loop appears as a gap.
        QTimer::singleShot(20, [&] { selectFile(c.name); });
        // The wait ends at the beep; thirty seconds is the limit for giving up, not the time
        // allowed to the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return platform.beeps > beeps; }, 30000));
        // The first tick after the handler has run.
        QTest::qWait(30);
        EXPECT_LT(ping.longestMs(), 1000);
        // No picture has loaded in this test, so a refused one must leave the preview empty.
        EXPECT_EQ(nullptr, ui().Image2->picture());
    }
    EXPECT_EQ(2, platform.beeps);
}

TEST_F(PictureChoiceTest, AFolderThatCannotBeListedIsNotOpened)
{
    DirList &dirs = *ui().Dir1;
    // A missing path and a plain file are both refused. The pattern without icons, checked last,
    // shows that a refusal does not count as opening a folder.
    EXPECT_FALSE(dirs.setPath(QDir(m_folder).filePath("missing")));
    EXPECT_FALSE(dirs.setPath(QDir(m_folder).filePath("notes.txt")));
    EXPECT_EQ(m_folder, dirs.path());
    EXPECT_EQ(QStringLiteral("*.BMP;*.GIF;*.JPG"), ui().File1->pattern());
}

TEST_F(PictureChoiceTest, FilesInARootFolderLoadWithOneSeparator)
{
    FileList &files = *ui().File1;
    // The root keeps its separator, being nothing without it, while the slash after m_folder is
    // dropped. The path loaded afterwards must therefore have a single separator before B.JPG.
    files.setFolder(QDir::rootPath());
    EXPECT_EQ(QDir::rootPath(), files.folder());
    files.setFolder(m_folder + "/");
    EXPECT_EQ(m_folder, files.folder());
    selectFile("B.JPG");
    EXPECT_EQ(QStringList{m_folder + "/B.JPG"}, platform.loaded);
}

// Where a backslash is no separator it may end a folder's name, and the file is
// looked for inside that folder.
TEST_F(PictureChoiceTest, AFolderNameEndingInABackslashStillHoldsItsFiles)
{
    if (QDir::separator() != QLatin1Char('/'))
        GTEST_SKIP() << "backslash is a separator here";
    const QString odd = QDir(m_folder).filePath("odd\\");
    ASSERT_TRUE(QDir(m_folder).mkdir("odd\\"));
    // In the source two backslashes stand for one, so the file is k.BMP inside a folder whose name
    // ends in a backslash. Taking that for a separator would lose the slash and miss the file.
    writeImage("odd\\/k.BMP", QSize(21, 13), "BMP");
    ASSERT_TRUE(ui().Dir1->setPath(odd));
    ASSERT_EQ(odd, ui().File1->folder());
    selectFile("k.BMP");
    EXPECT_EQ(QStringList{odd + "/k.BMP"}, platform.loaded);
    EXPECT_EQ(QSize(21, 13), ui().Image2->size());
    EXPECT_EQ(0, platform.beeps);
}

} // namespace
} // namespace tombola
