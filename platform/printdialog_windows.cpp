// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' print dialog: with no printer installed it reports an error and
// does not open.
#include "platform/printdialog.h"

namespace tombola {

bool printDialogNeedsPrinter()
{
    return true;
}

} // namespace tombola
