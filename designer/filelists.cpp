// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/filelists.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tombola {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Draws each folder indented by its depth. The depth stays out of the text,
// so that typing a folder's name finds it.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.setLeft(option->rect.left() + indent(*option, index));
    }

private:
    static int indent(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        return index.data(kLevelRole).toInt() * option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    }
};

// Kernel and memory file systems: they hold no pictures a user would pick,
// and there are dozens of them on a desktop.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "autofs",   "binfmt_misc", "bpf",     "cgroup",    "cgroup2", "configfs", "debugfs", "devpts",
        "devtmpfs", "efivarfs",    "fusectl", "hugetlbfs", "mqueue",  "nsfs",     "proc",    "pstore",
        "ramfs",    "securityfs",  "sysfs",   "tmpfs",     "tracefs", "squashfs",
    };
    return pseudo.contains(type);
}

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

std::filesystem::path toPath(const QString &path)
{
    return QFileInfo(path).filesystemFilePath();
}

// A name from the file system decoded as Qt decodes local file names.
QString shownName(const std::filesystem::path &name)
{
    return QFileInfo(name).filePath();
}

} // namespace

FilePattern::FilePattern(const QString &pattern)
{
    for (const QString &mask : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        if (!trimmed.isEmpty())
            m_masks.emplace_back(QRegularExpression::wildcardToRegularExpression(trimmed),
                                 QRegularExpression::CaseInsensitiveOption);
    }
}

bool FilePattern::matches(const QString &fileName) const
{
    return std::any_of(m_masks.begin(), m_masks.end(),
                       [&](const QRegularExpression &mask) { return mask.match(fileName).hasMatch(); });
}

// Folders come cleaned to "/" separators; a backslash is only a separator
// where the system says so (elsewhere it may end a folder's own name).
std::filesystem::path joinFolderFile(const QString &folder, const std::filesystem::path &fileName)
{
    if (folder.isEmpty())
        return fileName;
    return toPath(QDir::fromNativeSeparators(folder)) / fileName;
}

bool isListableFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Opening the folder is the one true test: permissions, access lists and
    // a volume gone away all show here, also for an administrator, whom
    // permission bits do not stop.
    std::error_code error;
    const std::filesystem::directory_iterator entries(toPath(folder), error);
    return !error;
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
        const bool wanted = root == system || root == current || !isPseudoFileSystem(volume.fileSystemType());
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

void DriveList::setVolumeSource(std::function<QStringList()> source)
{
    m_source = std::move(source);
}

void DriveList::showPopup()
{
    if (m_source) {
        const QString shown = drive();
        QStringList roots = m_source();
        // The folder list may still stand on a volume that has gone; its
        // entry stays until another is chosen.
        if (!shown.isEmpty() && !roots.contains(shown))
            roots.append(shown);
        setVolumes(roots);
        const QSignalBlocker blocker(this);
        setCurrentIndex(int(roots.indexOf(shown)));
        m_lastIndex = currentIndex();
    }
    QComboBox::showPopup();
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
    setItemDelegate(new IndentDelegate(this));
    // Double-click, or Enter on the selected entry, opens a folder.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (item && !setPath(item->data(kPathRole).toString()))
            emit openFailed();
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
    const auto addEntry = [this](const QString &path, const QString &text, const QIcon &icon, int level) {
        auto *entry = new QListWidgetItem(icon, text, this);
        entry->setData(kPathRole, path);
        entry->setData(kLevelRole, level);
        entry->setToolTip(QDir::toNativeSeparators(path));
        return entry;
    };

    const QSignalBlocker blocker(this);
    clear();
    QListWidgetItem *current = nullptr;
    for (int level = 0; level < chain.size(); ++level) {
        const QString &path = chain[level];
        const QString name
            = QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        current = addEntry(path, name, open, level);
    }
    const QFileInfoList subfolders
        = QDir(m_path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &subfolder : subfolders)
        addEntry(subfolder.absoluteFilePath(), subfolder.fileName(), closed, int(chain.size()));
    setCurrentItem(current);
    scrollToItem(current);
}

// ---------------------------------------------------------------- FileList

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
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
    // Every change of folder sets the pattern again right after filling the
    // list; reading a large folder a second time would change nothing.
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    fill();
}

void FileList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // Entering the list marks its first entry. Until a file is chosen the
    // list marks none, so that the first key chooses the first file rather
    // than the one after it.
    if (selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

std::filesystem::path FileList::fileNameOnDisk() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    const int index = selected.isEmpty() ? -1 : row(selected.front());
    return index >= 0 && size_t(index) < m_names.size() ? m_names[size_t(index)] : std::filesystem::path();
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
    m_names.clear();
    if (m_folder.isEmpty())
        return;
    const FilePattern pattern(m_pattern);
    // The folder is read by the standard library rather than by QDir, whose
    // listing keeps only the decoded names.
    struct Entry
    {
        QString shown;
        std::filesystem::path name;
    };
    std::vector<Entry> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(toPath(m_folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path name = entry->path().filename();
        const QString shown = shownName(name);
        if (!pattern.matches(shown))
            continue;
        // Only regular files, or links to them: a pipe or a device is no
        // picture to offer. Hidden files stay hidden, as in Qt's listing.
        std::error_code typeError;
        if (entry->is_regular_file(typeError) && !QFileInfo(shownName(entry->path())).isHidden())
            files.push_back({shown, name});
    }
    std::sort(files.begin(), files.end(), [](const Entry &a, const Entry &b) {
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    for (Entry &file : files) {
        addItem(file.shown);
        m_names.push_back(std::move(file.name));
    }
}

} // namespace tombola
