#pragma once

#include "link/serialio.h"

#include <QSerialPort>
#include <functional>
#include <memory>

class HangUpWatch;

// SerialIo over QSerialPort, using its blocking waits so it works on a thread without an event loop.
// Create, use and destroy it on one thread.
//
// A device that hangs up is found by the operation that meets it, and also while the thread's
// event loop is idle: QSerialPort's read notifier fires on a hung-up line for ever, and reads
// nothing, which would keep the thread busy.
class QtSerialIo final : public SerialIo
{
public:
    QtSerialIo();
    ~QtSerialIo() override;

    bool open(const QString& name) override;
    bool configure(const SerialSettings& settings) override;
    int setReceiveBufferSize(int bytes) override;
    bool purge() override;
    bool write(QByteArrayView bytes) override;
    quint8 readByte(int timeoutMs) override;
    QByteArray read(int count, int timeoutMs) override;
    bool isOpen() const override;
    int lastError() const override;
    void clearError() override;
    void close() override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    void setLostHandler(std::function<void()> handler) override { m_lostHandler = std::move(handler); }

private:
    friend class HangUpWatch;

    bool begin();
    bool finish(bool ok);
    bool waitForData(int timeoutMs);
    // Whether the open device has hung up or gone.
    bool deviceGone() const;
    // Closes the port of a device that has gone and says so (ResourceError, the lost handler).
    void lose();

    std::unique_ptr<HangUpWatch> m_watch;
    QSerialPort m_port;
    int m_error = QSerialPort::NoError;
    std::function<void()> m_lostHandler;
};

// Factory for OpenPort that makes real ports.
SerialFactory QtSerialFactory();
