// SPDX-License-Identifier: GPL-3.0-or-later
// Systems whose windows are shown by an X server or a Wayland compositor:
// Qt finds one through DISPLAY or WAYLAND_DISPLAY.
#include "startup/display.h"

namespace tombola {

namespace {

bool set(ReadEnvironment environment, const char *name)
{
    const char *value = environment(name);
    return value != nullptr && *value != '\0';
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

} // namespace tombola
