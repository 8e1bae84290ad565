#pragma once

#include "link/stationlink.h"
#include "support/scriptedinterface.h"
#include "support/threadrecordingserial.h"
#include "support/virtualclock.h"
#include "ui/look.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// What the sensor check and the calibration tests share: a station whose Interface port is open
// on a scripted line in virtual time, with polling off as the commands leave it.

inline constexpr int PatienceMs = 20000; // nothing waits this long when all is well

// Waits until everything queued on the link thread before now has run.
inline void Drain(StationLink& station)
{
    QSignalSpy done(&station, &StationLink::statusChanged);
    station.link()->post([](InterfacePoller&) {});
    QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), PatienceMs);
}

struct ScriptedStation
{
    static inline const QString Port = QStringLiteral("/dev/ttyUSB0");

    // The Interface port opened on the scripted line, the link thread idle; hardwareCode as the
    // link holds it.
    explicit ScriptedStation(int hardwareCode = HardwareInterface)
    {
        station.link()->reconnect(Port, HardwareInterface);
        station.link()->configure(Port, hardwareCode, true);
        Drain(station);
    }

    ScriptedLine& line() { return ports.line(Port); }

    // Readings with these pulse counts, one every stepMs from now on. Feed only while the link
    // thread is idle (before a dialog starts reading).
    void feedReadings(const QList<int>& pulses, int stepMs = 100)
    {
        qint64 at = clock->nowMs();
        for (int count : pulses)
            line().feedAt(at += stepMs, ReadingFrame(count, 600, 100));
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    ScriptedPorts ports{*clock};
    std::shared_ptr<InterfaceScript> script = AnswerAsInterface(ports.line(Port));
    std::shared_ptr<ThreadLog> threads = std::make_shared<ThreadLog>();
    StationLink station{{ThreadRecordingFactory(ports.factory(), threads), clock, [] { return Port; }, true}};
};

template <typename T> T* Find(QWidget& window, const char* name)
{
    auto* child = window.findChild<T*>(QLatin1String(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}

inline QPushButton* Button(QWidget& window, const char* name)
{
    return Find<QPushButton>(window, name);
}

inline QString Text(QWidget& window, const char* name)
{
    return Find<QLabel>(window, name)->text();
}

// Whether the window shows a heading strip with that caption.
inline bool HasHeading(QWidget& window, const QString& caption)
{
    for (const auto* strip : window.findChildren<ui::HeadingStrip*>())
        if (strip->caption() == caption)
            return true;
    return false;
}
