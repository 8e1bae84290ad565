/*
 * Turns a count of remaining seconds into the countdown's text and beeps, one second per call, and
 * formats a stage's load for the stage-change window. NextSecond is the pure step;
 * CountDownOneSecond applies it to the caller's counter.
 */
#include "setup/countdown.h"

#include "core/format.h"
#include "setup/beeps.h"

namespace {

constexpr int MinuteShownFrom = 61;
constexpr int BeepsBelow = 6;

} // namespace

QString CountdownText(int seconds)
{
    // For example, 65 gives "01:05", while 60 gives "00:60".
    if (seconds >= MinuteShownFrom)
        return Format("%2.2d:%2.2d", seconds / 60, seconds % 60);
    return Format("00:%2.2d", seconds);
}

CountdownSecond NextSecond(int remaining)
{
    CountdownSecond second;
    second.remaining = remaining - 1;
    // From 6 the step gives 5, "00:05" and a short beep (5 < 6); from 1 it gives 0, which is over,
    // with no text.
    if (second.remaining <= 0) {
        second.over = true;
        return second;
    }
    second.text = CountdownText(second.remaining);
    second.shortBeep = second.remaining < BeepsBelow;
    return second;
}

bool CountDownOneSecond(int& remaining, const std::function<void(const QString&)>& show)
{
    const CountdownSecond second = NextSecond(remaining);
    remaining = second.remaining;
    if (second.over)
        return true;
    show(second.text);
    if (second.shortBeep)
        PlayBeep(Beep::Short);
    return false;
}

StageLoad StageLoadOf(const TProtocolo& protocolo, int estagio)
{
    // Past the last stage the protocol has no load: an empty stage.
    static const TEstagio none;
    const TEstagio& stage =
        estagio >= TEstagios::First && estagio <= TEstagios::Last ? protocolo.Estagios[estagio] : none;
    if (protocolo.TipoErgometro == u'E')
        return {QStringLiteral("Carga (km/h)"), Format("%6.2f", stage.Carga).trimmed()};
    if (protocolo.UnidCarga == u"watts")
        return {QStringLiteral("Carga (watts)"), Format("%6.2f", stage.Carga).trimmed()};
    return {QStringLiteral("Carga (kgfm)"), Format("%6.2f", stage.CargaKgfm).trimmed()};
}
