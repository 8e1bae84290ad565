#pragma once

#include "board/treadmill.h"
#include "link/clock.h"
#include "link/serialio.h"

#include <QObject>
#include <QThread>
#include <memory>

class TreadmillDriver;

// The windows' side of the treadmill's board: a thread of its own ("Esteira") owns the port and
// the TreadmillDriver; every command is queued to it and what it finds comes back as queued
// signals, so the user-interface thread never waits for the board. Destroying it stops the
// treadmill (speed 0, incline off, stop frame) and closes the port before the thread ends.
class TreadmillLink : public QObject, public Treadmill
{
    Q_OBJECT
public:
    // problem: what was wrong with the settings as read (empty when nothing); with a problem or
    // without a port the board is not opened.
    TreadmillLink(SerialFactory factory, std::shared_ptr<Clock> clock, const TreadmillSettings& settings,
                  const QString& problem, QObject* parent = nullptr);
    ~TreadmillLink() override;

    bool driven() const override { return m_settings.driven(); }
    QString refusal(const TProtocolo& protocolo) const override;
    void drive(double kmh, double grade) override;
    void halt() override;
    void recover() override;

    const TreadmillSettings& settings() const { return m_settings; }
    // The last SensorCode the board's state showed; SensorNone without a board.
    int sensorCode() const { return m_code; }
    QThread* thread() { return &m_thread; }

signals:
    // What was last asked of the belt (halt: 0 and 0).
    void commanded(double kmh, double grade);
    void stateChanged(int code);
    void measured(double kmh, double grade, int alarm);
    void warning(const QString& text);

private:
    TreadmillSettings m_settings;
    QString m_problem;
    std::shared_ptr<Clock> m_clock;
    QThread m_thread;
    TreadmillDriver* m_driver = nullptr;
    int m_code = 0;
};
