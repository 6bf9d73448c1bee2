// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The printer's half of the Qt platform, the printer dialog and the printer
// of a run, in a library of its own (libtombola_print) with Qt's print
// support, the print service's library and the print service's worker. The
// program loads it when it first prints, so that starting it loads none.

#include "platform/platform.h"

#include <QtGlobal>

#include <memory>

class QWidget;

namespace tombola {

class PrintSupport
{
public:
    virtual ~PrintSupport() = default;
    // As Platform::showPrinter and Platform::printer.
    virtual bool showPrinter(CommonDialog &dialog, QWidget *owner) = 0;
    virtual Printer &printer() = 0;
    // As Platform::printDocument.
    virtual bool printDocument(QWidget *owner, DocumentTarget target, const QString &suggestedFile,
                               Document &document)
        = 0;
};

// The print library's, the library loaded on first call; its questions
// (where there is no printer to choose) asked through the platform given,
// which outlives it. Throws PlatformFailure, its text in Italian, when the
// library cannot be loaded.
std::unique_ptr<PrintSupport> loadPrintSupport(Platform &questions);

} // namespace tombola

// What the print library exports: its one entry, looked up by name.
extern "C" Q_DECL_EXPORT tombola::PrintSupport *tombola_make_print_support(tombola::Platform *questions);
