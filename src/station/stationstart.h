#pragma once

#include <QLockFile>
#include <QString>

struct StationPaths;

// What the program sets up before its main window.

// Installs the station's folders (InstallStationPaths). When the configuration folder cannot be
// created, the database in it cannot be opened either: says so as the main window does and
// returns false, and the program ends.
bool InstallStationFolders(const StationPaths& paths);

// One running station per user: a lock file in the configuration folder, held while the program
// runs. A lock left by a program that has died is taken over.
class StationInstance
{
public:
    explicit StationInstance(const StationPaths& paths);

    // Whether this is the only running station; the lock is held from then on. Otherwise says why
    // and the program ends: another station holds the lock ("O Aerion já está em execução!"), or
    // the lock file cannot be made (nor a dead station's lock replaced) because the configuration
    // folder takes no files, in which case the database there cannot be written either (the main
    // window's database message).
    bool acquire();

private:
    QLockFile m_lock;
    QString m_folder;
    QString m_databaseFile;
};
