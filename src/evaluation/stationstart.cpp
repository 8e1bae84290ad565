#include "evaluation/stationstart.h"

#include "evaluation/mainwindow.h"
#include "store/paths.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallPortuguese(QCoreApplication& app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto* translator = new QTranslator(&app);
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool InstallStationFolders(const StationPaths& paths)
{
    if (InstallStationPaths(paths))
        return true;
    ui::ShowError(TfrmPrincipal::DatabaseFailureText(paths.databaseFile));
    return false;
}

StationInstance::StationInstance(const QString& configFolder)
    : m_lock(configFolder + QStringLiteral("aerion.lock"))
{
    m_lock.setStaleLockTime(0); // only a dead owner's lock is stale
}

bool StationInstance::acquire()
{
    return m_lock.tryLock(0);
}

QString StationInstance::AlreadyRunningText()
{
    return QStringLiteral("O Aerion já está em execução!");
}
