// SPDX-License-Identifier: GPL-3.0-or-later
// The board with 200 phones connected on the loopback address: the time
// from a key press that draws to the last phone hearing the number, the
// board's key-to-screen time meanwhile, and the board's memory for each
// phone. The phones run in a process of their own (this program again,
// with --phones), as they would on their own devices; both read the same
// monotonic clock.
//   bench_phones [--phones N]
#include "board/boardview.h"
#include "board/tabellone.h"

#include "board/fake_voice.h"
#include "board/seeded_source.h"
#include "game/fixtures.h"
#include "game/register.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace tombola;

// Only differences between these readings mean anything. A steady clock is used because the wall
// clock could be set during the run.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// Picks the nearest rank from a sorted copy, and needs at least one value. With 90 values the 99th
// percentile is index 88 (0.99 * 89 + 0.5, cut down), and p = 1 is held to the last index, 89.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at
        = std::size_t(std::min<double>(double(values.size() - 1), p * double(values.size() - 1) + 0.5));
    return values[at];
}

// The phones' side: N sockets; for every number drawn, when the last of
// them heard it. Prints "ready" once all are connected, then at the end of
// the game one line "number nanoseconds" per draw.
int phones(const QString &url, int count)
{
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::map<int, qint64> lastHeard; // number -> latest time a phone heard it
    std::map<int, int> heardBy;
    int finished = 0;
    int connected = 0;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QWebSocket>());
        QWebSocket *socket = sockets.back().get();
        // Each phone has its own last number and finished flag. They are shared pointers captured
        // by value, because the handler outlives this turn of the loop.
        auto last = std::make_shared<int>(0);
        auto done = std::make_shared<bool>(false);
        QObject::connect(socket, &QWebSocket::connected, [&] {
            // The board's process waits for this line through a pipe, where output is buffered, so
            // it must be flushed at once.
            if (++connected == count) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        });
        QObject::connect(socket, &QWebSocket::textMessageReceived, [&, last, done](const QString &text) {
            // Read before the message is parsed, so that parsing is not counted in the delay.
            const qint64 at = nowNs();
            const QJsonObject state = QJsonDocument::fromJson(text.toUtf8()).object();
            const int number = state[QStringLiteral("ultimo")].toInt();
            // A state message can repeat a number already heard; only its first arrival at each
            // phone counts. A missing field reads as 0 and is skipped.
            if (number != 0 && number != *last) {
                *last = number;
                lastHeard[number] = std::max(lastHeard[number], at);
                ++heardBy[number];
            }
            // Counted once per phone, however many messages say that the game is over, since the
            // loop below ends when the count reaches the number of phones.
            if (state[QStringLiteral("finita")].toBool() && !*done) {
                *done = true;
                ++finished;
            }
        });
        socket->open(QUrl(url));
    }
    while (finished < count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // Numbers that some phone missed are left out; the board's process notices the gap and fails
    // the run.
    for (const auto &[number, at] : lastHeard)
        if (heardBy[number] == count)
            std::printf("%d %lld\n", number, static_cast<long long>(at));
    return 0;
}

// Must run before the board's window is made, which is given the same folder. A register that
// cannot be written ends the program, as do the other failed preparations in main.
QString writeRegister(const QString &folder)
{
    QDir().mkpath(folder);
    const auto cards = test::printedCards(100, 3);
    std::string text = game::registerHeader("2027-01-04 20:30:00");
    for (const game::Card &card : cards)
        text += game::registerLine(card);
    QFile file(folder + QStringLiteral("/run.csv"));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(text.data(), qint64(text.size()));
    return file.fileName();
}

} // namespace

