#pragma once

// Driving the modal windows that code under test opens and waits on.

#include <QApplication>
#include <QDebug>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

// The window's control of that name and type; nullptr (with a warning) when there is none.
template <typename T> T* Control(QWidget* window, const char* name)
{
    T* control = window->findChild<T*>(QLatin1String(name));
    if (!control)
        qWarning() << "no control" << name;
    return control;
}

// Runs each step on the next modal window the code under test shows, in order.
class ModalSteps : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalSteps(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalSteps::poll);
        m_timer.start(20);
    }
    int done() const { return m_done; }
    // The window that is showing now counts as a new one when it shows again.
    void expectAgain() { m_last = nullptr; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || m_steps.isEmpty())
            return;
        m_last = modal;
        ++m_done;
        m_steps.takeFirst()(modal);
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QWidget* m_last = nullptr;
    int m_done = 0;
};
