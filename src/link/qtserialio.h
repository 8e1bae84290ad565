#pragma once

#include "link/serialio.h"

#include <QSerialPort>

// SerialIo over QSerialPort, using its blocking waits so it works on a thread without an event loop.
// Create, use and destroy it on one thread.
class QtSerialIo final : public SerialIo
{
public:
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

private:
    bool begin();
    bool finish(bool ok);
    bool waitForData(int timeoutMs);

    QSerialPort m_port;
    int m_error = QSerialPort::NoError;
};

// Factory for OpenPort that makes real ports.
SerialFactory QtSerialFactory();
