// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

namespace tombola {

// A list of wildcard masks separated by ";", compiled once: a folder of
// thousands of files is matched name by name.
class FilePattern
{
public:
    explicit FilePattern(const QString &pattern);
    // True when the name matches any mask, whatever the case of either.
    bool matches(const QString &fileName) const;

private:
    std::vector<QRegularExpression> m_masks;
};

// A folder and a file name as one path, with exactly one separator between
// them even when the folder is a root that already ends in one.
std::filesystem::path joinFolderFile(const QString &folder, const std::filesystem::path &fileName);

// True for a folder whose entries can be listed.
bool isListableFolder(const QString &folder);

// The root paths of the mounted volumes a user keeps files on: the file
// system root first, then the others in name order; pseudo file systems
// are left out, except the one holding the current folder.
QStringList userVolumes();

// The drive list: one entry per volume, by its root path.
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    void setVolumes(const QStringList &roots);
    // Where the list takes its volumes from each time it opens, so that a
    // volume mounted after the window opened can be chosen.
    void setVolumeSource(std::function<QStringList()> source);
    QStringList volumes() const;
    // The root path of the selected volume.
    QString drive() const;
    // Selects the volume that holds the path, without a change signal.
    void showVolumeOf(const QString &path);

    void showPopup() override;

signals:
    // The user picked another volume.
    void driveChanged();

private:
    int m_lastIndex = -1;
    std::function<QStringList()> m_source;
};

// The folder list: the current folder with its ancestors above it and its
// subfolders below; opening an entry makes it the current folder.
class DirList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // False, with nothing changed, when the folder cannot be listed.
    bool setPath(const QString &path);
    // The folder each row stands for.
    QString rowPath(int row) const;

signals:
    void pathChanged();
    // The user opened an entry whose folder cannot be listed; nothing changed.
    void openFailed();

private:
    void fill();

    QString m_path;
};

// The file list: the names of the files of one folder that match a pattern.
// Each row keeps the name as the file system holds it beside the name shown,
// which Qt decodes as it decodes every local file name: a name that is not
// valid text is shown with replacement characters and still opens.
class FileList : public QListWidget
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    // The selected name as shown, empty when none is selected.
    QString fileName() const;
    // The selected name as the file system holds it.
    std::filesystem::path fileNameOnDisk() const;
    QStringList fileNames() const;

signals:
    // A file was selected, by mouse or keys.
    void fileClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void fill();

    QString m_folder;
    QString m_pattern;
    // The name on disk of each row.
    std::vector<std::filesystem::path> m_names;
};

} // namespace tombola