int main(int argc, char **argv)
{
    // Decided before any application object exists, because a process may have only one and the
    // phones need no windows.
    if (argc == 4 && std::strcmp(argv[1], "--as-phones") == 0) {
        QCoreApplication app(argc, argv);
        return phones(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    QApplication app(argc, argv);
    int count = 200;
    // Stopping one short of the end guarantees that a value follows the option. A value that is
    // not a number becomes 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--phones") == 0)
            count = std::max(1, std::atoi(argv[i + 1]));

    // Set before the window is made; the test of the address below stops the run if the server is
    // not on loopback.
    qputenv("TOMBOLA_PHONES_ADDRESS", "127.0.0.1");
    QTemporaryDir root;
    writeRegister(root.filePath(QStringLiteral("registri")));
    testing::FakePlatform platform;
    testing::FakeVoice voice;
    testing::SeededDrawSource source(5);
    board::Tabellone window(
        platform, voice, source,
        {root.filePath(QStringLiteral("registri")), root.filePath(QStringLiteral("partite"))});
    window.resize(1920, 1080);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::abort();
    QApplication::processEvents();
    auto *toggle = window.findChild<QPushButton *>(QStringLiteral("cmdTelefoni"));
    auto *address = window.findChild<QLabel *>(QStringLiteral("lblIndirizzo"));
    auto *confirm = window.findChild<QPushButton *>(QStringLiteral("cmdConferma"));
    if (!toggle || !address || !confirm)
        std::abort();
    // The address label is read straight after the click, so the server must have filled it in by
    // the time click() returns.
    toggle->click();
    const QString url = address->text() + QStringLiteral("ws/");
    if (!url.startsWith(QStringLiteral("http://127.0.0.1:")))
        std::abort();
    QString socketUrl = url;
    socketUrl.replace(0, 4, QStringLiteral("ws"));

    // Memory with the server on and no phone, then with them all.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const double before = residentMb();
    QProcess crowd;
    // Standard output carries the results and is read here; the phones' error messages go straight
    // to this program's own error output.
    crowd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    crowd.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--as-phones"), socketUrl, QString::number(count)});
    QElapsedTimer waited;
    waited.start();
    QByteArray out;
    // The board runs in this process, so its events must be handled while waiting; a plain
    // blocking wait would keep the phones from connecting. After 60 seconds the run is given up.
    while (!out.contains("ready\n") && waited.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        crowd.waitForReadyRead(1);
        out += crowd.readAllStandardOutput();
    }
    if (!out.contains("ready\n"))
        std::abort();
    // At least half a second of event handling, so that work left over from the connections is
    // done before the memory is read.
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(10);
    }
    const double after = residentMb();

    // The whole game with the space bar, each prize confirmed.
    QWidget *keys = window.findChild<board::BoardView *>();
    if (!keys)
        std::abort();
    std::map<int, qint64> drawnAt;
    std::vector<double> pressMs;
    while (!window.session().game().finished()) {
        // A press need not draw a number, so the count of draws before and after tells whether
        // this one did.
        const std::size_t drawnBefore = window.session().game().draws().size();
        const qint64 start = nowNs();
        QTest::keyClick(keys, Qt::Key_Space);
        // The board repaints in its event loop; the press counts until it
        // has had its turn.
        QApplication::processEvents();
        // Every press is timed, including those that draw nothing.
        pressMs.push_back(double(nowNs() - start) / 1e6);
        // Stores the moment of the press, not of the draw, so the phones' delay includes the
        // board's own work.
        if (window.session().game().draws().size() > drawnBefore)
            drawnAt[window.session().game().draws().back()] = start;
        // Comes after the press has been timed, so confirming a prize does not add to pressMs.
        if (!window.session().game().pendingWinners().empty())
            confirm->click();
        // The host's pace is seconds; a tenth of one keeps the run short.
        QTest::qWait(100);
    }
    // The clock has been running since the phones were started, so the 180 seconds cover
    // connecting and the game as well. Events are still handled, as the last messages may not have
    // been sent yet.
    while (crowd.state() != QProcess::NotRunning && waited.elapsed() < 180000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        crowd.waitForFinished(10);
    }
    out += crowd.readAllStandardOutput();
    std::vector<double> latency;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Skips the "ready" line and the empty piece after the last newline.
        if (fields.size() != 2)
            continue;
        const auto drawn = drawnAt.find(fields[0].toInt());
        if (drawn != drawnAt.end())
            latency.push_back(double(fields[1].toLongLong() - drawn->second) / 1e6);
    }
    std::printf("%d phones on the loopback address, a whole game of %zu draws (%zu heard by every phone)\n",
                count, drawnAt.size(), latency.size());
    if (!latency.empty())
        std::printf(
            "key press to the last phone hearing the number: median %.2f ms, p99 %.2f ms, max %.2f ms "
            "(aim 100 ms at the 99th percentile)\n",
            percentile(latency, 0.5), percentile(latency, 0.99), percentile(latency, 1.0));
    std::printf(
        "key press to the board's repaint with them connected: median %.2f ms, p99 %.2f ms, max %.2f ms "
        "(bound 50 ms)\n",
        percentile(pressMs, 0.5), percentile(pressMs, 0.99), percentile(pressMs, 1.0));
    // Growth shared among the phones: 20 MB more with 200 phones is 100 kB each.
    std::printf("board's memory: %.1f MB with the server on, %.1f MB with %d phones: %.1f kB a phone\n",
                before, after, count, (after - before) * 1000.0 / count);
    // Fails if any drawn number was not heard by every phone. The times are only reported and do
    // not affect the result.
    return latency.size() == drawnAt.size() ? 0 : 1;
}
