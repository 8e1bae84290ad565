#include "station/stationstart.h"

#include "station/mainwindow.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QTemporaryFile>

bool InstallStationFolders(const StationPaths& paths)
{
    if (InstallStationPaths(paths))
        return true;
    ui::ShowError(station::TfrmPrincipal::DatabaseFailureText(paths.databaseFile));
    return false;
}

namespace {

bool CanMakeFilesIn(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("aerion-XXXXXX.tmp"));
    return probe.open();
}

} // namespace

StationInstance::StationInstance(const StationPaths& paths)
    : m_lock(paths.configFolder + QStringLiteral("aerion.lock")), m_folder(paths.configFolder),
      m_databaseFile(paths.databaseFile)
{
    m_lock.setStaleLockTime(0); // only a dead owner's lock is stale
}

bool StationInstance::acquire()
{
    if (m_lock.tryLock(0))
        return true;
    // A lock left by a station that died cannot be taken over where no file can be made either.
    if (m_lock.error() == QLockFile::LockFailedError && CanMakeFilesIn(m_folder))
        ui::ShowWarning(QStringLiteral("O Aerion já está em execução!"));
    else
        ui::ShowError(station::TfrmPrincipal::DatabaseFailureText(m_databaseFile));
    return false;
}
