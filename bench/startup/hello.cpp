// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench_startup.py: the smallest Qt Widgets program, one
// label in a window, against which the program's start-up is measured.
//
//     bench_startup_hello [--size WIDTHxHEIGHT]
//
// With --size the window is given that size before it is shown (the
// board's 1280x760, say), so that what is inherent in painting and keeping
// a window that large can be told from the rest of a program's start-up.
#include <QApplication>
#include <QLabel>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Ciao"));
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--size")); at >= 0) {
        const QStringList size = arguments.value(at + 1).split(QLatin1Char('x'));
        bool wide = false, tall = false;
        const int width = size.value(0).toInt(&wide), height = size.value(1).toInt(&tall);
        if (size.size() != 2 || !wide || !tall || width < 1 || height < 1) {
            std::fputs("bench_startup_hello: --size WIDTHxHEIGHT\n", stderr);
            return 2;
        }
        label.resize(width, height);
    }
    label.show();
    return QApplication::exec();
}
