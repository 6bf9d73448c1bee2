// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/read_only_folder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tombola::testing {

namespace {

// Whether a new file can be made in the folder now.
bool takesFiles(const std::string &folder)
{
    const std::string probe = folder + "/.prova-di-scrittura";
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_folder(std::move(folder))
{
    if (::geteuid() == 0) {
        if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_mounted = true;
        // Linux ignores MS_RDONLY on the first bind, so it takes this second call; MS_BIND here
        // limits the change to this mount, not the whole filesystem.
        if (::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            undo();
            return;
        }
    } else {
        struct stat status
        {};
        if (::stat(m_folder.c_str(), &status) != 0)
            return;
        // Drops the file type bits and keeps what chmod takes back later: 040755 becomes 0755.
        m_mode = status.st_mode & 07777;
        if (::chmod(m_folder.c_str(), 0555) != 0)
            return;
    }
    // The outcome is tested by a real write; if one succeeds, undo() runs now and the destructor
    // has nothing left to do.
    m_active = !takesFiles(m_folder);
    if (!m_active)
        undo();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_active)
        undo();
}

void ReadOnlyFolder::undo()
{
    // MNT_DETACH lets the unmount succeed even while something still holds the folder open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
    else
        ::chmod(m_folder.c_str(), m_mode);
    m_mounted = false;
    m_active = false;
}

} // namespace tombola::testing
