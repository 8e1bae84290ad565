#pragma once

#include <QLockFile>
#include <QString>

class QCoreApplication;
struct StationPaths;

// What the program sets up before its main window.

// Qt's own texts (the standard buttons "Sim", "Não", "Cancelar") in Brazilian Portuguese, and
// Brazilian number and date formats as the default locale. False when Qt's Portuguese
// translation is not installed (the texts then stay in English).
bool InstallPortuguese(QCoreApplication& app);

// Installs the station's folders (InstallStationPaths). When the configuration folder cannot be
// created, the database in it cannot be opened either: says so as the main window does and
// returns false, and the program ends.
bool InstallStationFolders(const StationPaths& paths);

// One running station per user: a lock file in the configuration folder, held while the program
// runs. A lock left by a program that has died is taken over.
class StationInstance
{
public:
    explicit StationInstance(const QString& configFolder);

    // Whether this is the only running station; the lock is held from then on.
    bool acquire();

    // The message to a second start.
    static QString AlreadyRunningText();

private:
    QLockFile m_lock;
};
