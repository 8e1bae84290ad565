#pragma once

#include "link/interfacelink.h"
#include "support/virtualclock.h"

#include <memory>

// A machine without serial ports: the poller shows red at once and touches nothing.
inline LinkDevices NoPorts()
{
    return {[] { return PortRef(); }, std::make_shared<VirtualClock>(), [] { return QString(); }, true};
}
