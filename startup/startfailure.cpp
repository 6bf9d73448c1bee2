// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/display.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tombola {

namespace {

QtMessageHandler g_previous = nullptr;

void toldFailure(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_previous(type, context, message);
        return;
    }
    // Qt's own words first, for whoever looks into the failure; then ours,
    // and an end without the abort that would follow.
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fputs("tombola: impossibile aprire le finestre del programma: la piattaforma grafica non si "
               "avvia (qui sopra il motivo dato da Qt).\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

StartFailureTold::StartFailureTold()
{
    g_previous = qInstallMessageHandler(toldFailure);
}

StartFailureTold::~StartFailureTold()
{
    qInstallMessageHandler(g_previous);
}

} // namespace tombola
