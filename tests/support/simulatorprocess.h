#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One of the device simulator programs (ergosim, interface-sim) running on its pseudo-terminal for
// a test; ended when the test is done with it.
class SimulatorProcess
{
public:
    // Where the build puts the program name.
    static QString ProgramPath(const QString& name);

    // Starts the program and waits up to waitMs for the device path it prints on its first line.
    SimulatorProcess(const QString& name, const QStringList& arguments, int waitMs);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // The terminal's device path; empty when the program did not start or print it in time.
    QString device() const { return m_device; }
    // All it has printed after the device path so far.
    QString output();
    // Writes a line to its standard input (the simulators' "--control -").
    bool sendLine(const QString& line);

private:
    QProcess m_process;
    QString m_device;
    QString m_output;
    int m_waitMs;
};
