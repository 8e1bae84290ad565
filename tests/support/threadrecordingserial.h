/*
 * Wraps a serial port so that each operation first adds the calling thread to a shared log and
 * then forwards to the wrapped port. A test builds its ports through ThreadRecordingFactory and
 * afterwards reads the set of threads to see where the port was used. The log is held by shared
 * pointer, so it stays readable after the ports are freed.
 */
#pragma once

#include "link/serialio.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <memory>

// The threads a port was used on.
class ThreadLog
{
public:
    void note()
    {
        // Ports may be used from several threads at once, so both inserting and reading happen
        // under the mutex.
        QMutexLocker lock(&m_mutex);
        m_threads.insert(QThread::currentThread());
    }
    QSet<QThread*> threads() const
    {
        QMutexLocker lock(&m_mutex);
        // Returns a copy made under the lock, so the caller can look at it without holding the
        // mutex.
        return m_threads;
    }

private:
    mutable QMutex m_mutex;
    QSet<QThread*> m_threads;
};

// A port that notes the calling thread of every operation, then passes it on.
class ThreadRecordingSerial final : public SerialIo
{
public:
    ThreadRecordingSerial(PortRef port, std::shared_ptr<ThreadLog> log)
        : m_port(std::move(port)), m_log(std::move(log))
    {}

    bool open(const QString& name) override { return note().open(name); }
    bool configure(const SerialSettings& settings) override { return note().configure(settings); }
    int setReceiveBufferSize(int bytes) override { return note().setReceiveBufferSize(bytes); }
    bool purge() override { return note().purge(); }
    bool write(QByteArrayView bytes) override { return note().write(bytes); }
    quint8 readByte(int timeoutMs) override { return note().readByte(timeoutMs); }
    QByteArray read(int count, int timeoutMs) override { return note().read(count, timeoutMs); }
    // isOpen and lastError are const queries and are not noted, so checking them from the test
    // thread leaves the log unchanged.
    bool isOpen() const override { return m_port->isOpen(); }
    int lastError() const override { return m_port->lastError(); }
    void clearError() override { note().clearError(); }
    void close() override { note().close(); }
    bool setDtr(bool on) override { return note().setDtr(on); }
    bool setRts(bool on) override { return note().setRts(on); }

private:
    // Notes the thread and returns the wrapped port, so each forwarding method stays a single
    // expression.
    SerialIo& note()
    {
        m_log->note();
        return *m_port;
    }

    PortRef m_port;
    std::shared_ptr<ThreadLog> m_log;
};

inline SerialFactory ThreadRecordingFactory(SerialFactory factory, std::shared_ptr<ThreadLog> log)
{
    // Each call of the returned factory wraps a new port from the given factory, and all of those
    // ports note into the same log.
    return [factory = std::move(factory), log = std::move(log)] {
        return std::make_unique<ThreadRecordingSerial>(factory(), log);
    };
}
