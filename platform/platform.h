// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/printnews.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QWidget;

namespace tombola {

// A failure of a platform operation: a cancelled dialog whose cancel counts
// as a failure, a printer that cannot take a page, a file that is no picture.
// What a printer throws says the reason in Italian, for the user.
class PlatformFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The user's cancel of a dialog whose cancel counts as a failure: the user
// chose it, so it is not reported back to them.
class DialogCancelled : public PlatformFailure
{
public:
    DialogCancelled() : PlatformFailure("dialog cancelled") {}
};

// Why a printer could not take a page, as far as the program can tell.
enum class PrintProblem {
    Other, // refused for a reason of the print service's own
    NotAccepting, // the queue takes no jobs now
    NoSuchPrinter, // the queue is gone
    ServiceGone, // the print service is not running or cannot be reached
    NoAnswer, // the print service stopped answering while the page was sent
    Cancelled, // the user pressed "Annulla" while the page was sent
    IsFolder, // the file chosen is a folder
    NoFolder, // the file's folder does not exist
    NotAllowed, // the file may not be written
    DiskFull,
};

// A page that a printer could not take: the reason told in Italian, and the
// print service's or the system's own words, when there are any, kept only
// as a detail after it. With NoAnswer and Cancelled the page may still have
// reached the print service.
class PrintFailure : public PlatformFailure
{
public:
    // The subject names what the reason is about: the queue, the file, or
    // for NoAnswer the seconds waited.
    PrintFailure(PrintProblem problem, const QString &subject, const QString &detail = QString());

    PrintProblem problem() const { return m_problem; }
    const QString &detail() const { return m_detail; }
    bool pageInDoubt() const
    {
        return m_problem == PrintProblem::NoAnswer || m_problem == PrintProblem::Cancelled;
    }

private:
    PrintProblem m_problem;
    QString m_detail;
};

// The Italian sentence for a problem, without the detail.
QString printProblemText(PrintProblem problem, const QString &subject);

// How long the program waits for a print service: for an answer to each
// page it sends, and, once a run has ended, for any change in the state of
// its jobs before it stops following them. Tests shorten them.
struct PrintDeadlines
{
    std::chrono::milliseconds answer{30000};
    std::chrono::milliseconds unchanged{600000};
};
PrintDeadlines printDeadlines();
void setPrintDeadlines(PrintDeadlines deadlines);

// Page orientation, numbered as the printer dialog numbers it.
enum class Orientation : qint16 { Portrait = 1, Landscape = 2 };

// A still picture loaded from a file. Immutable, so any number of image
// controls can show the same object.
class Picture
{
public:
    explicit Picture(QImage image) : m_image(std::move(image)) {}
    const QImage &image() const { return m_image; }
    // Natural size in window units: one picture pixel is one unit.
    QSize size() const { return m_image.size(); }

private:
    QImage m_image;
};
using PicturePtr = std::shared_ptr<const Picture>;

// The values of one common-dialog instance. Each window owns one; the values
// outlive every dialog shown with it and are shared by all dialog kinds.
struct CommonDialog
{
    // Flags of the font dialog: the fonts it lists. Both together (3) list
    // the screen and the printer fonts, without effects.
    static constexpr qint32 kScreenFonts = 1;
    static constexpr qint32 kPrinterFonts = 2;
    // Flags of the colour dialog: 1 opens it on the current colour, 2
    // expanded. The font dialog's 3 thus opens it expanded on the colour.
    static constexpr qint32 kColorInitial = 1;
    static constexpr qint32 kColorFullOpen = 2;

    qint32 flags = 0;
    QColor color = QColor(0, 0, 0);
    QString fontName;
    float fontSize = 8.0f;
    bool fontBold = false;
    bool fontItalic = false;
    bool cancelError = false;
    // Empty leaves the printer's own orientation.
    std::optional<Orientation> orientation;
};

// A page for the printer: the image of a window, painted in window units
// with the top-left corner of the window's client area at (0, 0).
class PageImage
{
public:
    virtual ~PageImage() = default;
    // The window whose image the page is.
    virtual QWidget &window() = 0;
    virtual void paint(QPainter &painter) = 0;
};

// A document of a window's own, printed apart from the print runs of cards
// (no register keeps it): its pages painted in window units (1/96 inch)
// from the paper's top-left corner, on pages of the size given.
class Document
{
public:
    virtual ~Document() = default;
    // The window the document belongs to.
    virtual QWidget &window() = 0;
    // How many pages it takes on pages of this size, in window units.
    virtual int pageCount(QSizeF page) = 0;
    // Page 0 first.
    virtual void paintPage(QPainter &painter, int page, QSizeF size) = 0;
};

// Where a document goes: the printer the system's print dialog chooses,
// or a PDF file chosen in a save dialog.
enum class DocumentTarget : std::uint8_t { Printer, PdfFile };

// The printer a print run writes to. Positions and sizes are in twips. An
// operation the printer cannot carry out throws PlatformFailure whose text
// is the reason, in Italian ("Spazio su disco esaurito").
class Printer
{
public:
    virtual ~Printer() = default;

