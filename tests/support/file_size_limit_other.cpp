// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_size_limit.h"

namespace tombola::testing {

// Ignores the size and sets no limit, so active() stays false.
FileSizeLimit::FileSizeLimit(std::int64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

} // namespace tombola::testing
