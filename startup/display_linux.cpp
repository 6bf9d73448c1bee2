// SPDX-License-Identifier: GPL-3.0-or-later
// Systems whose windows are shown by an X server or a Wayland compositor:
// Qt finds one through DISPLAY or WAYLAND_DISPLAY.
#include "startup/display.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace tombola {

namespace {

bool set(ReadEnvironment environment, const char *name)
{
    const char *value = environment(name);
    return value != nullptr && *value != '\0';
}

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

std::string missingDisplay(const CommandLine &command, ReadEnvironment environment)
{
    if (command.platformNamed || command.displayNamed || set(environment, "QT_QPA_PLATFORM")
        || set(environment, "DISPLAY") || set(environment, "WAYLAND_DISPLAY"))
        return {};
    return "tombola: nessuno schermo su cui aprire le finestre: né DISPLAY né WAYLAND_DISPLAY "
           "sono impostate.\n"
           "Avviare il programma dalla sessione grafica, oppure sceglierne la piattaforma con "
           "QT_QPA_PLATFORM o -platform (per esempio offscreen, che non mostra nulla).\n";
}

StartFailureTold::StartFailureTold()
{
    g_previous = qInstallMessageHandler(toldFailure);
}

StartFailureTold::~StartFailureTold()
{
    qInstallMessageHandler(g_previous);
}

} // namespace tombola
