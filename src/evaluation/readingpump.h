#pragma once

#include "evaluation/readingsource.h"

#include <QObject>
#include <memory>

class InterfaceLink;
class InterfacePoller;

// The readings of an evaluation run from the Interface port, read on the link thread while the
// poller is off: one receive after another (any function, up to 2000 ms each), every reading
// acknowledged at once, failed reads counted there. Each outcome is queued to this object on the
// user-interface thread and handed on in order.
//
// The chain of reads ends by itself when the port is missing or the failures pass the run's
// limit, as the run ends then; otherwise at stop().
class ReadingPump : public QObject, public ReadingSource
{
    Q_OBJECT
public:
    explicit ReadingPump(InterfaceLink& link, QObject* parent = nullptr);
    ~ReadingPump() override;

    void start(Delivery deliver) override;
    void stop() override;

private:
    struct Channel;
    static void ReadOnce(InterfaceLink* link, const std::shared_ptr<Channel>& channel,
                         InterfacePoller& poller);
    void deliver(const std::shared_ptr<Channel>& channel, const InterfaceReading& reading);

    InterfaceLink& m_link;
    std::shared_ptr<Channel> m_channel;
    Delivery m_deliver;
};
