#include "designer/filelists.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace tombola {

namespace {

constexpr int kPathRole = Qt::UserRole;

// Kernel and memory file systems: they hold no pictures a user would pick,
// and there are dozens of them on a desktop.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "autofs",  "binfmt_misc", "bpf",     "cgroup",    "cgroup2", "configfs",
        "debugfs", "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",  "nsfs",        "proc",    "pstore",    "ramfs",   "securityfs",
        "sysfs",   "tmpfs",       "tracefs", "squashfs",
    };
    return pseudo.contains(type);
}

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool matchesPattern(const QString &fileName, const QString &pattern)
{
    const QStringList masks = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return std::any_of(masks.begin(), masks.end(), [&](const QString &mask) {
        const QString trimmed = mask.trimmed();
        if (trimmed.isEmpty())
            return false;
        const QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(trimmed),
            QRegularExpression::CaseInsensitiveOption);
        return expression.match(fileName).hasMatch();
    });
}

QString joinFolderFile(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return fileName;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

bool isListableFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    return dir.exists() && dir.isReadable();
}

QStringList userVolumes()
{
    const QString system = QDir::rootPath();
    const QString current = QStorageInfo(QDir::currentPath()).rootPath();
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const bool wanted = root == system || root == current
                            || !isPseudoFileSystem(volume.fileSystemType());
        // Container and sandbox set-ups mount single files as volumes.
        if (wanted && QFileInfo(root).isDir() && !roots.contains(root))
            roots.append(root);
    }
    for (const QString &root : {system, current}) {
        if (!root.isEmpty() && !roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin(), roots.end(), [&](const QString &a, const QString &b) {
        if ((a == system) != (b == system))
            return a == system;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return roots;
}

// ---------------------------------------------------------------- DriveList

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == m_lastIndex)
            return;
        m_lastIndex = index;
        emit driveChanged();
    });
}

void DriveList::setVolumes(const QStringList &roots)
{
    const QSignalBlocker blocker(this);
    clear();
    for (const QString &root : roots)
        addItem(QDir::toNativeSeparators(root), root);
    m_lastIndex = currentIndex();
}

QStringList DriveList::volumes() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots.append(itemData(i, kPathRole).toString());
    return roots;
}

QString DriveList::drive() const
{
    return currentData(kPathRole).toString();
}

void DriveList::showVolumeOf(const QString &path)
{
    // The longest root that contains the path: "/media/usb" beats "/".
    const QString folder = cleanFolder(path);
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i, kPathRole).toString();
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const bool inside = folder.compare(root, Qt::CaseInsensitive) == 0
                            || folder.startsWith(prefix, Qt::CaseInsensitive);
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    const QSignalBlocker blocker(this);
    setCurrentIndex(best);
    m_lastIndex = best;
}

// ---------------------------------------------------------------- DirList

DirList::DirList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click, or Enter on the selected entry, opens a folder.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (item)
            setPath(item->data(kPathRole).toString());
    });
}

bool DirList::setPath(const QString &path)
{
    if (!isListableFolder(path))
        return false;
    const QString folder = cleanFolder(path);
    if (folder == m_path)
        return true;
    m_path = folder;
    fill();
    emit pathChanged();
    return true;
}

QString DirList::rowPath(int row) const
{
    const QListWidgetItem *entry = item(row);
    return entry ? entry->data(kPathRole).toString() : QString();
}

void DirList::fill()
{
    QStringList chain;
    QDir dir(m_path);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto addEntry = [this](const QString &path, const QString &text, const QIcon &icon,
                                 int level) {
        auto *entry = new QListWidgetItem(icon, QString(level * 2, QLatin1Char(' ')) + text, this);
        entry->setData(kPathRole, path);
        entry->setToolTip(QDir::toNativeSeparators(path));
        return entry;
    };

    const QSignalBlocker blocker(this);
    clear();
    QListWidgetItem *current = nullptr;
    for (int level = 0; level < chain.size(); ++level) {
        const QString &path = chain[level];
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path)
                                                 : QFileInfo(path).fileName();
        current = addEntry(path, name, open, level);
    }
    const QFileInfoList subfolders = QDir(m_path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &subfolder : subfolders)
        addEntry(subfolder.absoluteFilePath(), subfolder.fileName(), closed, int(chain.size()));
    setCurrentItem(current);
    scrollToItem(current);
}

// ---------------------------------------------------------------- FileList

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit fileClicked();
    });
}

void FileList::setFolder(const QString &folder)
{
    m_folder = cleanFolder(folder);
    fill();
}

void FileList::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    fill();
}

QString FileList::fileName() const
{
    const QListWidgetItem *entry = currentItem();
    return entry ? entry->text() : QString();
}

QStringList FileList::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->text());
    return names;
}

void FileList::fill()
{
    const QSignalBlocker blocker(this);
    clear();
    if (m_folder.isEmpty())
        return;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (matchesPattern(file.fileName(), m_pattern))
            addItem(file.fileName());
    }
}

} // namespace tombola
