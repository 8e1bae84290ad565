#pragma once

#include "store/backuparchive.h"
#include "store/outcome.h"
#include "store/paths.h"

#include <QDate>
#include <QString>
#include <functional>

class TfrmDM;

// Backup of the station's files into one ZIP archive and their restore. An archive holds, under
// plain file names: "BDVersao.dat" (the schema version), the database as a consistent snapshot,
// every other "*.db", every "*.conf" and "*.jpg" of the configuration folder, and the user's
// report logo "RelLogotipo.bmp" (older archives lack it; restoring them keeps the logo in place).

inline const QString BackupPathInvalid = QStringLiteral("Caminho não encontrado ou inválido!");
inline const QString BackupNameInvalid =
    QStringLiteral("Nome de arquivo inválido!\rArquivo deve ter extensão .zip");
// The open dialog's file name.
inline const QString RestoreFileName = QStringLiteral("Aerion70.zip");

// The save dialog's file name on that day: "Aerion70-" + day, month and year in two digits each.
QString BackupFileName(const QDate& day);

// Whether an archive may be written at the path: its folder must exist (BackupPathInvalid; a
// relative path has no folder) and its file name must end in exactly ".zip" (BackupNameInvalid).
Outcome CheckBackupTarget(const QString& archivePath);

// Whether a file of that name goes into a backup and comes back from one.
bool IsBackupFile(const QString& name);

// The schema version a "BDVersao.dat" file gives: its first line as a whole number; 0 when the
// file is missing or the line is not a number.
int ReadDatabaseVersion(const QString& versionFile);

// Writes "BDVersao.dat" with the current schema version and the archive at the path (which must
// have passed CheckBackupTarget). The data module (on paths.databaseFile) has its tables closed
// meanwhile and opened again, also after a failure. An archive already at the path is replaced
// only by a complete new one.
Outcome MakeBackup(TfrmDM& dm, const StationPaths& paths, const QString& archivePath);

// How much a restore may inflate, all extracted files together. Each limit is counted while
// inflating (the sizes an archive claims are only claims) and the restore stops at the first
// byte past the smallest one.
struct RestoreOptions
{
    // Absolute: a busy laboratory's database after ten years is about 200 MB (5000 evaluations of
    // 150 samples at 300 bytes a sample; the longest test, 17280 samples, is 5 MB).
    qint64 maxExtractedBytes = 4LL << 30;
    // Ratio: a database deflates to a half or a third, an empty one to a hundredth; a ZIP bomb
    // inflates a thousand times. Taken over the whole archive (past a floor for small ones), so a
    // stretch of zeroed pages inside a database does not trip it.
    int maxRatio = 100;
    qint64 ratioFloorBytes = 64LL << 20;
    // Free space: the station keeps running on the configuration folder's disk meanwhile (tests
    // are journalled and stored there), so this much must stay free.
    qint64 keepFreeBytes = 128LL << 20;
    int maxEntries = 1000;
    // Called after each file is put in place, with its name; false fails the restore there.
    std::function<bool(const QString& name)> afterReplace;
};

// The extraction limits of a restore from an archive of that size onto a disk with that much
// free space, with the reason each refusal gives.
ExtractLimits RestoreLimits(const RestoreOptions& options, qint64 archiveBytes, qint64 freeBytes);

// Restores the archive over the configuration folder. Everything is checked before anything is
// replaced: the archive is extracted into a scratch folder (plain file names and the kinds of
// file a backup holds only, within the size limit) and its database must be sound. Then, with the
// tables closed, the files replace the current ones together; an older schema version (from
// "BDVersao.dat", 0 without it) is upgraded and the tables are opened. Any failure on the way puts
// every previous file back and opens the previous database again: the folder never ends with a
// mixed set.
Outcome RestoreBackup(TfrmDM& dm, const StationPaths& paths, const QString& archivePath,
                      const RestoreOptions& options = {});
