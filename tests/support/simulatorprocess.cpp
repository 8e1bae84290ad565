/*
 * Runs a simulator program as a child process, takes the first line it prints as its device path,
 * and then talks to it through its standard input and output until the destructor ends it.
 */
#include "simulatorprocess.h"

#include <QDir>

QString SimulatorProcess::ProgramPath(const QString& name)
{
    return QDir(qEnvironmentVariable("AERION_TOOLS_DIR")).filePath(QStringLiteral("../bin/") + name);
}

SimulatorProcess::SimulatorProcess(const QString& name, const QStringList& arguments, int waitMs)
    : m_waitMs(waitMs)
{
    m_process.start(ProgramPath(name), arguments);
    // Each of the two waits may take up to waitMs.
    if (m_process.waitForStarted(waitMs) && m_process.waitForReadyRead(waitMs))
        m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

SimulatorProcess::~SimulatorProcess()
{
    m_process.terminate();
    m_process.waitForFinished(m_waitMs);
}

QString SimulatorProcess::output()
{
    // Output is gathered across calls because readAllStandardOutput returns only what arrived
    // since the last read.
    m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
    return m_output;
}

bool SimulatorProcess::sendLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    return m_process.write(bytes) == bytes.size() && m_process.waitForBytesWritten(m_waitMs);
}
