// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tombola {

// Whether the system's print dialog needs an installed printer to open at
// all. Qt's own dialog (Linux and the other free systems) offers a PDF file
// when there is no printer; Windows' dialog does not open. Chosen by the
// build: one source file per system.
bool printDialogNeedsPrinter();

} // namespace tombola
