// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own libraries that it loads only when it needs them (the
// printer's, the voice's), so that starting the program does not load the
// system libraries they bring.

#include <string>

namespace tombola {

// The entry of the program's library of this name ("tombola_print"), looked
// up by name, the library loaded on first use and kept to the end. Throws
// PlatformFailure with the reason, in Italian, when the library cannot be
// loaded or lacks the entry.
void *programLibraryEntry(const std::string &library, const char *entry);

} // namespace tombola
