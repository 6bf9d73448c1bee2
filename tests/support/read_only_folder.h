// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tombola::testing {

// While it lives, nothing can be made in the folder, as on a read-only
// disk. Tests run as root, where permission bits do not stop writing, so
// there the folder is bound onto itself read-only; elsewhere its
// permissions are taken away. active() is false where neither holds (the
// folder was tried and took a file all the same), and tests that need it
// skip.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool active() const { return m_active; }

private:
    void undo();

    std::string m_folder;
    bool m_active = false;
    bool m_mounted = false;
    unsigned m_mode = 0; // the permissions taken away, when not mounted
};

} // namespace tombola::testing
