/*
 * Runs a TreadmillDriver on its own "Esteira" thread and gives the windows a Treadmill interface
 * to it. Commands are queued to the driver, and its signals come back to this object's thread.
 * With no port there is no thread or driver, and every command does nothing. Destruction queues
 * the driver's shutdown and then the thread's quit, and waits for both.
 */
#include "board/treadmilllink.h"

#include "board/treadmilldriver.h"
#include "link/sensorstatus.h"

TreadmillLink::TreadmillLink(SerialFactory factory, std::shared_ptr<Clock> clock,
                             const TreadmillSettings& settings, const QString& problem, QObject* parent)
    : QObject(parent), m_settings(settings), m_problem(problem), m_clock(std::move(clock))
{
    // Without a port, m_driver stays null, and drive and halt return at once.
    if (!driven())
        return;
    m_thread.setObjectName(QStringLiteral("Esteira"));
    m_driver = new TreadmillDriver(std::move(factory), *m_clock, m_settings);
    m_driver->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_driver, &QObject::deleteLater);
    connect(m_driver, &TreadmillDriver::stateChanged, this, [this](int code) {
        m_code = code;
        emit stateChanged(code);
    });
    connect(m_driver, &TreadmillDriver::measured, this, &TreadmillLink::measured);
    connect(m_driver, &TreadmillDriver::warning, this, &TreadmillLink::warning);
    connect(m_driver, &TreadmillDriver::refused, this, &TreadmillLink::warning);
    m_thread.start();
    // Shows red until the driver's first state arrives.
    m_code = SensorRed;
    // With a settings problem the driver exists but is never opened.
    if (m_problem.isEmpty())
        QMetaObject::invokeMethod(m_driver, &TreadmillDriver::open, Qt::QueuedConnection);
}

TreadmillLink::~TreadmillLink()
{
    if (!m_driver)
        return;
    // The thread ends after the stop, in its own queue: a quit from here would leave the queued
    // stop undone.
    QMetaObject::invokeMethod(m_driver, &TreadmillDriver::shutdown, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        m_driver, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
    // Blocks until the queued shutdown and quit have run; the driver is then deleted through
    // QThread::finished.
    m_thread.wait();
}

QString TreadmillLink::refusal(const TProtocolo& protocolo) const
{
    return m_problem.isEmpty() ? TreadmillProtocolProblem(protocolo, m_settings) : m_problem;
}

void TreadmillLink::drive(double kmh, double grade)
{
    if (!m_driver)
        return;
    QMetaObject::invokeMethod(
        m_driver, [driver = m_driver, kmh, grade] { driver->drive(kmh, grade); }, Qt::QueuedConnection);
    // Emitted as soon as the command is queued, before the driver has acted on it or refused it.
    emit commanded(kmh, grade);
}

void TreadmillLink::halt()
{
    if (!m_driver)
        return;
    QMetaObject::invokeMethod(m_driver, &TreadmillDriver::halt, Qt::QueuedConnection);
    emit commanded(0, 0);
}

void TreadmillLink::recover()
{
    // The recovery goes through drive, so it is checked against the same limits as any other speed
    // and grade.
    drive(m_settings.velocidadeRecuperacao, m_settings.inclinacaoRecuperacao);
}
