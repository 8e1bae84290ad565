#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, kill, Ctrl+C, a closed terminal) end the
// program as its own close does, never at once: a device must not be left with the last command
// it was sent, nor a file half written.
//
// The handlers only write a byte to a pipe; a socket notifier reads it on the
// user-interface thread, also while a modal window runs its own event loop. From then on, every
// RetryMs while the program may close: the modal window on top is closed as its close button
// would (a question as by Escape), and once none is left the main window is closed. One object at
// a time; it restores the signals' default handling when it goes.
class TerminationSignals : public QObject
{
public:
    static constexpr std::array<int, 3> Caught = {SIGTERM, SIGINT, SIGHUP};
    static constexpr int RetryMs = 100;

    // What the program does when asked to end.
    struct Closing
    {
        // Whether the windows may be closed now (the station leaves a test to its evaluator);
        // while not, the request waits. Empty: always.
        std::function<bool()> mayClose;
        // Closes the main window as its user's command would; false when it cannot yet.
        std::function<bool()> close;
        // Called at once when a signal comes, before any waiting: what must never wait (the
        // treadmill stops). Empty: nothing.
        std::function<void()> atOnce;
    };

    explicit TerminationSignals(Closing closing, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void readPipe();
    void tryClosing();

    Closing m_closing;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_retry;
    bool m_inClose = false;
    bool m_closed = false;
};
