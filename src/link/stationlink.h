#pragma once

#include "link/interfacelink.h"

#include <QObject>
#include <QThread>

// The windows' side of the Interface link: it starts the link thread with its InterfaceLink,
// passes the windows' commands on, and keeps what the link last reported (the status icons, the
// link state, HardwareCode and the saved port) for the user-interface thread to read at once.
// Create and use it on the user-interface thread; destroying it closes the port and ends the
// link thread.
class StationLink : public QObject
{
    Q_OBJECT
public:
    explicit StationLink(LinkDevices devices, QObject* parent = nullptr);
    ~StationLink() override;

    // The link object on its thread, for the dialogs that talk to it directly.
    InterfaceLink* link() const { return m_link; }
    QThread* linkThread() { return &m_thread; }
    // The link's clock: dialogs that time what the link reads use the same time.
    Clock& clock() const { return *m_clock; }

    // The code shown in a group (SensorGroup): SensorCode.
    int GetSensorIcon(int group) const { return m_icons.code(group); }
    // Shows code in a group. The poller's next step may change it again while polling is on.
    void SetSensorIcon(int group, int code);
    const SensorIcons& icons() const { return m_icons; }

    // Polling on (interval 100 ms) or off; off shows both icons grey at once and ignores what a
    // poll step still in progress reports.
    void EnableSensorPolling(bool on);
    bool pollingEnabled() const { return m_polling; }

    const LinkStatus& status() const { return m_status; }

signals:
    void iconsChanged(const SensorIcons& icons);
    void statusChanged(const LinkStatus& status);
    void interfaceFound(const QString& port, int hardwareCode);

private:
    void showIcons(const SensorIcons& icons);

    std::shared_ptr<Clock> m_clock;
    QThread m_thread;
    InterfaceLink* m_link;
    SensorIcons m_icons;
    LinkStatus m_status;
    bool m_polling = false;
};
