// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a window through the real Qt printer into a PDF file, read back
// with poppler.
#include "platform/qtprinter.h"
#include "print_window.h"

#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tombola {
namespace {

using namespace tombola::testing;

TEST(PrintToPdf, TextAtItsPlaceAndSizeAndEveryPageInOneFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("run.pdf"));
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(file);
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    QtPrinter printer(qprinter);
    ASSERT_TRUE(printer.printsToFile());

    printer.setOrientation(Orientation::Landscape);
    // Page sizes are in twips, 1440 to the inch. A4 is 297 by 210 mm: 297 / 25.4 * 1440 gives
    // 16838 and 210 / 25.4 * 1440 rounds to 11906, and turning the page swaps the two.
    EXPECT_EQ(printer.pageWidth(), 16838);
    EXPECT_EQ(printer.pageHeight(), 11906);
    printer.setOrientation(Orientation::Portrait);
    EXPECT_EQ(printer.pageWidth(), 11906);
    EXPECT_EQ(printer.pageHeight(), 16838);

    TestWindow window;
    // The progress window stands over the window while it prints, but is not part of it.
    const auto progress = makeQtPlatform()->openProgress(&window);
    progress->setPage(1, 3);
    auto *progressWindow = window.findChild<QProgressDialog *>();
    ASSERT_NE(progressWindow, nullptr);
    progressWindow->show();
    // Centres the window on landscape A4: (16838 - 15240) / 2 = 799 and (11906 - 11010) / 2 = 448,
    // negated because these are the coordinates of the paper's corner as seen from the window's. A
    // label at 1500 twips thus lands 1500 + 799 = 2299 twips from the left edge, which is 114.95
    // points.
    const float originLeft = -799, originTop = -448;
    const int pages = 3;
    for (int page = 1; page <= pages; ++page) {
        // A different first word on each page lets the checks below prove that page n of the file
        // holds the n-th printing.
        window.labels[0]->setText(QStringLiteral("PAGINA%1").arg(page));
        printer.setOrientation(Orientation::Landscape);
        printer.setOrigin(originLeft, originTop);
        printer.printForm(window);
        // A file's pages count as printed only once it is complete.
        EXPECT_EQ(printer.endDoc(), 0);
        EXPECT_FALSE(QFile::exists(file)) << "the file appeared before it was complete";
    }
    // Returns the pages that the finished file holds; the second call finds no open run and so
    // returns 0.
    EXPECT_EQ(printer.endRun(), pages);
    EXPECT_EQ(printer.endRun(), 0);

    const std::vector<PdfPage> read = readPdfWords(file);
    ASSERT_EQ(read.size(), size_t(pages));
    for (int page = 1; page <= pages; ++page) {
        const PdfPage &p = read[page - 1];
        // The PDF's sizes are in points of 20 twips: 16838 / 20 = 841.9 and 11906 / 20 = 595.3.
        EXPECT_NEAR(p.width, 841.89, 0.5);
        EXPECT_NEAR(p.height, 595.28, 0.5);
        expectWindowOnPage(p, QStringLiteral("PAGINA%1").arg(page), originLeft, originTop);
        expectLinesOnPaper(file, page, originLeft, originTop);
        // No label of the window holds this word, so finding it would mean that something else,
        // such as the progress window, was drawn onto the page.
        EXPECT_EQ(p.find(QStringLiteral("Stampa")), nullptr);
    }
}

TEST(PrintToPdf, EachPageTakesTheOrientationSetBeforeIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("mixed.pdf"));
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(file);
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    TestWindow window;
    {
        // The inner block makes the printer go before readPdfWords runs; read inside the block,
        // the file would not be complete yet.
        QtPrinter printer(qprinter);
        for (Orientation orientation :
             {Orientation::Landscape, Orientation::Portrait, Orientation::Landscape}) {
            printer.setOrientation(orientation);
            printer.setOrigin(0, 0);
            printer.printForm(window);
            printer.endDoc();
        }
        // An ended document with nothing on it adds no page.
        printer.endDoc();
        // Left open on purpose: the printer closes the run when it goes.
    }
    const std::vector<PdfPage> read = readPdfWords(file);
    ASSERT_EQ(read.size(), size_t(3));
    EXPECT_GT(read[0].width, read[0].height);
    EXPECT_LT(read[1].width, read[1].height);
    EXPECT_GT(read[2].width, read[2].height);
    for (const PdfPage &page : read)
        expectWindowOnPage(page, QString::fromLatin1(kTexts[0].text), 0, 0);
}

TEST(PrintToPdf, AFileThatCannotBeWrittenIsAFailure)
{
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(QStringLiteral("/nonexistent-folder/run.pdf"));
    QtPrinter printer(qprinter);
    TestWindow window;
    try {
        printer.printForm(window);
        ADD_FAILURE() << "printed into a folder that does not exist";
    } catch (const PlatformFailure &failure) {
        EXPECT_TRUE(QString::fromStdString(failure.what())
                        .startsWith(QStringLiteral(
                            "La cartella del file «/nonexistent-folder/run.pdf» non esiste: il file "
                            "non è stato salvato. (dettaglio: «")))
            << failure.what();
    }
    EXPECT_EQ(printer.endRun(), 0);
    EXPECT_THROW(printer.setOrientation(static_cast<Orientation>(3)), PlatformFailure);
}

// The file chosen in the dialog is a folder (the dialog offers the home
// folder itself when no printer is found): told as such, in Italian, the
// system's words only as a detail.
TEST(PrintToPdf, AFolderChosenAsTheFileIsToldAsSuch)
{
    QTemporaryDir folder;
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFileName(folder.path());
    QtPrinter printer(qprinter);
    TestWindow window;
    try {
        printer.printForm(window);
        ADD_FAILURE() << "printed into a folder";
    } catch (const PrintFailure &failure) {
        EXPECT_EQ(failure.problem(), PrintProblem::IsFolder);
        EXPECT_TRUE(QString::fromStdString(failure.what())
                        .startsWith(QStringLiteral("«%1» è una cartella, non un file: il file non è stato "
                                                   "salvato. (dettaglio: «")
                                        .arg(folder.path())))
            << failure.what();
    }
    EXPECT_EQ(printer.endRun(), 0);
}

} // namespace
} // namespace tombola
