// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest cases inside a QApplication, for tests that need widgets.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
