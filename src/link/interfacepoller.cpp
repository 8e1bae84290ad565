/*
 * Moves the Interface through link states, disconnected, identify, configure, start and reading,
 * one poll step at a time. step scans the ports while disconnected. It then runs each handshake
 * stage whose state is current, so a quick Interface reaches a reading in one step. Each stage
 * purges, sends its frame and awaits the reply in m_frame. On success it advances and clears
 * m_linkFailures; on failure it counts one. Any nonzero count makes step close the port, so the
 * next step starts over with a scan.
 */
#include "link/interfacepoller.h"

#include "link/communicationtest.h"
#include "link/framelayer.h"
#include "link/interfaceprotocol.h"
#include "link/portlist.h"

InterfacePoller::InterfacePoller(SerialFactory factory, Clock& clock, PortListSource listPorts,
                                 bool acceptOlder)
    : m_factory(std::move(factory)), m_clock(clock), m_listPorts(std::move(listPorts)),
      m_acceptOlder(acceptOlder)
{}

InterfacePoller::~InterfacePoller()
{
    ClosePort(m_port, m_clock);
}

QStringList InterfacePoller::portNames() const
{
    return SplitPortList(m_listPorts());
}

void InterfacePoller::step()
{
    if (m_scanBusy)
        return;
    const QStringList ports = portNames();
    bool read = false;
    if (!ports.isEmpty()) {
        if (m_linkState != LinkDisconnected) {
            m_interval = FirstIntervalMs;
        } else {
            // A port left from a failed step is closed before the scan opens its own probes.
            ClosePort(m_port, m_clock);
            scanForInterface(ports);
            // The wait grows only after a fruitless scan; a step with the link up, or with no
            // ports at all, drops it back to 100 ms.
            if (m_linkState == LinkDisconnected && m_interval < LongestIntervalMs)
                m_interval += IntervalGrowthMs;
        }
        // Catches both a scan that found nothing and a link state left standing after its port
        // went away; each counts one failure and so closes the port below.
        if (!m_port || !m_port->isOpen()) {
            m_linkState = LinkDisconnected;
            fail();
        }
        // One after another, so an Interface that answers at once is read in this same step.
        if (m_linkState == LinkIdentify)
            identify();
        if (m_linkState == LinkConfigure)
            configure();
        if (m_linkState == LinkStart)
            start();
        if (m_linkState == LinkReading)
            read = takeReading();
    } else {
        m_linkState = LinkDisconnected;
        m_icons.interfaceCode = SensorRed;
        m_icons.heartCode = SensorRed;
        m_icons.redHint = NoSerialPortsHint();
        m_interval = FirstIntervalMs;
    }

    // These two hardware codes fail every step, whatever happened above, so the port is closed
    // below and their hint replaces any other.
    if (m_hardwareCode == HardwareDevice25 || m_hardwareCode == HardwareDevice2313) {
        fail();
        m_icons.redHint = IncompatibleDeviceHint(m_hardwareCode);
    } else if (!ports.isEmpty()) {
        // Cleared only when ports exist, so the no-ports hint set above survives.
        m_icons.redHint.clear();
    }
    if (m_linkFailures > 0)
        closePort();
    // Runs last, so with heart rate typed by hand the heart icon ends black even when no ports
    // were found.
    if (!read)
        showNotReading();
}

void InterfacePoller::identify()
{
    PurgePort(m_port.get());
    // The scan asked twice; its second answer may still be on its way.
    ReceiveFrame(m_port.get(), m_frame, FunctionIdentify, ReplyTimeoutMs);
    m_clock.sleepMs(100);
    if (!SendFrame(m_port.get(), FrameIdentify())) {
        fail();
        return;
    }
    if (ReceiveFrame(m_port.get(), m_frame, FunctionIdentify, ReplyTimeoutMs) &&
        HandshakeAccepts(m_frame[FrameDataOffset], m_acceptOlder)) {
        m_linkState = LinkConfigure;
        m_linkFailures = 0;
    } else {
        fail();
    }
}

void InterfacePoller::configure()
{
    PurgePort(m_port.get());
    if (SendFrame(m_port.get(), FrameConfigure()) &&
        ReceiveFrame(m_port.get(), m_frame, FunctionConfigure, ReplyTimeoutMs)) {
        m_linkState = LinkStart;
        m_linkFailures = 0;
    } else {
        fail();
    }
}

void InterfacePoller::start()
{
    PurgePort(m_port.get());
    if (SendFrame(m_port.get(), FrameStart()) &&
        ReceiveFrame(m_port.get(), m_frame, FunctionStart, ReplyTimeoutMs)) {
        m_linkState = LinkReading;
        m_linkFailures = 0;
    } else {
        fail();
    }
}

