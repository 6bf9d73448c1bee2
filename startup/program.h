#pragma once

class QApplication;
class QCoreApplication;
class QWidget;

namespace tombola {

class Platform;

// Makes Qt's own texts (dialog titles, buttons, the print dialog) Italian
// and sets the default locale to Italian. False when Qt's Italian
// translation is not installed; the program then runs with Qt's English.
bool installItalianTranslations(QCoreApplication &app);

// Opens a fresh designer window, top-level without owner; it is discarded
// when closed.
QWidget *openDesigner(Platform &platform);

// Shows the start-up window and runs until the program ends; the exit code.
int runProgram(QApplication &app, Platform &platform);

// Shows the board window with the real voice and the system's entropy, its
// registers and journals in the user's data folder, and runs until it is
// closed; the exit code. While a board holds the data folder another one
// says so and ends at once.
int runBoard(QApplication &app, Platform &platform);

} // namespace tombola
