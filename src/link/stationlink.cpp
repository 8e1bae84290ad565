/*
 * Runs InterfaceLink on its own thread and mirrors its reports on the user-interface thread.
 * Status is stored and re-emitted, and found interfaces are forwarded. Icons go through showIcons,
 * which emits only when something changed. Icons reported by the link are dropped while polling is
 * off.
 */
#include "link/stationlink.h"

StationLink::StationLink(LinkDevices devices, QObject* parent)
    : QObject(parent), m_clock(devices.clock), m_link(new InterfaceLink(std::move(devices)))
{
    m_thread.setObjectName(QStringLiteral("Interface link"));
    m_link->moveToThread(&m_thread);
    connect(m_link, &InterfaceLink::iconsChanged, this, [this](const SensorIcons& icons) {
        if (m_polling)
            showIcons(icons);
    });
    connect(m_link, &InterfaceLink::statusChanged, this, [this](const LinkStatus& status) {
        m_status = status;
        emit statusChanged(status);
    });
    connect(m_link, &InterfaceLink::interfaceFound, this, &StationLink::interfaceFound);
    // Started only after the connections are made, so signals the link emits from its thread have
    // receivers.
    m_thread.start();
}

StationLink::~StationLink()
{
    // A scan in progress gives up before its next port.
    m_thread.requestInterruption();
    m_link->shutdown();
    m_thread.wait();
}

void StationLink::SetSensorIcon(int group, int code)
{
    SensorIcons icons = m_icons;
    (group == SensorInterface ? icons.interfaceCode : icons.heartCode) = code;
    showIcons(icons);
}

void StationLink::EnableSensorPolling(bool on)
{
    m_polling = on;
    m_link->enablePolling(on);
    // Both icons turn grey at once, and the red hint is kept.
    if (!on)
        showIcons({SensorGrey, SensorGrey, m_icons.redHint});
}

void StationLink::showIcons(const SensorIcons& icons)
{
    // Equal icons emit nothing, so poll steps that repeat the same codes and hint send the windows
    // no signal.
    if (icons == m_icons)
        return;
    m_icons = icons;
    emit iconsChanged(icons);
}
