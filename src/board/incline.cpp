/*
 * Decides whether an incline command goes at once or after a reversal pause, and tests a position
 * against the checked target of the running command.
 */
#include "board/incline.h"

#include "core/rounding.h"

namespace bench {

InclineDecision InclineControl::choose(quint8 newCommand, double intervalSeconds)
{
    const quint8 previous = m_command;
    m_command = newCommand;
    // Only a switch straight between up and down, with a nonzero interval, pauses; off to up, or
    // up to up, goes at once.
    if (newCommand == InclineOff || previous == InclineOff || previous == newCommand || intervalSeconds == 0)
        return {};
    m_pausing = true;
    return {true, RoundHalfEven(intervalSeconds * 1000)};
}

bool TargetReached(quint8 command, const InclineTargets& targets, double position)
{
    if (command == InclineUp)
        return targets.upChecked && position >= targets.up;
    if (command == InclineDown)
        return targets.downChecked && position <= targets.down;
    return false;
}

} // namespace bench
