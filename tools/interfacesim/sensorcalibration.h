#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QString>
#include <QtGlobal>
#include <optional>

// What a calibration puts through the simulated ventilation sensor instead of the person's
// breathing. Commands, one a line:
//   stroke N [MS]  a syringe stroke: N pulses spread evenly over MS milliseconds (1000 by default),
//                  then none
//   flow RATE      a continuous flow: RATE pulses a second (a decimal point or comma), steadily,
//                  until the next command
//   rest           no pulses: the sensor at rest
//   breathe        the person's pulses again (as at the start)
class SensorCalibration
{
public:
    // Takes a command line given at nowMs; false, with nothing changed, when it is not one.
    bool command(const QString& line, qint64 nowMs);

    // The pulses of a reading sent at nowMs; nullopt while the person breathes. The readings of a
    // stroke add up to its N pulses exactly, those of a flow to its rate times the time elapsed.
    std::optional<quint16> pulsesAt(qint64 nowMs);

    // The device's output with the pulse count of every reading in it replaced by pulsesAt;
    // unchanged while the person breathes. A frame keeps the fault it was sent with (a wrong
    // checksum stays wrong by as much).
    QByteArray apply(QByteArray output, qint64 nowMs);

private:
    enum class Mode { Breathe, Rest, Stroke, Flow };

    Mode m_mode = Mode::Breathe;
    qint64 m_startMs = 0;
    double m_amount = 0; // stroke: pulses; flow: pulses a second
    qint64 m_durationMs = 0;
    qint64 m_delivered = 0;
};

// The simulator's control input: "--control PATH" names a file (or "-" standard input) from which
// calibration commands are read as they are written to it; each command taken is echoed on
// standard output as "= " followed by the command, so a script knows it is in force.
QCommandLineOption CalibrationControlOption();

class CalibrationControl
{
public:
    // An empty path reads no commands.
    explicit CalibrationControl(const QString& path);
    ~CalibrationControl();
    CalibrationControl(const CalibrationControl&) = delete;
    CalibrationControl& operator=(const CalibrationControl&) = delete;

    // Whether the path was given and could not be opened (errno tells why).
    bool failed() const { return m_failed; }

    // Takes the commands that have come, then rewrites the output as SensorCalibration::apply.
    QByteArray apply(QByteArray output, qint64 nowMs);

private:
    int m_fd = -1;
    bool m_ownFd = false;
    bool m_failed = false;
    QByteArray m_pending;
    SensorCalibration m_calibration;
};
