#pragma once

#include "board/boardsession.h"
#include "board/incline.h"
#include "core/treadmill.h"

#include <QObject>
#include <QTimer>
#include <array>

// The station's side of the treadmill's controller board, on the board's thread: it owns the
// board conversation (BoardSession), turns a speed and a grade into configurations, drives the
// incline to its target (stopping there or at a limit switch, resting before a reversal), sends
// the configuration again while the belt turns so a board with a watchdog stops a belt whose
// station died, and stops everything on request.
class TreadmillDriver : public QObject
{
    Q_OBJECT
public:
    // While the belt turns or the incline moves, the configuration goes at least this often.
    static constexpr int KeepAliveMs = 400;
    // A reading pass waits no longer, so the keep-alive is never held back by a silent board.
    static constexpr int ReadingTimeoutMs = 300;
    // No reading for this long while readings were asked for: the board is silent.
    static constexpr int SilenceMs = 2000;
    // A measured speed this far off the set one for this long is warned of.
    static constexpr double SpeedToleranceKmh = 0.5;
    static constexpr int SpeedOffMs = 5000;
    // The measured speed is the motor pulses of this many readings (one second).
    static constexpr int SpeedReadings = 10;

    TreadmillDriver(SerialFactory factory, Clock& clock, const TreadmillSettings& settings,
                    QObject* parent = nullptr);

    // What the driver last sent, for the tests and the live window.
    quint16 divisions() const { return m_divisions; }

public slots:
    // Opens the board's port, identifies the board and starts its readings.
    void open();
    // The belt to kmh and the incline to grade percent. Values outside the laboratory's limits
    // are refused (refused()) and stop the treadmill instead.
    void drive(double kmh, double grade);
    // Speed 0 and the incline off, then the stop frame.
    void halt();
    // halt(), then the port is closed.
    void shutdown();

signals:
    // SensorCode: green (identified, reading), yellow (found, silent), red (lost or not found).
    void stateChanged(int code);
    // The belt's speed (motor pulses of the last second, scaled), the incline's position in
    // percent and the limit switches, at every reading.
    void measured(double kmh, double grade, int alarm);
    void warning(const QString& text);
    void refused(const QString& text);

private:
    void onReading(const bench::BenchFrame& frame);
    void keepAlive();
    // The incline command towards the target from the current position.
    quint8 commandTowardTarget() const;
    void chooseIncline(quint8 command);
    void send();
    void state(int code);
    double position() const;
    // The measured speed of the last second; warns once it has been off the set one too long.
    double measureSpeed(quint16 s1);

    TreadmillSettings m_settings;
    Clock& m_clock;
    bench::BoardSession m_session;
    QTimer m_keepAliveTimer;
    bench::InclineControl m_incline;
    qint64 m_pauseEndsMs = 0;
    // A reversal whose "off" has not been exchanged with the board yet: its pause starts then.
    int m_pendingPauseMs = 0;
    quint16 m_divisions = 0;
    double m_targetGrade = 0;
    bool m_streaming = false;
    bool m_open = false;
    qint64 m_lastReadingMs = 0;
    bool m_silent = false;
    quint16 m_s2Position = 0; // S2 pulses added up; 0 at the lower limit switch
    quint16 m_pot = 0;
    int m_alarm = 0;
    bool m_alarmKnown = false;
    int m_code = 0;
    std::array<quint16, SpeedReadings> m_s1{};
    int m_s1Next = 0;
    qint64 m_speedOffSinceMs = -1; // -1: the speed is as set
    bool m_speedWarned = false;
};
