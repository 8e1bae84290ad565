#pragma once

#include "link/communicationtest.h"
#include "link/interfacepoller.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// What the link needs of the machine: port objects, time, the port list and the rule for the
// older Interface electronics. The program takes systemDevices(); tests hand in scripted ports
// and virtual time.
struct LinkDevices
{
    SerialFactory factory;
    std::shared_ptr<Clock> clock;
    PortListSource listPorts;
    bool acceptOlderElectronics = true;

    static LinkDevices systemDevices();
};

// The Interface conversation on the link thread: it owns the poller, and with it the Interface
// port, and runs a poll step whenever its timer fires while polling is on.
//
// The public functions may be called from any thread. Each is queued and runs on the link thread
// after whatever runs or waits there before it (a poll step in progress included), so a window
// never waits for the device: it asks, and hears back through the signals.
class InterfaceLink : public QObject
{
    Q_OBJECT
public:
    explicit InterfaceLink(LinkDevices devices, QObject* parent = nullptr);
    ~InterfaceLink() override;

    bool acceptsOlderElectronics() const { return m_poller.acceptsOlderElectronics(); }

    // The link settings read at start ("Serial", "HardwareLimiar", "AquisicaoFC").
    void configure(const QString& savedPort, int hardwareCode, bool heartRateAutomatic);
    void setHeartRateAutomatic(bool automatic);
    // Polling on starts the poll steps 100 ms later; off stops them after the step in progress.
    void enablePolling(bool on);
    // Stops the Interface (errors ignored) and closes the Interface port.
    void stopInterface();
    // Takes the chosen port and HardwareCode and, for the current Interface, reconnects on it.
    void reconnect(const QString& port, int hardwareCode);
    // Lists the serial ports with whether each opens (portsListed).
    void listPorts();
    // The communication dialog's test of one port (communicationTested).
    void testCommunication(const QString& port);
    // Runs job on the link thread with the poller: the Interface port, its receive buffer and the
    // link state. For the windows that read the Interface while polling is off.
    void post(std::function<void(InterfacePoller&)> job);
    // Stops polling, closes the port and ends the link thread; the object deletes itself there.
    void shutdown();

signals:
    // After every poll step.
    void iconsChanged(const SensorIcons& icons);
    // After every poll step and every command.
    void statusChanged(const LinkStatus& status);
    // A scan found the Interface: port and HardwareCode are to be saved.
    void interfaceFound(const QString& port, int hardwareCode);
    void portsListed(const QList<PortAvailability>& ports);
    void communicationTested(const CommunicationResult& result);

private:
    void queue(std::function<void()> work);
    void pollOnce();
    void reportStatus();

    std::shared_ptr<Clock> m_clock; // the poller's
    InterfacePoller m_poller;
    QTimer m_timer;
    bool m_polling = false;
};
