// SPDX-License-Identifier: GPL-3.0-or-later
// Systems whose own windows are always there to be shown (Windows, macOS).
#include "startup/display.h"

namespace tombola {

std::string missingDisplay(const CommandLine &, ReadEnvironment)
{
    return {};
}

// Qt's own way with a platform that does not start stays.
StartFailureTold::StartFailureTold() = default;

StartFailureTold::~StartFailureTold() = default;

} // namespace tombola