    // Page size in the orientation currently set.
    virtual qint32 pageWidth() const = 0;
    virtual qint32 pageHeight() const = 0;
    // Applies to the next page.
    virtual void setOrientation(Orientation orientation) = 0;
    // The coordinates given to the paper's left and top edges: the window's
    // image later lands with its top-left corner at the point (0, 0).
    virtual void setOrigin(float scaleLeft, float scaleTop) = 0;
    // The page, one twip to one twip, as vector output.
    virtual void printForm(PageImage &page) = 0;
    // The window's client area with every visible control as it draws
    // itself, as a page.
    void printForm(QWidget &window);
    // Ends the page's document: on a printer it goes out as a job of its own.
    // Returns how many pages this confirmed as printed: on a printer the
    // page, once the print service has accepted its job; into a file none
    // yet, as the file holds its pages only once it is complete.
    virtual int endDoc() = 0;
    // Closes whatever a run keeps open across pages: all pages of a run
    // printed to a file share one document, which only now appears under its
    // name. Returns how many pages this confirmed (into a file, all the
    // pages whose document was ended). Safe to call at any time.
    virtual int endRun() = 0;
    // True when the pages go into one file, which holds them only once it is
    // complete; false on a printer, which takes each page as a job.
    virtual bool printsToFile() const = 0;
    // While a page is sent, endDoc asks this often and gives the page up,
    // throwing PrintFailure (Cancelled), once it says true. Empty for none.
    virtual void setCancelCheck(std::function<bool()> cancelled) { (void)cancelled; }
    // After endRun: follows the jobs of the run just ended, without blocking,
    // and tells what becomes of each page the print service accepted and of
    // a page given up while sent, on the calling thread, as it hears of
    // them. Null where the printer tells nothing (a file).
    virtual std::unique_ptr<RunWatch> watchRun(std::function<void(const RunNews &)> onNews)
    {
        (void)onNews;
        return nullptr;
    }
};

// Progress of a long print run, shown window-modal over its owner.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void setPage(int page, int total) = 0;
    // True once the user asked to stop.
    virtual bool cancelled() const = 0;
};

// The dynamic property by which a window asks for its messages, questions
// and input boxes to be written in a font of that many pixels (an int):
// the board, sized for a room, sets it from its own size. The system's
// print and file dialogs keep the system's font.
inline constexpr const char *kDialogPixelSizeProperty = "tombolaDialogPixelSize";

// Everything the windows ask of the desktop: dialogs, input box, printer,
// browser and pictures. Tests substitute scripted fakes.
class Platform
{
public:
    virtual ~Platform() = default;

    // Each returns true when confirmed. On cancel every value stays as it
    // was and false is returned, or DialogCancelled is thrown when the
    // dialog's cancelError is set.
    virtual bool showFont(CommonDialog &dialog, QWidget *owner) = 0;
    virtual bool showColor(CommonDialog &dialog, QWidget *owner) = 0;
    // On confirm the chosen printer becomes printer() and the chosen
    // orientation is stored in the dialog.
    virtual bool showPrinter(CommonDialog &dialog, QWidget *owner) = 0;

    // Modal; the typed text, or the empty text on cancel.
    virtual QString inputBox(QWidget *owner, const QString &prompt, const QString &title) = 0;

    virtual Printer &printer() = 0;
    // Asks where the document goes (the system's print dialog, or for
    // PdfFile a save dialog offering suggestedFile) and prints it there,
    // each page a job of its own on a printer, all in one PDF file that
    // takes the place of an older one only once complete; without a
    // printer installed where the dialog needs one, the PDF file is asked
    // for. The card printer's settings stay as they were. False when the
    // user cancelled; throws PrintFailure or PlatformFailure, the reason
    // in Italian, when the document could not be printed or written.
    virtual bool printDocument(QWidget *owner, DocumentTarget target, const QString &suggestedFile,
                               Document &document)
        = 0;
    virtual std::unique_ptr<Progress> openProgress(QWidget *owner) = 0;

    // Opens a web page in the user's browser. Only http and https addresses
    // are opened; whether a browser came up is not reported.
    virtual void openWebPage(const QString &url) = 0;

    // Icon, bitmap, GIF, JPEG or PNG; the first frame of an animation. The
    // file is named as the file system holds its name. Throws
    // PlatformFailure for a damaged file, one that is no picture, one too
    // large to hold, or one too slow to decode.
    virtual PicturePtr loadPicture(const std::filesystem::path &file) = 0;

    virtual void beep() = 0;

    // A modal message with one "OK" button.
    virtual void showMessage(QWidget *owner, const QString &title, const QString &text) = 0;
    // A modal question answered "Sì" (true) or "No" (false); "Sì" is the
    // default button, so Enter answers it.
    virtual bool askYesNo(QWidget *owner, const QString &title, const QString &question) = 0;
    // Files chosen to open, starting in folder; empty when cancelled. The
    // filter is Qt's ("Registri (*.txt);;Tutti i file (*)").
    virtual QStringList openFileNames(QWidget *owner, const QString &title, const QString &folder,
                                      const QString &filter)
        = 0;
};

// The real implementation on Qt.
std::unique_ptr<Platform> makeQtPlatform();

} // namespace tombola
