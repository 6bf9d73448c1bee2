#include "printing/printrun.h"

#include "countreader/rounding.h"
#include "platform/platform.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tombola {

namespace {

// The sheet's page fits only across a landscape sheet of paper, so the
// printer dialog opens with landscape chosen; the user may still change it.
constexpr Orientation kLandscape = Orientation::Landscape;

const QString kFailureTitle = QStringLiteral("Stampa non riuscita");

// A step of the run that cannot go on, with the reason for the user.
class RunStop : public std::runtime_error
{
public:
    explicit RunStop(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};

// Runs a call to the record: what it throws stops the run with its message.
template <typename Call>
void tell(PrintRecord *record, Call call)
{
    if (!record)
        return;
    try {
        call(*record);
    } catch (const std::exception &failure) {
        throw RunStop(QString::fromStdString(failure.what()));
    }
}

// A page of the run: the window's image showing the sheet of the page.
class SheetPage : public PageImage
{
public:
    SheetPage(PrintTarget &target, const SheetCards &sheet) : m_target(target), m_sheet(sheet) {}

    QWidget &window() override { return m_target.imageWindow(); }
    void paint(QPainter &painter) override { m_target.paintSheet(painter, m_sheet); }

private:
    PrintTarget &m_target;
    const SheetCards &m_sheet;
};

} // namespace

PrintRun::PrintRun(Platform &platform, CommonDialog &dialog, PrintTarget &target)
    : m_platform(platform)
    , m_dialog(dialog)
    , m_target(target)
{}

Int16 pagesFor(Int16 cards)
{
    const int n = cards.value();
    if (n < 1)
        return 0;
    return n / kCardsPerSheet + (n % kCardsPerSheet == 0 ? 0 : 1);
}

Int16 centringOffset(double pageTwips, double windowTwips)
{
    const std::optional<Int16> offset = roundedInt16(-(pageTwips - windowTwips) / 2);
    if (!offset)
        throw OverflowError("print origin outside 16 bits");
    return *offset;
}

QString failureMessage(const RunFailure &failure)
{
    const QString where = failure.atClose
        ? QStringLiteral("La stampa si è interrotta alla chiusura del documento, dopo la pagina %1 di %2.")
        : QStringLiteral("La stampa si è interrotta alla pagina %1 di %2.");
    return where.arg(failure.page).arg(failure.pages) + QLatin1Char('\n') + failure.reason + QLatin1Char('\n')
        + QStringLiteral("Pagine stampate prima dell'errore: %1 di %2.")
              .arg(failure.printed)
              .arg(failure.pages);
}

void PrintRun::cmdOK_Click()
{
    // A progress window keeps events flowing; the run must not start again
    // from inside itself.
    if (m_running || totale < 1)
        return;
    pagine = pagesFor(totale);
    m_dialog.cancelError = true;

    m_running = true;
    m_started = false;
    m_page = 0;
    m_printed = 0;
    m_failure.reset();
    try {
        printPages();
    } catch (...) {
        noteFailure(std::current_exception(), false);
    }
    // Pages printed into a file are confirmed only now, when the document
    // is closed; the pages of a failed run that reached the printer stay
    // printed.
    try {
        confirm(m_platform.printer().endRun());
    } catch (...) {
        noteFailure(std::current_exception(), true);
    }
    m_unconfirmed.clear();
    if (m_started) {
        try {
            tell(m_record, [](PrintRecord &record) { record.runEnded(); });
        } catch (...) {
            noteFailure(std::current_exception(), true);
        }
    }
    m_target.holdWindow(false);
    m_target.setPrintButtonVisible(true);
    if (m_failure) {
        // A file confirms its pages as it is closed, after the failure.
        m_failure->printed = m_printed;
        m_platform.showMessage(&m_target.imageWindow(), kFailureTitle, failureMessage(*m_failure));
    }
    m_running = false;
}

void PrintRun::printPages()
{
    m_target.setPrintButtonVisible(false);

    m_dialog.orientation = kLandscape;
    if (!m_platform.showPrinter(m_dialog, &m_target.imageWindow()))
        return;
    const std::optional<Orientation> o = m_dialog.orientation;
    if (o != Orientation::Portrait && o != Orientation::Landscape)
        throw RunStop(QStringLiteral("Il dialogo di stampa non ha indicato un orientamento della pagina."));

    // From here to the last page the window stays as the offsets find it.
    m_target.holdWindow(true);
    Printer &printer = m_platform.printer();
    Int16 dx, dy;
    try {
        dx = centringOffset(printer.pageWidth(), m_target.outerWidthTwips());
        dy = centringOffset(printer.pageHeight(), m_target.outerHeightTwips());
    } catch (const OverflowError &) {
        throw RunStop(QStringLiteral("La carta scelta è troppo grande per centrarvi le cartelle."));
    }

    const int n = pagine.value();
    tell(m_record, [n](PrintRecord &record) { record.runStarted(n); });
    m_started = true;
    const std::unique_ptr<Progress> progress = m_platform.openProgress(&m_target.imageWindow());
    for (int p = 1; p <= n; ++p) {
        m_page = p;
        if (progress)
            progress->setPage(p, n);
        SheetCards sheet;
        try {
            sheet = m_target.genera();
        } catch (const OverflowError &) {
            throw RunStop(QStringLiteral(
                "Le cartelle di questa finestra hanno esaurito i numeri di serie: per stamparne altre "
                "chiudi la finestra delle cartelle e genera di nuovo le cartelle."));
        }
        // The page shows this sheet, and the record gets this sheet.
        if (m_record) {
            m_unconfirmed.push_back(sheet);
            if (!printer.printsToFile())
                tell(m_record, [&sheet](PrintRecord &record) { record.sheetSending(sheet); });
        }
        printer.setOrientation(*o);
        printer.setOrigin(dx.value(), dy.value());
        SheetPage page(m_target, sheet);
        printer.printForm(page);
        confirm(printer.endDoc());
        if (progress && progress->cancelled())
            return;
    }
}

void PrintRun::confirm(int pages)
{
    if (pages <= 0)
        return;
    m_printed += pages;
    if (!m_record)
        return;
    const auto count = std::min<std::size_t>(std::size_t(pages), m_unconfirmed.size());
    const std::vector<SheetCards> sheets(m_unconfirmed.begin(),
                                         m_unconfirmed.begin() + std::ptrdiff_t(count));
    m_unconfirmed.erase(m_unconfirmed.begin(), m_unconfirmed.begin() + std::ptrdiff_t(count));
    tell(m_record, [&sheets](PrintRecord &record) { record.sheetsPrinted(sheets); });
}

void PrintRun::noteFailure(std::exception_ptr failure, bool atClose)
{
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const DialogCancelled &) {
        return;
    } catch (const RunStop &stop) {
        reason = QString::fromStdString(stop.what());
    } catch (const PlatformFailure &platform) {
        reason = QString::fromStdString(platform.what());
    } catch (const std::exception &other) {
        reason = QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(other.what()));
    } catch (...) {
        reason = QStringLiteral("Errore imprevisto.");
    }
    if (m_failure)
        return;
    m_failure = RunFailure{std::max(m_page, 1), pagine.value(), 0, atClose, reason};
}

} // namespace tombola
