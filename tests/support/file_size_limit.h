// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tombola::testing {

// While it lives, this process may make no file larger than the given
// size: writes beyond it fail as on a full disk. Where the system offers no
// such limit, active() is false and tests that need it skip.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    std::uint64_t m_saved = 0;
};

} // namespace tombola::testing
