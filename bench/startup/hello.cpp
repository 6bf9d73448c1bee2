// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench_startup.py: the smallest Qt Widgets program, one
// label in a window, against which the program's start-up is measured.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ciao"));
    label.show();
    return QApplication::exec();
}
