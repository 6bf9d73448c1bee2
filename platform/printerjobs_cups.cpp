// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs sent to CUPS through libcups, each page a job whose answer from
// the scheduler is read: Qt's own CUPS engine hands its jobs over without
// looking at the result, so a refused job would be lost without a word.
// Every call to the scheduler runs on a thread of its own, so that a
// scheduler that stops answering cannot freeze the window; after the run
// the jobs are followed there until each has an end.
#include "platform/printerjobs.h"

#include "platform/servicethread.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tombola {

namespace {

using Clock = std::chrono::steady_clock;
using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// Where Qt's CUPS engine keeps the printer's own options chosen in the
// dialog's properties, as name/value pairs (Qt's private qcups_p.h).
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

constexpr const char *kPageNotMade = "La pagina non ha potuto essere preparata per la stampa.";

constexpr int kConnectMs = 5000;
// How often a call waiting for the scheduler looks whether it was given up.
constexpr double kLookSeconds = 0.2;
// How often the jobs of an ended run are asked about.
constexpr auto kFollowEvery = std::chrono::milliseconds(500);
// How long a scheduler that answers is asked for the job of a page given up
// while sent before the page is taken for never having reached it.
constexpr auto kGivenUpSearch = std::chrono::seconds(5);

// The jobs this program made, in every run: a job found by its title is
// taken for a page given up only if it is none of these.
std::mutex g_ourJobsMutex;
std::set<int> g_ourJobs;

void noteOurJob(int job)
{
    const std::lock_guard lock(g_ourJobsMutex);
    g_ourJobs.insert(job);
}

bool isOurJob(int job)
{
    const std::lock_guard lock(g_ourJobsMutex);
    return g_ourJobs.count(job) > 0;
}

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

// What the scheduler answered to a request, read on the thread that asked
// (libcups keeps its last error per thread).
struct Answer
{
    bool ok = true;
    PrintProblem problem = PrintProblem::Other;
    QString detail; // the scheduler's own words
};

Answer lastAnswer()
{
    Answer answer;
    answer.ok = false;
    const ipp_status_t status = cupsLastError();
    const char *reason = cupsLastErrorString();
    answer.detail = QString::fromLocal8Bit(reason && *reason ? reason : ippErrorString(status));
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: answer.problem = PrintProblem::NotAccepting; break;
    case IPP_STATUS_ERROR_NOT_FOUND: answer.problem = PrintProblem::NoSuchPrinter; break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: answer.problem = PrintProblem::ServiceGone; break;
    default: answer.problem = PrintProblem::Other; break;
    }
    return answer;
}

// The scheduler as the service thread talks to it; used on that thread only.
struct Service
{
    QByteArray queue;
    QByteArray instance;
    http_t *http = nullptr;
    Options defaults;
    bool defaultsRead = false;
    // The call running now: libcups gives up waiting once it is given up or
    // this time has passed.
    const ServiceThread::Call *call = nullptr;
    Clock::time_point giveUpAt = Clock::time_point::max();

    Service() = default;
    ~Service() { disconnect(); }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    void disconnect()
    {
        if (http)
            httpClose(http);
        http = nullptr;
    }

    static int keepWaiting(http_t *, void *data)
    {
        const auto *service = static_cast<const Service *>(data);
        if (service->call && service->call->givenUp())
            return 0;
        return Clock::now() < service->giveUpAt ? 1 : 0;
    }

