// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads the words of a PDF with their boxes, through poppler's pdftotext.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace tombola::testing {

struct PdfWord
{
    QString text;
    double xMin, yMin, xMax, yMax; // points from the page's top-left corner
};

struct PdfPage
{
    double width, height; // points
    std::vector<PdfWord> words;

    // Matches the whole word, case included, and gives the first in pdftotext's order. The pointer
    // leads into words, so it must not outlive the page or a change to that vector.
    const PdfWord *find(const QString &text) const
    {
        for (const PdfWord &word : words) {
            if (word.text == text)
                return &word;
        }
        return nullptr;
    }
};

// Empty when pdftotext fails or the file is no PDF.
inline std::vector<PdfPage> readPdfWords(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Groups 1 and 2 are set by a page tag, 3 to 7 by a word tag; the text in group 7 keeps its
    // HTML entities undecoded.
    static const QRegularExpression pageOrWord(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (auto match = pageOrWord.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Group 1 is empty for a word, which tells the two tags apart.
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble()});
        }
    }
    return pages;
}

// The text of a PDF in UTF-8, its pages ended by form feeds; empty when
// pdftotext fails or the file is no PDF.
inline QString readPdfText(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace tombola::testing
