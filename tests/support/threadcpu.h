#pragma once

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QThread>
#include <pthread.h>
#include <time.h>

// The CPU time a thread (one running an event loop) uses over the next intervalMs of wall time, in
// milliseconds, while the calling thread's events are processed. A thread that waits on its
// device uses next to none; one that spins on it uses all the machine gives it.
inline qint64 CpuMsOver(QThread* thread, int intervalMs)
{
    Qt::HANDLE handle = nullptr;
    QMetaObject::invokeMethod(
        thread->eventDispatcher(), [&handle] { handle = QThread::currentThreadId(); },
        Qt::BlockingQueuedConnection);
    clockid_t clock{};
    if (pthread_getcpuclockid(reinterpret_cast<pthread_t>(handle), &clock) != 0)
        return -1;
    const auto cpuMs = [clock] {
        timespec used{};
        clock_gettime(clock, &used);
        return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1'000'000;
    };
    const qint64 before = cpuMs();
    QTest::qWait(intervalMs);
    return cpuMs() - before;
}
