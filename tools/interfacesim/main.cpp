// interface-sim: the station's Interface on a pseudo-terminal, for tests and demonstrations.
// Prints the device path the station is to open on its first line of output.

#include "interfacedevice.h"
#include "sensorcalibration.h"
#include "terminalpair.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads the output speed the station last set on the pseudo-terminal. A failed tcgetattr or any
// speed other than these five gives 0, and that value goes to advance as the line's baud rate.
qint32 BaudRateOf(int master)
{
    termios settings{};
    if (tcgetattr(master, &settings) != 0)
        return 0;
    switch (cfgetospeed(&settings)) {
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

// A "0x" or "0X" prefix means hex, so "0x91" and "145" give the same code. The value must be
// Device2313 or a single byte (0 to 0xFF). Unparsable text fails as well, and main then exits with
// 2.
bool ParseDeviceCode(const QString& text, int& code)
{
    bool ok = false;
    code = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                     : text.toInt(&ok);
    return ok && (code == Device2313 || (code >= 0 && code <= 0xFF));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("interface-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays the station's Interface on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Make PATH a symbolic link to the device."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Identification code: 0x91 (default), 0x2D, 0x19, another byte, "
                       "or 2313 for the older text device at 19200 baud."),
        QStringLiteral("CODE"), QStringLiteral("0x91"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption noise(QStringLiteral("noise"),
                                   QStringLiteral("Send noise bytes before every frame."));
    const QCommandLineOption badChecksums(QStringLiteral("bad-checksums"),
                                          QStringLiteral("Send every frame with a wrong checksum."));
    const QCommandLineOption dropout(QStringLiteral("dropout"), QStringLiteral("Fall silent after SECONDS."),
                                     QStringLiteral("SECONDS"));
    const QCommandLineOption noBeats(QStringLiteral("no-beats"),
                                     QStringLiteral("Readings without heart beats."));
    const QCommandLineOption noPulses(QStringLiteral("no-pulses"),
                                      QStringLiteral("Readings without ventilation pulses."));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Print the function code of every request received."));
    const QCommandLineOption unplug(QStringLiteral("unplug"),
                                    QStringLiteral("Close the line (as a pulled cable) after SECONDS."),
                                    QStringLiteral("SECONDS"));
    const QCommandLineOption age(QStringLiteral("age"), QStringLiteral("The person's age (30)."),
                                 QStringLiteral("YEARS"));
    const QCommandLineOption restRate(QStringLiteral("rest-hr"), QStringLiteral("Heart rate at rest (72)."),
                                      QStringLiteral("BPM"));
    const QCommandLineOption leadIn(QStringLiteral("lead-in"),
                                    QStringLiteral("Seconds at rest after the readings start (0)."),
                                    QStringLiteral("SECONDS"));
    const QCommandLineOption warmUp(
        QStringLiteral("warm-up"),
        QStringLiteral("Seconds of warm-up at 15 % of the maximal load before the "
                       "graded part (0)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption ramp(QStringLiteral("ramp"),
                                  QStringLiteral("Seconds of the graded part, to the maximal load (720)."),
                                  QStringLiteral("SECONDS"));
    const QCommandLineOption stages(QStringLiteral("stages"),
                                    QStringLiteral("The graded part in stages of SECONDS instead of a ramp."),
                                    QStringLiteral("SECONDS"));
    const QCommandLineOption thresholds(
        QStringLiteral("thresholds"),
        QStringLiteral("Where the ventilation steepens, as fractions of the maximal load (0.55,0.85)."),
        QStringLiteral("FIRST,SECOND"));
    parser.addOptions({link, device, silent, noise, badChecksums, dropout, noBeats, noPulses, verbose, unplug,
                       age, restRate, leadIn, warmUp, ramp, stages, thresholds});
    const QCommandLineOption control = CalibrationControlOption();
    parser.addOption(control);
    parser.process(app);
    // The control is opened before the device options are read. A failure to open its path ends
    // the program with the system error message.
    CalibrationControl calibration(parser.value(control));
    if (calibration.failed()) {
        std::perror("interface-sim: control");
        return 1;
    }

    DeviceOptions options;
    if (!ParseDeviceCode(parser.value(device), options.deviceCode)) {
        std::fprintf(stderr, "interface-sim: bad device code %s\n", qPrintable(parser.value(device)));
        return 2;
    }
    options.silent = parser.isSet(silent);
    options.noise = parser.isSet(noise);
    options.badChecksums = parser.isSet(badChecksums);
    options.noBeats = parser.isSet(noBeats);
    options.noPulses = parser.isSet(noPulses);
    // Seconds become milliseconds, so "1.5" gives 1500. Text that is not a number reads as 0.
    if (parser.isSet(dropout))
        options.dropoutAfterMs = qint64(parser.value(dropout).toDouble() * 1000);
    // -1 means the line is never closed this way. Otherwise the loop ends after that time, main
    // returns, and the line closes as a pulled cable would.
    const qint64 unplugAfterMs = parser.isSet(unplug) ? qint64(parser.value(unplug).toDouble() * 1000) : -1;
    if (parser.isSet(age))
        options.person.age = parser.value(age).toInt();
    if (parser.isSet(restRate))
        options.person.restHeartRate = parser.value(restRate).toDouble();
    if (parser.isSet(leadIn))
        options.person.leadInSeconds = parser.value(leadIn).toDouble();
    // Warm-up, ramp and stage lengths are taken only when positive; zero, negative or unparsable
    // values keep the model's defaults. For the ramp this also keeps PersonModel::load from
    // dividing by zero.
    if (parser.isSet(warmUp) && parser.value(warmUp).toDouble() > 0)
        options.person.warmUpSeconds = parser.value(warmUp).toDouble();
    if (parser.isSet(ramp) && parser.value(ramp).toDouble() > 0)
        options.person.rampSeconds = parser.value(ramp).toDouble();
    if (parser.isSet(stages) && parser.value(stages).toDouble() > 0)
        options.person.stageSeconds = parser.value(stages).toDouble();
    if (parser.isSet(thresholds)) {
        // parts.value yields an empty string for a missing index, which fails to parse. So "0.5"
        // is rejected, as are "0.8,0.5" and "0.5,1", while "0.5,0.8" is accepted.
        const QStringList parts = parser.value(thresholds).split(u',');
        bool firstOk = false;
        bool secondOk = false;
        const double first = parts.value(0).toDouble(&firstOk);
        const double second = parts.value(1).toDouble(&secondOk);
        if (parts.size() != 2 || !firstOk || !secondOk || !(0 < first && first < second && second < 1)) {
            std::fprintf(stderr, "interface-sim: thresholds must be two fractions 0 < FIRST < SECOND < 1\n");
            return 2;
        }
        options.person.threshold1 = first;
        options.person.threshold2 = second;
    }

    // The slave stays open here too, so the master sees no hang-up between the station's opens.
    TerminalPair pair;
    if (!pair.isOpen()) {
        std::perror("interface-sim: openpty");
        return 1;
    }
    // This is only the starting speed; the station may change it, and BaudRateOf reads the current
    // one on every pass of the loop.
    pair.setSpeed(B115200);
    // When nobody reads the port and its buffer is full, what the device sends is lost, as on a
    // real line.
    pair.setMasterNonBlocking();
    const int master = pair.masterFd();

    // The device path is printed only after the link step has succeeded; a failed link ends the
    // program with the system error.
    const SymbolicLink linked(pair.devicePath(), parser.value(link));
    if (linked.failed()) {
        std::perror("interface-sim: symlink");
        return 1;
    }
    // Flushed at once so that a process reading this output learns the path before any traffic
    // starts.
    std::printf("%s\n", qPrintable(pair.devicePath()));
    std::fflush(stdout);

    // The signals only set a request that the loop checks, so every pass finishes its write before
    // the program ends.
    StopOnSignals({SIGINT, SIGTERM, SIGHUP});

    InterfaceDevice interface(options);
    QElapsedTimer clock;
    clock.start();
    QTextStream out(stdout);
    // Each pass waits at most 10 ms for input, so advance is called at least that often even when
    // the station sends nothing.
    while (!StopRequested() && (unplugAfterMs < 0 || clock.elapsed() < unplugAfterMs)) {
        pollfd waitFor{master, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, 10);
        QByteArray answer;
        if (ready > 0 && (waitFor.revents & POLLIN)) {
            char chunk[512];
            // The master is non-blocking, and at most 512 bytes are taken per pass; a longer burst
            // is handled over the following passes.
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0)
                answer += interface.receive(QByteArrayView(chunk, n), clock.elapsed());
        }
        answer += interface.advance(clock.elapsed(), BaudRateOf(master));
        // The calibration rewrites the pulse counts only after all of this pass's bytes are
        // together, so replies and readings both pass through it.
        answer = calibration.apply(std::move(answer), clock.elapsed());
        WriteAll(master, answer);
        // Requests are printed as two hex digits, so function 3 shows as "<- 03". They are drained
        // only in verbose mode.
        if (parser.isSet(verbose)) {
            for (int function : interface.takeRequests())
                out << QStringLiteral("<- %1").arg(function, 2, 16, QLatin1Char('0')) << Qt::endl;
        }
    }
    return 0;
}
