// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers and journal folders on disk for the board's tests.

#include "game/card.h"
#include "game/fixtures.h"
#include "game/register.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tombola::testing {

// A register file as the print run writes it.
inline QString writeRegister(const QString &path, const std::vector<game::Card> &cards,
                             const std::string &runStart = "2026-12-18 21:05:33")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string text = game::registerHeader(runStart);
    for (const game::Card &card : cards)
        text += game::registerLine(card);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), qint64(text.size()));
    return path;
}

// Replaces the nth line (1 for the first) with other text.
inline void replaceLine(const QString &path, int line, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_LT(line - 1, lines.size());
    lines[line - 1] = text;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

// A data folder of the test's own with its registers and journals.
struct BoardFolder
{
    QTemporaryDir root;
    QString registers = root.filePath(QStringLiteral("registri"));
    QString journals = root.filePath(QStringLiteral("partite"));

    QStringList journalFiles() const
    {
        return QDir(journals).entryList({QStringLiteral("partita-*.txt")}, QDir::Files, QDir::Name);
    }
};

} // namespace tombola::testing
