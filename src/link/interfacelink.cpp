/*
 * Puts the InterfacePoller behind a queued front. Each public call wraps its work in a lambda that
 * queue posts to this object's thread, where it works on the poller and then usually reports the
 * new status. A single-shot timer drives pollOnce, which steps the poller, emits the icons and
 * status, and re-arms the timer only while m_polling is set. A scan stops when the running thread
 * is asked to interrupt, and each Interface a scan finds is passed on as interfaceFound.
 */
#include "link/interfacelink.h"

#include "link/framelayer.h"
#include "link/interfaceprotocol.h"
#include "link/portlist.h"
#include "link/qtserialio.h"

#include <QThread>

LinkDevices LinkDevices::systemDevices()
{
    return {QtSerialFactory(), std::make_shared<SystemClock>(), ListSerialPorts, OlderElectronicsAccepted()};
}

// m_clock is declared before m_poller, so it is filled first and *m_clock already refers to the
// clock when the poller keeps its reference; swapping the two members would break that.
InterfaceLink::InterfaceLink(LinkDevices devices, QObject* parent)
    : QObject(parent), m_clock(std::move(devices.clock)),
      m_poller(std::move(devices.factory), *m_clock, std::move(devices.listPorts),
               devices.acceptOlderElectronics),
      m_timer(this)
{
    qRegisterMetaType<SensorIcons>();
    qRegisterMetaType<LinkStatus>();
    qRegisterMetaType<PortAvailability>();
    qRegisterMetaType<CommunicationResult>();
    // Single-shot, so pollOnce schedules each next step itself and steps never pile up.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &InterfaceLink::pollOnce);
    m_poller.setFoundHandler(
        [this](const QString& port, int hardwareCode) { emit interfaceFound(port, hardwareCode); });
    // Checked on the thread running the scan, so a QThread interruption request on the link thread
    // ends a scan early.
    m_poller.setKeepGoing([] { return !QThread::currentThread()->isInterruptionRequested(); });
}

InterfaceLink::~InterfaceLink() = default;

void InterfaceLink::queue(std::function<void()> work)
{
    // Queued even when called from the link thread itself, so the work always waits behind what is
    // already there.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void InterfaceLink::configure(const QString& savedPort, int hardwareCode, bool heartRateAutomatic)
{
    queue([=, this] {
        m_poller.setSavedPort(savedPort);
        m_poller.setHardwareCode(hardwareCode);
        m_poller.setHeartRateAutomatic(heartRateAutomatic);
        reportStatus();
    });
}

void InterfaceLink::setHeartRateAutomatic(bool automatic)
{
    queue([=, this] { m_poller.setHeartRateAutomatic(automatic); });
}

void InterfaceLink::enablePolling(bool on)
{
    queue([=, this] {
        m_polling = on;
        if (on) {
            m_poller.resetInterval();
            m_timer.start(m_poller.interval());
        } else {
            m_timer.stop();
        }
    });
}

void InterfaceLink::pollOnce()
{
    m_poller.step();
    emit iconsChanged(m_poller.icons());
    reportStatus();
    // The next step waits its interval from the end of this one.
    if (m_polling)
        m_timer.start(m_poller.interval());
}

void InterfaceLink::stopInterface()
{
    queue([this] {
        m_poller.stopAndClose();
        reportStatus();
    });
}

void InterfaceLink::reconnect(const QString& port, int hardwareCode)
{
    queue([=, this] {
        m_poller.reconnect(port, hardwareCode);
        reportStatus();
    });
}

void InterfaceLink::listPorts()
{
    queue([this] {
        QList<PortAvailability> ports;
        for (const QString& name : m_poller.portNames())
            ports.append({name, TestPort(m_poller.factory(), *m_clock, name)});
        emit portsListed(ports);
    });
}

void InterfaceLink::testCommunication(const QString& port)
{
    queue([=, this] { emit communicationTested(TestCommunication(m_poller.factory(), *m_clock, port)); });
}

void InterfaceLink::post(std::function<void(InterfacePoller&)> job)
{
    queue([this, job = std::move(job)] {
        job(m_poller);
        reportStatus();
    });
}

void InterfaceLink::shutdown()
{
    queue([this] {
        // Polling is switched off and the timer stopped before the port closes, so no later step
        // is scheduled to reopen it.
        m_polling = false;
        m_timer.stop();
        m_poller.closePort();
        deleteLater();
        thread()->quit();
    });
}

void InterfaceLink::reportStatus()
{
    emit statusChanged(m_poller.status());
}