    bool connect(Answer &answer)
    {
        if (http)
            return true;
        // cupsServer() follows CUPS_SERVER and the client configuration, a
        // local socket included, as every CUPS command does.
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                            nullptr);
        if (!http) {
            answer = {false, PrintProblem::ServiceGone, QString::fromLocal8Bit(std::strerror(errno))};
            return false;
        }
        httpSetTimeout(http, kLookSeconds, &Service::keepWaiting, this);
        return true;
    }

    bool readDefaults(Answer &answer)
    {
        if (defaultsRead)
            return true;
        cups_dest_t *dest
            = cupsGetNamedDest(http, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
        if (!dest) {
            answer = lastAnswer();
            if (answer.problem == PrintProblem::Other)
                answer.problem = PrintProblem::NoSuchPrinter;
            return false;
        }
        for (int i = 0; i < dest->num_options; ++i)
            defaults.emplace_back(dest->options[i].name, dest->options[i].value);
        cupsFreeDests(1, dest);
        defaultsRead = true;
        return true;
    }

    // Sends one page as a job; its id goes into job as soon as it has one.
    Answer send(const QByteArray &document, const QByteArray &title, const Options &chosen,
                std::atomic<int> &job)
    {
        Answer answer;
        if (!connect(answer) || !readDefaults(answer))
            return answer;
        JobOptions options;
        for (const auto &[name, value] : chosen)
            options.set(name, value);
        // The defaults saved for the queue or its instance fill in whatever
        // the dialog left open, as lp does.
        for (const auto &[name, value] : defaults) {
            if (!options.has(name.constData()))
                options.set(name, value);
        }
        if (call->givenUp())
            return {false, PrintProblem::NoAnswer, QString()};
        const int id
            = cupsCreateJob(http, queue.constData(), title.constData(), options.count(), options.options());
        if (id == 0)
            return lastAnswer();
        job = id;
        if (call->givenUp()) {
            // Nobody waits for the page any more: a scheduler that answers
            // late gets its job cancelled at once.
            cupsCancelJob2(http, queue.constData(), id, 0);
            return {false, PrintProblem::NoAnswer, QString()};
        }
        noteOurJob(id);
        if (cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
                != HTTP_STATUS_CONTINUE
            || cupsWriteRequestData(http, document.constData(), size_t(document.size()))
                != HTTP_STATUS_CONTINUE
            || cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            answer = lastAnswer();
            // A job left without its document would wait in the queue.
            if (!call->givenUp())
                cupsCancelJob2(http, queue.constData(), id, 0);
        }
        return answer;
    }

    // A job as the scheduler lists it.
    struct JobState
    {
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        QByteArray reasons;
        QByteArray name;
        QByteArray user;
        bool operator==(const JobState &) const = default;
    };

    // Every job of the queue the scheduler still lists, or nothing when it
    // does not answer.
    std::optional<std::map<int, JobState>> listJobs()
    {
        Answer answer;
        if (!connect(answer))
            return std::nullopt;
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", queue.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        static const char *const kWanted[]
            = {"job-id", "job-state", "job-state-reasons", "job-name", "job-originating-user-name"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(kWanted)), nullptr, kWanted);
        ipp_t *response = cupsDoRequest(http, request, "/");
        if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            ippDelete(response);
            return std::nullopt;
        }
        std::map<int, JobState> jobs;
        int id = 0;
        JobState job;
        const auto keep = [&] {
            if (id > 0)
                jobs[id] = job;
            id = 0;
            job = JobState();
        };
        for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            const char *name = ippGetName(a);
            if (!name) { // between two jobs
                keep();
                continue;
            }
            if (ippGetGroupTag(a) != IPP_TAG_JOB)
                continue;
            const std::string_view n(name);
            if (n == "job-id")
                id = ippGetInteger(a, 0);
            else if (n == "job-state")
                job.state = ipp_jstate_t(ippGetInteger(a, 0));
            else if (n == "job-state-reasons") {
                for (int i = 0; i < ippGetCount(a); ++i)
                    job.reasons += QByteArray(ippGetString(a, i, nullptr)) + ' ';
            } else if (n == "job-name")
                job.name = ippGetString(a, 0, nullptr);
            else if (n == "job-originating-user-name")
                job.user = ippGetString(a, 0, nullptr);
        }
        keep();
        ippDelete(response);
        return jobs;
    }
};

// A job's end as the scheduler tells it, or nothing while it has none.
std::optional<PageVerdict> verdictOf(const Service::JobState &job)
{
    switch (job.state) {
    // The scheduler's word, as it gives it: a job it calls completed may
    // still have met a fault at a printer that did not say so.
    case IPP_JSTATE_COMPLETED: return PageVerdict::Printed;
    case IPP_JSTATE_CANCELED: return PageVerdict::CanceledAtPrinter;
    case IPP_JSTATE_ABORTED: return PageVerdict::AbortedAtPrinter;
    default: return std::nullopt;
    }
}

// The title each page's job gets, as the queue lists it.
QByteArray pageTitle(int page)
{
    return QStringLiteral("Tombola, pagina %1").arg(page).toUtf8();
}

// A page given up while it was sent: its job, once it has one.
struct GivenUpPage
{
    int page = 0;
    std::shared_ptr<std::atomic<int>> job;
    int afterJob = 0; // the last job of the run accepted before it
};

