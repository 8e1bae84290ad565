// ergosim: plays the ergometer interface board on a pseudo-terminal for the bench tool.
//
//   ergosim [--device N] [--link PATH] [--fail FUNCTION:CODE]... [--trace] [--watchdog MS]
//           [--belt-lag DIVISIONS]
//
// Prints the terminal's device path on the first line of its output; --link also makes PATH a
// symbolic link to it. Point the bench tool at it with AERION_SERIAL_PORTS=PATH. --trace then
// prints one line per frame received: "rx", the milliseconds since the start and the frame's
// bytes in hex, so the bench tool's timing can be measured from the board's side. --watchdog
// stops the belt and the incline motor when no frame came for MS milliseconds while either ran
// (traced as "watchdog" with its time, and every change of the belt's speed in divisions as
// "belt"). --belt-lag makes the belt change by at most DIVISIONS a reading (100 ms) towards the
// set-point, as a real belt runs up and down.
#include "ergoboard.h"
#include "terminalpair.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

bool ParseFailure(const QString& text, ergosim::ErgoBoard& board)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool functionOk = false;
    bool codeOk = false;
    const uint function = parts.value(0).toUInt(&functionOk, 0);
    const uint code = parts.value(1).toUInt(&codeOk, 0);
    if (parts.size() != 2 || !functionOk || !codeOk || function > 0x0F || code > 0xFF)
        return false;
    board.failFunction(quint8(function), quint8(code));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ergosim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ergometer interface board simulator on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption deviceOption(QStringLiteral("device"),
                                          QStringLiteral("Device number (default 1)."), QStringLiteral("N"),
                                          QStringLiteral("1"));
    const QCommandLineOption linkOption(QStringLiteral("link"),
                                        QStringLiteral("Also reach the terminal through this symbolic link."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption failOption(
        QStringLiteral("fail"),
        QStringLiteral("Answer requests of FUNCTION with the error reply 0xF0+FUNCTION carrying CODE."),
        QStringLiteral("FUNCTION:CODE"));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"), QStringLiteral("Print every frame received with the time it was read."));
    const QCommandLineOption watchdogOption(
        QStringLiteral("watchdog"),
        QStringLiteral("Stop the belt and the incline when no frame arrives for MS milliseconds."),
        QStringLiteral("MS"));
    const QCommandLineOption lagOption(
        QStringLiteral("belt-lag"),
        QStringLiteral("The belt changes by at most DIVISIONS every 100 ms towards the set-point."),
        QStringLiteral("DIVISIONS"));
    parser.addOptions({deviceOption, linkOption, failOption, traceOption, watchdogOption, lagOption});
    parser.process(app);

    bool deviceOk = false;
    const uint device = parser.value(deviceOption).toUInt(&deviceOk);
    if (!deviceOk || device > 255) {
        std::fprintf(stderr, "ergosim: --device takes 0 to 255\n");
        return 2;
    }
    ergosim::ErgoBoard board(static_cast<quint8>(device));
    bool watchdogOk = true;
    const int watchdogMs = parser.isSet(watchdogOption) ? parser.value(watchdogOption).toInt(&watchdogOk) : 0;
    bool lagOk = true;
    const int lag = parser.isSet(lagOption) ? parser.value(lagOption).toInt(&lagOk) : 0;
    if (!watchdogOk || watchdogMs < 0 || !lagOk || lag < 0 || lag > 4000) {
        std::fprintf(stderr, "ergosim: --watchdog takes milliseconds, --belt-lag 0 to 4000 divisions\n");
        return 2;
    }
    board.setBeltAcceleration(lag);
    for (const QString& failure : parser.values(failOption)) {
        if (!ParseFailure(failure, board)) {
            std::fprintf(stderr, "ergosim: --fail takes FUNCTION:CODE (function 0 to 15, code 0 to 255)\n");
            return 2;
        }
    }

    // The slave stays open here so the master never sees a hang-up between the bench tool's opens.
    TerminalPair pair;
    if (!pair.isOpen()) {
        std::perror("ergosim: openpty");
        return 1;
    }
    // With nobody reading the terminal, readings are dropped rather than blocking the board.
    pair.setMasterNonBlocking();
    const int master = pair.masterFd();

    const QString linkPath = parser.value(linkOption);
    const SymbolicLink link(pair.devicePath(), linkPath);
    if (link.failed()) {
        std::fprintf(stderr, "ergosim: cannot make the link %s\n", qPrintable(linkPath));
        return 1;
    }
    std::printf("%s\n", qPrintable(pair.devicePath()));
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    const bool trace = parser.isSet(traceOption);
    qint64 lastFrameNs = 0;
    board.setFrameObserver([&](const QByteArray& frame) {
        lastFrameNs = clock.nsecsElapsed();
        if (!trace)
            return;
        std::printf("rx %.3f %s\n", double(lastFrameNs) / 1e6,
                    qPrintable(FrameToHex(FrameBytes(frame)).trimmed()));
        std::fflush(stdout);
    });

    QSocketNotifier requests(master, QSocketNotifier::Read);
    QObject::connect(&requests, &QSocketNotifier::activated, [&] {
        char chunk[256];
        ssize_t n = 0;
        while ((n = ::read(master, chunk, sizeof chunk)) > 0)
            WriteAll(master, board.receive(QByteArrayView(chunk, n)));
    });

    int tracedBelt = 0;
    QTimer readings;
    QObject::connect(&readings, &QTimer::timeout, [&] {
        if (StopRequested()) {
            app.quit();
            return;
        }
        const qint64 now = clock.nsecsElapsed();
        const bool running = board.divisions() > 0 || board.inclineCommand() != 0;
        if (watchdogMs > 0 && running && now - lastFrameNs > qint64(watchdogMs) * 1000000) {
            board.watchdogExpired();
            if (trace)
                std::printf("watchdog %.3f\n", double(now) / 1e6);
        }
        const QByteArray reading = board.tick();
        if (trace && board.belt() != tracedBelt) {
            tracedBelt = board.belt();
            std::printf("belt %.3f %d\n", double(now) / 1e6, tracedBelt);
        }
        std::fflush(stdout);
        WriteAll(master, reading);
    });
    readings.start(100);

    StopOnSignals({SIGINT, SIGTERM});
    return app.exec();
}
