// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own print dialog: with no printer it still opens, offering a PDF file.
#include "platform/printdialog.h"

namespace tombola {

bool printDialogNeedsPrinter()
{
    return false;
}

} // namespace tombola
