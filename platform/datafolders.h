#pragma once

#include <QString>

namespace tombola {

// Where the program keeps what outlives a run, under the user's data folder
// (QStandardPaths::AppDataLocation): the registers of the print runs, one
// file per run, and the journals of the games played on the board. Neither
// folder is created here; writers create what they need.
QString registersFolder();
QString journalsFolder();
// The folder that holds both.
QString dataFolder();

} // namespace tombola
