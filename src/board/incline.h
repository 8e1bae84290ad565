#pragma once

#include "board/benchmessages.h"

#include <QtGlobal>

// The incline command of the configuration and when the incline motor is stopped.
namespace bench {

// How a new command is sent: at once, or (a reversal between up and down with a pause set) as
// "off" at once and the new command after pauseMs.
struct InclineDecision
{
    bool reversal = false;
    int pauseMs = 0;
};

class InclineControl
{
public:
    // The command chosen last.
    quint8 command() const { return m_command; }
    void setCommand(quint8 command) { m_command = command; }
    // The command the configuration carries: off while a reversal pause runs, so nothing sent
    // meanwhile (a speed change, the relay) starts the motor early.
    quint8 sent() const { return m_pausing ? quint8(InclineOff) : m_command; }

    // One of the "Sobe até:", "Desce até:", "Desliga" buttons chose newCommand; intervalSeconds is
    // "Intervalo Inclin.". A reversal starts the pause, which only pauseOver ends.
    InclineDecision choose(quint8 newCommand, double intervalSeconds);
    void pauseOver() { m_pausing = false; }

private:
    quint8 m_command = InclineOff;
    bool m_pausing = false;
};

// The targets of "Sobe até:" and "Desce até:", each used only when its box is checked.
struct InclineTargets
{
    bool upChecked = false;
    double up = 0;
    bool downChecked = false;
    double down = 0;
};

// Whether the incline, at position, has reached the target of the running command.
bool TargetReached(quint8 command, const InclineTargets& targets, double position);

} // namespace bench