bool InterfacePoller::takeReading()
{
    if (!ReceiveFrame(m_port.get(), m_frame, FunctionReading, ReplyTimeoutMs)) {
        fail();
        return false;
    }
    m_icons.interfaceCode = ReadingHasPulses(m_frame) ? SensorGreen : SensorYellow;
    m_icons.heartCode = !m_heartRateAutomatic     ? SensorBlack
                        : ReadingHasBeat(m_frame) ? SensorGreen
                                                  : SensorYellow;
    // The acknowledge's send result is ignored; only a missing reading counts as a failure here.
    SendFrame(m_port.get(), FrameAcknowledge());
    PurgePort(m_port.get());
    m_linkFailures = 0;
    return true;
}

void InterfacePoller::showNotReading()
{
    m_icons.interfaceCode = SensorRed;
    m_icons.heartCode = m_heartRateAutomatic ? SensorRed : SensorBlack;
}

void InterfacePoller::scanForInterface(const QStringList& ports)
{
    m_scanBusy = true;
    // A port answering with another known kind only records that kind, and the scan goes on; the
    // loop ends once the Interface has been reopened as m_port.
    for (qsizetype i = ports.size() - 1; i >= 0 && m_linkState == LinkDisconnected; --i) {
        if (m_keepGoing && !m_keepGoing())
            break;
        const QString& name = ports[i];
        PortRef probe;
        if (OpenInterfacePort(probe, m_factory, name)) {
            // Two stop requests, a purge and two identify requests go out before one reply is
            // read; the second answer is the one identify later drains.
            SendFrame(probe.get(), FrameStop());
            m_clock.sleepMs(100);
            SendFrame(probe.get(), FrameStop());
            m_clock.sleepMs(100);
            PurgePort(probe.get());
            m_clock.sleepMs(50);
            SendFrame(probe.get(), FrameIdentify());
            m_clock.sleepMs(50);
            SendFrame(probe.get(), FrameIdentify());
            m_clock.sleepMs(100);
            InterfaceFrame reply{};
            if (ReceiveFrame(probe.get(), reply, FunctionIdentify, ReplyTimeoutMs)) {
                ClosePort(probe, m_clock);
                // A code of no known kind changes nothing.
                constexpr int UnknownKind = 0;
                const int kind = HardwareCodeAfter(reply[FrameDataOffset], UnknownKind);
                if (kind == HardwareInterface) {
                    if (OpenInterfacePort(m_port, m_factory, name)) {
                        m_savedPort = name;
                        m_hardwareCode = kind;
                        m_linkState = LinkIdentify;
                    }
                } else if (kind != UnknownKind) {
                    m_hardwareCode = kind;
                }
            }
        }
        // Closes a probe that failed to open or got no reply; after the close above, it only
        // resets.
        ClosePort(probe, m_clock);
    }
    // Fires only when the Interface was found and m_port reopened, the one path in the loop that
    // changes the state.
    if (m_linkState != LinkDisconnected && m_found)
        m_found(m_savedPort, m_hardwareCode);
    m_scanBusy = false;
}

void InterfacePoller::stopAndClose()
{
    SendFrame(m_port.get(), FrameStop());
    closePort();
}

void InterfacePoller::reconnect(const QString& port, int hardwareCode)
{
    m_savedPort = port;
    m_hardwareCode = hardwareCode;
    closePort();
    // Any other hardware code, or a failed open, leaves the state disconnected from closePort for
    // the next step's scan.
    if (hardwareCode != HardwareInterface || !OpenInterfacePort(m_port, m_factory, m_savedPort))
        return;
    SendFrame(m_port.get(), FrameStop());
    m_clock.sleepMs(500);
    PurgePort(m_port.get());
    // A rejected reply leaves the port open with the state disconnected; the next step closes it
    // before scanning.
    if (SendFrame(m_port.get(), FrameIdentify()) &&
        ReceiveFrame(m_port.get(), m_frame, FunctionIdentify, ReplyTimeoutMs) &&
        HandshakeAccepts(m_frame[FrameDataOffset], m_acceptOlder))
        m_linkState = LinkIdentify;
}

void InterfacePoller::closePort()
{
    ClosePort(m_port, m_clock);
    m_linkState = LinkDisconnected;
}

LinkStatus InterfacePoller::status() const
{
    return {m_linkState, m_linkFailures, m_hardwareCode, m_savedPort};
}
