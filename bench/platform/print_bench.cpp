// SPDX-License-Identifier: GPL-3.0-or-later
// Times printing a window laid out like the sheet (six pictures, 162 bordered
// number cells, frames, circles and labels) page after page: into one PDF
// file, and optionally as separate jobs to a CUPS queue.
//
//   tombola_print_bench [PAGES] [--cups QUEUE JOBS]
#include "platform/controls.h"
#include "platform/qtprinter.h"
#include "platform/units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace tombola;

// The constructor lays out every control once, and newNumbers then changes only the cell texts, so
// each page repeats the same geometry with different contents. The controls are children of the
// window, which deletes them; m_cells merely points at the labels.
class SheetLikeWindow : public QWidget
{
public:
    SheetLikeWindow()
    {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
        // At 1440 twips to the inch this is 1016 by 734 at 96 dpi.
        resizeClientTwips(*this, 15240, 11010);

        // A new QImage holds undefined pixels, so the loops below must write each one.
        QImage drawing(233, 217, QImage::Format_RGB32);
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x)
                drawing.setPixel(x, y, qRgb(x, y, (x * y) & 0xff));
        auto picture = std::make_shared<const Picture>(drawing);

        for (int card = 0; card < 6; ++card) {
            // Integer division gives two cards to a row: card 3 has left 7545 and top 30 + 3480 *
            // 1 = 3510.
            const int left = card % 2 ? 7545 : 360, top = 30 + 3480 * (card / 2);
            auto *image = new ImageBox(this);
            image->setPicture(picture);
            image->move(unitsFromTwips(left + 120), unitsFromTwips(top));
            auto *frame = new Shape(Shape::Kind::RoundedRectangle, this);
            placeTwips(*frame, left, top, 6975, 3255);
            frame->setBorderColor(QColor(224, 224, 224));
            frame->setBorderWidth(2);
            auto *circle = new Shape(Shape::Kind::Circle, this);
            placeTwips(*circle, left + 120, top + 240, 855, 495);
            auto *phrase = new Label(this);
            placeTwips(*phrase, left + 240, top + 165, 6375, 735);
            phrase->setAlignment(TextAlign::Right);
            phrase->setFontSpec({QStringLiteral("Comic Sans MS"), 18, true});
            phrase->setText(QStringLiteral(" B U O N E   F E S T E "));
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 9; ++column) {
                    auto *cell = new Label(this);
                    // The last cell ends at 360 + 720 * 8 + 495 = 6615 across and 960 + 720 * 2 +
                    // 495 = 2895 down, inside the 6975 by 3255 frame.
                    placeTwips(*cell, left + 360 + 720 * column, top + 960 + 720 * row, 495, 495);
                    cell->setBorder(true);
                    cell->setAlignment(TextAlign::Center);
                    cell->setFontSpec({QStringLiteral("Arial"), 16, true});
                    m_cells.push_back(cell);
                }
            }
        }
    }

    void newNumbers()
    {
        for (Label *cell : m_cells) {
            // The upper bound is exclusive, so n runs from 1 to 90.
            const int n = QRandomGenerator::global()->bounded(1, 91);
            // Odd numbers are shown and even ones leave the cell blank, so about half the cells
            // carry text. Numbers may repeat within a card.
            cell->setText(n % 2 ? QString::number(n) : QString());
        }
    }

private:
    std::vector<Label *> m_cells;
};

// Orientation and origin are set again before each form, so no page relies on settings surviving
// endDoc. endRun comes once, after the last page, and the callers' clocks include it.
void printPages(Printer &printer, SheetLikeWindow &window, int pages)
{
    for (int page = 0; page < pages; ++page) {
        window.newNumbers();
        printer.setOrientation(Orientation::Landscape);
        printer.setOrigin(-799, -448);
        printer.printForm(window);
        printer.endDoc();
    }
    printer.endRun();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Text that is not a number reads as 0 and is raised to 1, which also keeps the per-page
    // divisions below from dividing by zero.
    const int pages = args.size() > 1 ? std::max(1, args[1].toInt()) : 100;
    SheetLikeWindow window;

    // The folder and the PDF in it are deleted when main returns, so only the printed figures
    // remain.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFileName(file);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    {
        // The block ends this printer's life before the queue's printer is made.
        QtPrinter printer(pdf);
        QElapsedTimer clock;
        clock.start();
        printPages(printer, window, pages);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const qint64 size = QFileInfo(file).size();
        std::printf("PDF file: %d pages in %.2f s (%.1f ms a page), %lld bytes (%.1f KB a page)\n", pages,
                    seconds, 1000 * seconds / pages, static_cast<long long>(size), size / 1024.0 / pages);
    }

    const int cups = args.indexOf(QStringLiteral("--cups"));
    // indexOf gives -1 when the option is absent, and the second test makes sure that both the
    // queue name and the job count follow it.
    if (cups > 0 && cups + 2 < args.size()) {
        const int jobs = std::max(1, args[cups + 2].toInt());
        QPrinter queue(QPrinter::HighResolution);
        queue.setPrinterName(args[cups + 1]);
        queue.setPageSize(QPageSize(QPageSize::A4));
        QtPrinter printer(queue);
        QElapsedTimer clock;
        clock.start();
        printPages(printer, window, jobs);
        // The clock stops when the jobs have been handed over, not when the queue has finished
        // with them.
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("CUPS queue %s: %d jobs submitted in %.2f s (%.1f ms a job)\n",
                    qPrintable(args[cups + 1]), jobs, seconds, 1000 * seconds / jobs);
    }
    return 0;
}
