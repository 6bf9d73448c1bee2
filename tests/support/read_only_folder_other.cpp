// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/read_only_folder.h"

#include <utility>

namespace tombola::testing {

// No way of making a folder read-only for the test here: the tests that
// need one skip.
ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {}

ReadOnlyFolder::~ReadOnlyFolder() = default;

void ReadOnlyFolder::undo() {}

} // namespace tombola::testing