// Follows the jobs of one ended run on their service thread, until each has
// an end or no job changed for the deadline.
class CupsWatch : public RunWatch
{
public:
    CupsWatch(std::unique_ptr<ServiceThread> thread, std::shared_ptr<Service> service,
              std::vector<std::pair<int, int>> pages, std::optional<GivenUpPage> givenUp,
              std::function<void(const RunNews &)> onNews)
        : m_thread(std::move(thread))
    {
        const std::chrono::milliseconds unchanged = printDeadlines().unchanged;
        m_thread->post([service, pages = std::move(pages), givenUp, onNews = std::move(onNews),
                        unchanged](ServiceThread::Call &call) mutable {
            follow(call, *service, std::move(pages), givenUp, onNews, unchanged);
        });
    }

private:
    static void follow(ServiceThread::Call &call, Service &service, std::vector<std::pair<int, int>> pages,
                       std::optional<GivenUpPage> givenUp, const std::function<void(const RunNews &)> &onNews,
                       std::chrono::milliseconds unchanged)
    {
        service.call = &call;
        // A fault made on purpose, to show that the tests of the printer's
        // verdicts catch it: every page the scheduler accepted is taken as
        // printed, whatever it says later.
        if (qEnvironmentVariableIntValue("TOMBOLA_FAULT_IGNORE_PRINTER") == 1) {
            RunNews news;
            for (const auto &[page, job] : pages)
                news.pages.push_back({page, PageVerdict::Printed});
            news.finished = true;
            call.deliver([onNews, news = std::move(news)] { onNews(news); });
            return;
        }
        std::map<int, Service::JobState> seen;
        Clock::time_point lastChange = Clock::now();
        bool pastDeadline = false;
        // Since when the scheduler answers without listing the job of the
        // page given up.
        std::optional<Clock::time_point> answeredWithout;
        const auto tell = [&](RunNews news) {
            if (!news.pages.empty() || news.finished || news.deadlinePassed)
                call.deliver([onNews, news = std::move(news)] { onNews(news); });
        };
        while (!call.givenUp()) {
            service.giveUpAt = pastDeadline ? Clock::time_point::max() : lastChange + unchanged;
            const std::optional<std::map<int, Service::JobState>> jobs = service.listJobs();
            if (call.givenUp())
                break;
            RunNews news;
            if (jobs) {
                for (auto it = pages.begin(); it != pages.end();) {
                    const auto [page, job] = *it;
                    const auto found = jobs->find(job);
                    if (found == jobs->end()) {
                        news.pages.push_back({page, PageVerdict::Unknown});
                    } else if (const std::optional<PageVerdict> verdict = verdictOf(found->second)) {
                        news.pages.push_back({page, *verdict});
                    } else {
                        if (seen[job] != found->second)
                            lastChange = Clock::now();
                        seen[job] = found->second;
                        ++it;
                        continue;
                    }
                    lastChange = Clock::now();
                    it = pages.erase(it);
                }
                if (givenUp) {
                    if (lookForGivenUp(service, *givenUp, *jobs, news)) {
                        givenUp.reset();
                    } else if (!answeredWithout) {
                        answeredWithout = Clock::now();
                    } else if (Clock::now() - *answeredWithout >= kGivenUpSearch) {
                        // A scheduler that has answered for a while has long
                        // read every request it held: the page's job never
                        // came, and the page stays as being sent.
                        givenUp.reset();
                    }
                }
            } else {
                service.disconnect();
            }
            if (!pastDeadline && Clock::now() - lastChange >= unchanged) {
                for (const auto &[page, job] : pages)
                    news.pages.push_back({page, PageVerdict::StillWaiting});
                pages.clear();
                news.deadlinePassed = true;
                pastDeadline = true;
            }
            if (pages.empty() && !givenUp) {
                news.finished = true;
                tell(std::move(news));
                break;
            }
            tell(std::move(news));
            // Asked again a little later, unless given up meanwhile.
            for (auto slept = std::chrono::milliseconds(0); slept < kFollowEvery && !call.givenUp();
                 slept += std::chrono::milliseconds(50))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        service.call = nullptr;
    }

    // Cancels the job of a page given up while sent, if the scheduler has
    // it after all. True once its end is known.
    static bool lookForGivenUp(Service &service, const GivenUpPage &givenUp,
                               const std::map<int, Service::JobState> &jobs, RunNews &news)
    {
        int id = givenUp.job->load();
        if (id == 0) {
            // Asked for but never answered: found by its title, after the
            // run's last accepted job, made by none of this program's calls
            // that were answered.
            const QByteArray title = pageTitle(givenUp.page);
            for (const auto &[job, state] : jobs) {
                if (job > givenUp.afterJob && state.name == title && state.user == cupsUser()
                    && !isOurJob(job)) {
                    id = job;
                    break;
                }
            }
        }
        const auto found = jobs.find(id);
        if (id == 0 || found == jobs.end())
            return false;
        if (const std::optional<PageVerdict> verdict = verdictOf(found->second)) {
            // Cancelled, it was by the call that made it too late.
            news.pages.push_back(
                {givenUp.page,
                 *verdict == PageVerdict::CanceledAtPrinter ? PageVerdict::CanceledByProgram : *verdict});
            return true;
        }
        if (cupsCancelJob2(service.http, service.queue.constData(), id, 0) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return false;
        news.pages.push_back({givenUp.page, PageVerdict::CanceledByProgram});
        return true;
    }

    std::unique_ptr<ServiceThread> m_thread;
};

class CupsJobs : public PrinterJobs
{
public:
    explicit CupsJobs(QPrinter &printer)
        : m_printer(printer)
        , m_thread(std::make_unique<ServiceThread>())
        , m_service(std::make_shared<Service>())
    {
        // Qt names an instance of a queue "queue/instance"; the scheduler
        // knows the queue, the instance is a set of options of its own.
        const QStringList parts = printer.printerName().split(QLatin1Char('/'));
        m_service->queue = parts.value(0).toLocal8Bit();
        m_service->instance = parts.value(1).toLocal8Bit();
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

    void setCancelCheck(std::function<bool()> cancelled) override { m_cancelled = std::move(cancelled); }

    std::unique_ptr<RunWatch> watch(std::function<void(const RunNews &)> onNews) override
    {
        if (!m_thread || (m_accepted.empty() && !m_givenUp))
            return nullptr;
        // A thread and a connection of their own: a page given up may still
        // hold the run's, stuck in a scheduler that does not answer.
        auto service = std::make_shared<Service>();
        service->queue = m_service->queue;
        service->instance = m_service->instance;
        m_thread.reset();
        return std::make_unique<CupsWatch>(std::make_unique<ServiceThread>(), std::move(service),
                                           std::move(m_accepted), m_givenUp, std::move(onNews));
    }

private:
    // What the user chose in the printer dialog, as Qt's own engine sends
    // it, with copies held at one: every page is a sheet of its own.
    Options chosenOptions() const
    {
        Options options;
        const QPageLayout layout = m_printer.pageLayout();
        options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
        options.emplace_back("sides", sides(m_printer));
        // The orientation is in the document: a landscape page is wider than
        // it is tall, and the print service turns it onto the paper. (Qt's
        // engine adds "landscape" with an empty value, which libcups sends
        // as false, so it asks for nothing either.)
        options.emplace_back("print-color-mode",
                             m_printer.colorMode() == QPrinter::Color ? "color" : "monochrome");
        const QStringList chosen = m_printer.printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
            options.emplace_back(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());
        options.emplace_back("copies", "1");
        return options;
    }

    void submit(const QByteArray &document)
    {
        if (m_service->queue.isEmpty())
            throw PlatformFailure("Nessuna stampante è stata scelta.");
        if (m_givenUp)
            throw PrintFailure(PrintProblem::NoAnswer, QString());
        const int page = ++m_pages;
        const auto job = std::make_shared<std::atomic<int>>(0);
        const auto answer = std::make_shared<Answer>();
        const std::chrono::milliseconds deadline = printDeadlines().answer;
        const ServiceThread::Wait wait = m_thread->run(
            [service = m_service, document, title = pageTitle(page), options = chosenOptions(), job,
             answer](ServiceThread::Call &call) {
                service->call = &call;
                service->giveUpAt = Clock::time_point::max();
                *answer = service->send(document, title, options, *job);
                // A request given up leaves the connection in the middle of
                // it: the next one starts afresh.
                if (call.givenUp())
                    service->disconnect();
                service->call = nullptr;
            },
            deadline, m_cancelled);
        if (wait != ServiceThread::Wait::Done) {
            m_givenUp = GivenUpPage{page, job, m_accepted.empty() ? 0 : m_accepted.back().second};
            if (wait == ServiceThread::Wait::Cancelled)
                throw PrintFailure(PrintProblem::Cancelled, QString());
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(deadline).count();
            throw PrintFailure(PrintProblem::NoAnswer, QString::number(std::max<long long>(seconds, 1)));
        }
        if (!answer->ok)
            throw PrintFailure(answer->problem, m_printer.printerName(), answer->detail);
        m_accepted.emplace_back(page, job->load());
    }

    QPrinter &m_printer;
    std::unique_ptr<ServiceThread> m_thread;
    std::shared_ptr<Service> m_service;
    std::function<bool()> m_cancelled;
    QBuffer m_page;
    std::unique_ptr<QPdfWriter> m_pdf;
    int m_pages = 0;
    // The pages the scheduler accepted, with their jobs.
    std::vector<std::pair<int, int>> m_accepted;
    std::optional<GivenUpPage> m_givenUp;
};

} // namespace

std::unique_ptr<PrinterJobs> makePrinterJobs(QPrinter &printer)
{
    return std::make_unique<CupsJobs>(printer);
}

} // namespace tombola
