#pragma once

#include "board/benchlink.h"
#include "link/clock.h"

#include <QObject>
#include <functional>
#include <vector>

// The bench window's conversation with the board. It owns the port and runs every wait and the
// reading loop, on its own thread in the program, so the window never waits for the board; the
// window calls its slots through queued connections and hears back through its signals, in order.
namespace bench {

class BoardSession : public QObject
{
    Q_OBJECT
public:
    BoardSession(SerialFactory factory, Clock& clock, QObject* parent = nullptr);
    ~BoardSession() override;

    // Waits of the conversation, in milliseconds.
    static constexpr int ConnectReplyPauseMs = 250;
    static constexpr int IdentifyPauseMs = 200;
    static constexpr int ReplyTimeoutMs = 500;
    static constexpr int ConfigurationTimeoutMs = 100;
    static constexpr int ReadingTimeoutMs = 1000;

    // How long one pass of the reading loop waits for a reading; commands queued meanwhile wait
    // as long.
    void setReadingTimeoutMs(int ms) { m_readingTimeoutMs = ms; }

public slots:
    // Opens the port; stops the board, then identifies it.
    void connectBoard(const QString& portName);
    // Sends the last configuration (speed 0, incline off), stops the board and closes the port.
    void disconnectBoard(const bench::BenchFrame& configuration);
    void identify();
    void codeDevice(unsigned deviceNumber);
    // Sends the configuration and waits briefly for its reply. One that runs the incline motor
    // waits until a reversal pause has passed.
    void sendConfiguration(const bench::BenchFrame& configuration);
    // The incline reverses: sends inclineOff, and no configuration runs the motor again until
    // pauseMs have passed since that exchange ended (the board's reply, or the wait for it).
    void pauseIncline(const bench::BenchFrame& inclineOff, int pauseMs);
    void startReadings();
    void stopReadings();
    // The window is done with the last reading: acknowledge it, then run the stops that came
    // meanwhile, and read on.
    void readingHandled();

signals:
    // Every message sent or received, for the traffic log.
    void frameLogged(bench::TrafficDirection direction, const bench::BenchFrame& frame);
    void connectFailed();
    void connected();
    void disconnected();
    // The port's device has gone (a pulled cable or adapter): the port is closed and the readings
    // stopped; nothing more reaches the board.
    void boardLost();
    void deviceIdentified(quint8 deviceNumber);
    // The board confirmed the start; readings follow.
    void readingsStarted();
    // One reading; the loop waits for readingHandled, so what the window sends because of it
    // (the incline stopping at its target) goes out before the acknowledgement, and a stop or a
    // disconnection given meanwhile after it.
    void readingReceived(const bench::BenchFrame& frame);

private slots:
    void readingPass();
    void dropLostPort();

private:
    bool portOpen() const;
    void logFrame(TrafficDirection direction, const BenchFrame& frame) { emit frameLogged(direction, frame); }
    void sendAndLoad(const QByteArray& bytes);
    void scheduleReadingPass();
    void configure(const BenchFrame& configuration, int inclinePauseMs);
    // Keeps command for after the acknowledgement of the reading the window has; false when there
    // is none.
    bool afterReadingInHand(std::function<void()> command);

    SerialFactory m_factory;
    Clock& m_clock;
    PortRef m_port;
    BenchFrame m_frame{};
    bool m_reading = false;
    bool m_passScheduled = false;
    bool m_readingWithWindow = false;
    std::vector<std::function<void()>> m_afterReading;
    // Clock time from which the incline motor may run again after a reversal's off frame.
    qint64 m_inclineFreeAtMs = 0;
    int m_readingTimeoutMs = ReadingTimeoutMs;
};

} // namespace bench
