/*
 * RestHeartRateReader::tick drives the resting heart-rate link once per call. It does nothing
 * while a scan is busy, reports when there are no serial ports, and rescans when disconnected. It
 * then moves the link through identify, configure and start, one state per successful exchange.
 * Once reading, it takes one frame, acknowledges it and passes its beat period to takePeriod.
 * takePeriod stores valid rates in a ring, or a 0 after NoBeatLimit empty periods, and calls
 * average. average puts the mode of the ring into a second ring and shows the integer mean of
 * those modes. Failures beyond FailureLimit show the Interface missing and reset both rings'
 * counts.
 */
#include "setup/restheartrate.h"

#include "core/formulas.h"
#include "core/readings.h"
#include "link/framelayer.h"
#include "link/interfacepoller.h"
#include "link/interfaceprotocol.h"

namespace {

constexpr int ReplyTimeoutMs = InterfacePoller::ReplyTimeoutMs;
constexpr int RequestPauseMs = 100;

// Purges, waits a moment and sends the request; then awaits its reply.
bool Exchange(InterfacePoller& poller, const QByteArray& request, quint8 reply)
{
    // The purge before each request keeps stale bytes from being taken for its reply.
    PurgePort(poller.port());
    poller.clock().sleepMs(RequestPauseMs);
    return SendFrame(poller.port(), request) &&
           ReceiveFrame(poller.port(), poller.frame(), reply, ReplyTimeoutMs);
}

} // namespace

RestHeartRateShown RestHeartRateReader::tick(InterfacePoller& poller)
{
    RestHeartRateShown shown;
    // While a scan runs, a default RestHeartRateShown is returned, so the caller gets nothing new
    // to show.
    if (poller.scanBusy())
        return shown;
    const QStringList ports = poller.portNames();
    if (ports.isEmpty()) {
        poller.setLinkState(LinkDisconnected);
        shown.status = NoSerialPortsStatus;
        return shown;
    }
    if (poller.linkState() == LinkDisconnected) {
        poller.closePort();
        poller.scanForInterface(ports);
    }
    if (!poller.port() || !poller.port()->isOpen()) {
        poller.setLinkState(LinkDisconnected);
        // Each tick without an open port counts as a failure, which feeds the FailureLimit check
        // below.
        poller.countFailure();
    }

    // One after another, so an Interface that answers at once is read in this same tick.
    struct Handshake
    {
        int state;
        QByteArray (*request)();
        quint8 reply;
    };
    static constexpr Handshake handshake[] = {
        {LinkIdentify, FrameIdentify, FunctionIdentify},
        {LinkConfigure, FrameConfigure, FunctionConfigure},
        {LinkStart, FrameStart, FunctionStart},
    };
    for (const Handshake& step : handshake) {
        if (poller.linkState() != step.state)
            continue;
        if (Exchange(poller, step.request(), step.reply)) {
            // step.state + 1 must be the next entry's state, and LinkStart + 1 must be
            // LinkReading. So a reply to identify lets configure, start and the first reading run
            // in this same tick.
            poller.setLinkState(step.state + 1);
            poller.clearFailures();
        } else {
            // The state stays put, so this step is retried on the next tick.
            poller.countFailure();
        }
    }

    if (poller.linkState() == LinkReading) {
        if (ReceiveFrame(poller.port(), poller.frame(), FunctionReading, ReplyTimeoutMs)) {
            SendFrame(poller.port(), FrameAcknowledge());
            poller.clearFailures();
            // A period of 0 means no beat in this frame; takePeriod counts it as an empty period.
            const Step step = takePeriod(ReadingHeartPeriod(poller.frame()));
            shown = step.shown;
            // The Interface answers again: its absence is no longer news.
            shown.status = QString();
            // discardInput is set only when average has just dropped the rate, so input left over
            // from before is thrown away.
            if (step.discardInput)
                PurgePort(poller.port());
        } else {
            poller.countFailure();
        }
    }

    if (poller.linkFailures() > FailureLimit) {
        shown.status = InterfaceMissingStatus;
        shown.value = NoRateText;
        // forget resets positions and counts, so the next valid beat starts fresh averages.
        forget();
        PurgePort(poller.port());
    }
    return shown;
}

RestHeartRateReader::Step RestHeartRateReader::takePeriod(int periodMs)
{
    Step step;
    if (periodMs != 0) {
        const int bpm = PeriodToBpm(periodMs);
        // An implausible rate is ignored entirely; it neither resets nor counts toward
        // m_emptyPeriods.
        if (!IsValidHeartRate(bpm))
            return step;
        m_emptyPeriods = 0;
        // The position is 1-based and wraps. For a 5-slot ring it runs 0→1, 4→5, then 5→1, and the
        // write goes to slot position-1.
        m_beatPosition = m_beatPosition % int(m_beats.size()) + 1;
        m_beats[m_beatPosition - 1] = qint16(bpm);
        step.shown.icon = HeartIcon::On;
        average(true, step);
        return step;
    }
    // A 0 is stored only when the count reaches exactly NoBeatLimit. Further empty periods pass
    // that value and store nothing until a beat resets the count.
    if (++m_emptyPeriods == NoBeatLimit) {
        m_beatPosition = m_beatPosition % int(m_beats.size()) + 1;
        m_beats[m_beatPosition - 1] = 0;
        average(false, step);
        return step;
    }
    // Between those points the icon turns neutral only when a rate is already shown.
    if (m_rate > 0)
        step.shown.icon = HeartIcon::Neutral;
    return step;
}

void RestHeartRateReader::average(bool valid, Step& step)
{
    // The count of filled beat slots stops growing at the ring's size.
    m_validBeats = std::min(m_validBeats + 1, int(m_beats.size()));
    const quint8 mode = ModeOfReadings(m_beats, m_validBeats);
    m_modePosition = m_modePosition % int(m_modes.size()) + 1;
    m_modes[m_modePosition - 1] = mode;
    m_modesHeld = std::min(m_modesHeld + 1, int(m_modes.size()));
    int sum = 0;
    for (int i = 0; i < m_modesHeld; ++i)
        sum += m_modes[i];
    // The mean is integer division: modes 70 and 71 give 141 / 2 = 70.
    m_rate = sum / m_modesHeld;
    if (valid) {
        step.shown.value = QString::number(m_rate);
        return;
    }
    // The missing beat drops the shown rate to none and clears the averages, so later beats
    // rebuild them.
    m_rate = 0;
    step.shown.value = NoRateText;
    step.shown.icon = HeartIcon::Off;
    step.discardInput = true;
    forget();
}

void RestHeartRateReader::forget()
{
    // Values stay in the arrays, but the mode sum reads only the first m_modesHeld entries, so old
    // modes are not counted again.
    m_validBeats = 0;
    m_modesHeld = 0;
    m_beatPosition = 0;
    m_modePosition = 0;
}
