// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a crash test's driver process tells the test that will kill it.

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tombola::testing {

// Writes the line straight to the pipe on standard output: nothing may wait
// in a buffer when the kill comes. A pipe that fails ends the driver.
inline void report(const std::string &line)
{
    std::string_view rest = line;
    while (!rest.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (n <= 0)
            std::exit(3);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace tombola::testing
