#include "apps/terminationsignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe the handlers write to: [0] read by the notifier, [1] written by the handlers.
int signalPipe[2] = {-1, -1};

extern "C" void WriteSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void Handle(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(Closing closing, QObject* parent)
    : QObject(parent), m_closing(std::move(closing))
{
    Q_ASSERT(signalPipe[0] < 0);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        qWarning("Sinais de término sem efeito: %s", std::strerror(errno));
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &TerminationSignals::tryClosing);
    for (int signalNumber : Caught)
        Handle(signalNumber, WriteSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (signalPipe[0] < 0)
        return;
    for (int signalNumber : Caught)
        Handle(signalNumber, SIG_DFL);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPipe()
{
    unsigned char numbers[16];
    while (::read(signalPipe[0], numbers, sizeof numbers) > 0) {
    }
    if (m_closing.atOnce)
        m_closing.atOnce();
    if (!m_retry.isActive()) {
        m_retry.start();
        tryClosing();
    }
}

void TerminationSignals::tryClosing()
{
    if (m_closing.mayClose && !m_closing.mayClose())
        return;
    // The modal window on top first: its own event loop has to end before the one below can. Also
    // after the main window's close, which may show one of its own (a file it could not write).
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    if (m_closed || m_inClose)
        return;
    m_inClose = true;
    m_closed = m_closing.close();
    m_inClose = false;
}
