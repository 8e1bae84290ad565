/*
 * Sets up what the station needs before its main window. The folders come first. A failure there
 * is reported with the main window's database message. The lock file then keeps a second station
 * of the same user from running.
 */
#include "evaluation/stationstart.h"

#include "evaluation/mainwindow.h"
#include "store/paths.h"
#include "ui/messages.h"

bool InstallStationFolders(const StationPaths& paths)
{
    if (InstallStationPaths(paths))
        return true;
    ui::ShowError(TfrmPrincipal::DatabaseFailureText(paths.databaseFile));
    return false;
}

StationInstance::StationInstance(const StationPaths& paths)
    : m_lock(paths.configFolder + QStringLiteral("aerion.lock")), m_databaseFile(paths.databaseFile)
{
    m_lock.setStaleLockTime(0); // only a dead owner's lock is stale
}

bool StationInstance::acquire()
{
    // A wait of 0 makes a second start fail at once instead of waiting.
    if (m_lock.tryLock(0))
        return true;
    // LockFailedError means another live process holds the lock; any other error is shown as a
    // database failure.
    if (m_lock.error() == QLockFile::LockFailedError)
        ui::ShowWarning(QStringLiteral("O Aerion já está em execução!"));
    else
        ui::ShowError(TfrmPrincipal::DatabaseFailureText(m_databaseFile));
    return false;
}
