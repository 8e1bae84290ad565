#pragma once

#include "link/clock.h"
#include "link/frame.h"
#include "link/sensorstatus.h"
#include "link/serialio.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

// Where the poller finds the serial ports: comma-separated names, as ListSerialPorts gives them.
using PortListSource = std::function<QString()>;

// Where the link stands, as the windows see it.
struct LinkStatus
{
    int linkState = 0;    // LinkStateCode
    int linkFailures = 0; // failures since the last success
    int hardwareCode = 3; // HardwareCode ("HardwareLimiar")
    QString savedPort;    // "Serial"

    friend bool operator==(const LinkStatus&, const LinkStatus&) = default;
};
Q_DECLARE_METATYPE(LinkStatus)

// The station's conversation with the Interface while no evaluation runs: the poll step behind the
// status icons, the port scan and the handshake up to the reading state. It owns the long-lived
// Interface port (InterfacePort) and its receive buffer.
//
// Every call blocks for the time the conversation takes (replies are awaited up to 2000 ms, the
// scan waits between its requests), so the program runs it on the link thread; tests run it with
// scripted ports and virtual time.
class InterfacePoller
{
public:
    static constexpr int FirstIntervalMs = 100;
    static constexpr int IntervalGrowthMs = 2000;
    static constexpr int LongestIntervalMs = 6100;
    static constexpr int ReplyTimeoutMs = 2000;

    // acceptOlder: whether the handshake accepts device code 0x2D (OlderElectronicsAccepted()).
    InterfacePoller(SerialFactory factory, Clock& clock, PortListSource listPorts, bool acceptOlder);
    ~InterfacePoller();
    InterfacePoller(const InterfacePoller&) = delete;
    InterfacePoller& operator=(const InterfacePoller&) = delete;

    // The link settings read at start: "Serial" and "HardwareLimiar".
    void setSavedPort(const QString& port) { m_savedPort = port; }
    void setHardwareCode(int code) { m_hardwareCode = code; }
    // "AquisicaoFC": heart rate from the receiver (true) or typed by hand (false, black icon).
    void setHeartRateAutomatic(bool automatic) { m_heartRateAutomatic = automatic; }
    // Called with the port and HardwareCode when a scan has found the Interface, so they are saved.
    void setFoundHandler(std::function<void(const QString& port, int hardwareCode)> handler)
    {
        m_found = std::move(handler);
    }
    // Asked before each port of a scan; false ends the scan early (the program is closing).
    void setKeepGoing(std::function<bool()> keepGoing) { m_keepGoing = std::move(keepGoing); }

    // One poll step. Does nothing while a scan runs.
    void step();
    // The wait before the next step: 100 ms while the link is up; a fruitless search waits 2.1,
    // 4.1 and then 6.1 s.
    int interval() const { return m_interval; }
    // Polling switched on again starts at 100 ms.
    void resetInterval() { m_interval = FirstIntervalMs; }

    // Tries the ports from the last to the first until one answers as the Interface, which then
    // becomes the Interface port (LinkState 1).
    void scanForInterface(const QStringList& ports);

    // Before the communication dialog: stop the Interface (errors ignored) and close the port.
    void stopAndClose();
    // After it: takes the chosen port and HardwareCode, LinkState 0, and for the current
    // Interface reopens the port and asks it to identify itself; an accepted reply lets the next
    // step go on with the handshake (LinkState 1), anything else leaves the search to the scan.
    void reconnect(const QString& port, int hardwareCode);
    // Closes the Interface port (LinkState 0).
    void closePort();

    LinkStatus status() const;
    const SensorIcons& icons() const { return m_icons; }
    int linkState() const { return m_linkState; }
    int hardwareCode() const { return m_hardwareCode; }
    QString savedPort() const { return m_savedPort; }
    bool scanBusy() const { return m_scanBusy; }
    bool acceptsOlderElectronics() const { return m_acceptOlder; }

    // For the windows that hold the conversation themselves while polling is off (on the link
    // thread): the link state and the failure count they leave are the ones the next user finds.
    void setLinkState(int state) { m_linkState = state; }
    int linkFailures() const { return m_linkFailures; }
    void countFailure() { fail(); }
    void clearFailures() { m_linkFailures = 0; }

    // The Interface port (null when closed) and its receive buffer, for the windows that read
    // the Interface while polling is off (on the link thread).
    SerialIo* port() const { return m_port.get(); }
    InterfaceFrame& frame() { return m_frame; }
    Clock& clock() { return m_clock; }
    const SerialFactory& factory() const { return m_factory; }
    // The serial ports of the machine now, as the scan sees them.
    QStringList portNames() const;

private:
    void fail() { ++m_linkFailures; }
    void identify();
    void configure();
    void start();
    bool takeReading();
    void showNotReading();

    SerialFactory m_factory;
    Clock& m_clock;
    PortListSource m_listPorts;
    bool m_acceptOlder;
    std::function<void(const QString&, int)> m_found;
    std::function<bool()> m_keepGoing;

    PortRef m_port;
    InterfaceFrame m_frame{};
    int m_linkState = 0;
    quint8 m_linkFailures = 0;
    int m_hardwareCode = 3;
    QString m_savedPort = QStringLiteral("COM1");
    bool m_heartRateAutomatic = true;
    bool m_scanBusy = false;
    int m_interval = FirstIntervalMs;
    SensorIcons m_icons;
};
