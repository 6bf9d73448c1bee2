// Print jobs sent to CUPS through libcups, each page a job whose answer from
// the scheduler is read: Qt's own CUPS engine hands its jobs over without
// looking at the result, so a refused job would be lost without a word.
#include "platform/printerjobs.h"

#include "platform/platform.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tombola {

namespace {

// Where Qt's CUPS engine keeps the printer's own options chosen in the
// dialog's properties, as name/value pairs (Qt's private qcups_p.h).
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

constexpr const char *kPageNotMade = "La pagina non ha potuto essere preparata per la stampa.";

// How long the scheduler may stay silent before a job counts as failed.
constexpr int kConnectMs = 30000;
constexpr double kAnswerSeconds = 60;

// The options of one job; a name set twice keeps its last value.
class JobOptions
{
public:
    JobOptions() = default;
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions &) = delete;
    JobOptions &operator=(const JobOptions &) = delete;

    void set(const QByteArray &name, const QByteArray &value)
    {
        m_count = cupsAddOption(name.constData(), value.constData(), m_count, &m_options);
    }
    bool has(const char *name) const { return cupsGetOption(name, m_count, m_options) != nullptr; }
    int count() const { return m_count; }
    cups_option_t *options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

QByteArray sides(const QPrinter &printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: break;
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                           : "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    }
    return "one-sided";
}

// The scheduler's own words for its last answer.
QString lastReason()
{
    const char *reason = cupsLastErrorString();
    if (reason && *reason)
        return QString::fromLocal8Bit(reason);
    return QString::fromLocal8Bit(ippErrorString(cupsLastError()));
}

// Why the last request failed, for the user.
PlatformFailure lastRequestFailure()
{
    const ipp_status_t status = cupsLastError();
    const QString text = status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL
        ? QStringLiteral("Il servizio di stampa non risponde: %1")
        : QStringLiteral("La stampante ha rifiutato il lavoro: %1");
    return PlatformFailure(text.arg(lastReason()).toStdString());
}

class CupsJobs : public PrinterJobs
{
public:
    explicit CupsJobs(QPrinter &printer) : m_printer(printer)
    {
        // Qt names an instance of a queue "queue/instance"; the scheduler
        // knows the queue, the instance is a set of options of its own.
        const QStringList parts = printer.printerName().split(QLatin1Char('/'));
        m_queue = parts.value(0).toLocal8Bit();
        m_instance = parts.value(1).toLocal8Bit();
    }
    ~CupsJobs() override
    {
        if (m_http)
            httpClose(m_http);
    }
    CupsJobs(const CupsJobs &) = delete;
    CupsJobs &operator=(const CupsJobs &) = delete;

    void begin(QPainter &painter) override
    {
        m_page.close();
        m_page.setData(QByteArray());
        m_page.open(QIODevice::WriteOnly);
        m_pdf = std::make_unique<QPdfWriter>(&m_page);
        setUpPdfWriter(*m_pdf, m_printer);
        if (!painter.begin(m_pdf.get()))
            throw PlatformFailure(kPageNotMade);
    }

    void end(QPainter &painter) override
    {
        const bool drawn = painter.end();
        m_pdf.reset();
        m_page.close();
        if (!drawn)
            throw PlatformFailure(kPageNotMade);
        submit(m_page.data());
    }

    void abandon(QPainter &painter) override
    {
        if (painter.isActive())
            painter.end();
        m_pdf.reset();
        m_page.close();
    }

private:
    void connect()
    {
        if (m_http)
            return;
        if (m_queue.isEmpty())
            throw PlatformFailure("Nessuna stampante è stata scelta.");
        // cupsServer() follows CUPS_SERVER and the client configuration, a
        // local socket included, as every CUPS command does.
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                              nullptr);
        if (!m_http) {
            throw PlatformFailure(QStringLiteral("Il servizio di stampa non risponde: %1")
                                      .arg(QString::fromLocal8Bit(std::strerror(errno)))
                                      .toStdString());
        }
        httpSetTimeout(m_http, kAnswerSeconds, nullptr, nullptr);
    }

    // What the user chose in the printer dialog, as Qt's own engine sends
    // it, with copies held at one: every page is a sheet of its own.
    void collectOptions(JobOptions &options)
    {
        if (!m_defaultsRead)
            readDefaults();
        const QPageLayout layout = m_printer.pageLayout();
        options.set("media", layout.pageSize().key().toLocal8Bit());
        options.set("sides", sides(m_printer));
        // The orientation is in the document: a landscape page is wider than
        // it is tall, and the print service turns it onto the paper. (Qt's
        // engine adds "landscape" with an empty value, which libcups sends
        // as false, so it asks for nothing either.)
        options.set("print-color-mode", m_printer.colorMode() == QPrinter::Color ? "color" : "monochrome");
        const QStringList chosen = m_printer.printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
            options.set(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());
        options.set("copies", "1");
        // The defaults saved for the queue or its instance fill in whatever
        // the dialog left open, as lp does.
        for (const auto &[name, value] : m_defaults) {
            if (!options.has(name.constData()))
                options.set(name, value);
        }
    }

    void readDefaults()
    {
        cups_dest_t *dest = cupsGetNamedDest(m_http, m_queue.constData(),
                                             m_instance.isEmpty() ? nullptr : m_instance.constData());
        if (!dest) {
            throw PlatformFailure(QStringLiteral("La stampante «%1» non è disponibile: %2")
                                      .arg(m_printer.printerName(), lastReason())
                                      .toStdString());
        }
        for (int i = 0; i < dest->num_options; ++i)
            m_defaults.emplace_back(dest->options[i].name, dest->options[i].value);
        cupsFreeDests(1, dest);
        m_defaultsRead = true;
    }

    void submit(const QByteArray &document)
    {
        connect();
        JobOptions options;
        collectOptions(options);
        ++m_jobs;
        const QByteArray title = QStringLiteral("Tombola, pagina %1").arg(m_jobs).toUtf8();
        const int job = cupsCreateJob(m_http, m_queue.constData(), title.constData(), options.count(),
                                      options.options());
        if (job == 0)
            throw lastRequestFailure();
        if (cupsStartDocument(m_http, m_queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
                != HTTP_STATUS_CONTINUE
            || cupsWriteRequestData(m_http, document.constData(), size_t(document.size()))
                != HTTP_STATUS_CONTINUE
            || cupsFinishDocument(m_http, m_queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            const PlatformFailure failure = lastRequestFailure();
            // A job left without its document would wait in the queue.
            cupsCancelJob2(m_http, m_queue.constData(), job, 0);
            throw failure;
        }
    }

    QPrinter &m_printer;
    QByteArray m_queue;
    QByteArray m_instance;
    http_t *m_http = nullptr;
    std::vector<std::pair<QByteArray, QByteArray>> m_defaults;
    bool m_defaultsRead = false;
    QBuffer m_page;
    std::unique_ptr<QPdfWriter> m_pdf;
    int m_jobs = 0;
};

} // namespace

std::unique_ptr<PrinterJobs> makePrinterJobs(QPrinter &printer)
{
    return std::make_unique<CupsJobs>(printer);
}

} // namespace tombola
