/*
 * Makes and restores the station's backup archives. MakeBackup writes the version file, closes the
 * data module's tables, and has WriteBackupArchive gather the configuration folder's files, taking
 * the live database as a snapshot in a scratch folder; it then reopens the tables. RestoreBackup
 * sizes its limits with RestoreLimits, extracts into the scratch subfolder "novos" and checks the
 * database there. Then, with the tables closed, ReplaceFiles swaps each file through a
 * FileSetReplacement that keeps the old files in "anteriores". Afterwards it upgrades the schema
 * and reopens the tables, or rolls everything back.
 */
#include "store/backup.h"

#include "core/format.h"
#include "store/backuparchive.h"
#include "store/backupdatabase.h"
#include "store/backupfiles.h"
#include "store/databasefault.h"
#include "store/datamodule.h"
#include "store/schema.h"
#include "store/upgrade.h"
#include "store/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace {

const QString VersionFileName = QStringLiteral("BDVersao.dat");
const QString UserLogoName = QStringLiteral("RelLogotipo.bmp");
// These patterns also drive IsBackupFile: each pattern without its leading '*' is matched as a
// case-insensitive suffix.
const QStringList ArchivedPatterns{QStringLiteral("*.db"), QStringLiteral("*.conf"), QStringLiteral("*.jpg")};
// Files that belong to a database file and must not stay beside another one.
const QStringList DatabaseCompanions{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                     QStringLiteral("-shm")};

bool IsDatabaseName(const QString& name)
{
    return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

Outcome WriteBackupArchive(const StationPaths& paths, const QString& archivePath)
{
    // The scratch folder lives until the function returns, so the snapshot still exists while
    // WriteArchive reads it.
    ScratchFolder scratch(paths.tempFolder);
    if (!scratch.isValid())
        return Outcome::failure(QStringLiteral("Não foi possível criar a pasta %1")
                                    .arg(QDir::toNativeSeparators(paths.tempFolder)));
    const QString database = QFileInfo(paths.databaseFile).fileName();
    const QDir folder(paths.configFolder);
    // The version file is always the first entry. Folder files follow, grouped by pattern and
    // sorted by name within each group.
    QList<ArchiveEntry> entries{{VersionFileName, paths.databaseVersionFile}};
    for (const QString& pattern : ArchivedPatterns) {
        for (const QString& name : folder.entryList({pattern}, QDir::Files, QDir::Name)) {
            if (name != database) {
                entries.append({name, folder.filePath(name)});
                continue;
            }
            // The open database is never copied as a file: a snapshot holds exactly what is committed.
            const QString snapshot = scratch.filePath(name);
            if (Outcome taken = SnapshotDatabase(paths.databaseFile, snapshot); !taken)
                return Outcome::failure(DatabaseFailureCause(taken, paths.databaseFile), taken.sqliteCode);
            entries.append({name, snapshot});
        }
    }
    // The logo is optional. It is added only when the file exists, and always under the fixed
    // archive name, whatever its own file name.
    if (QFileInfo(paths.logoFile).isFile())
        entries.append({UserLogoName, paths.logoFile});
    return WriteArchive(archivePath, entries);
}

// Puts the extracted files in place in archive order; a database's journal files go aside with it.
Outcome ReplaceFiles(FileSetReplacement& files, const QStringList& names, const QString& incoming,
                     const RestoreOptions& options)
{
    for (const QString& name : names) {
        // Before a database file is replaced, its journal, WAL and shared-memory files are moved
        // aside, so they do not stay beside a database they do not belong to.
        if (IsDatabaseName(name))
            for (const QString& companion : DatabaseCompanions)
                if (Outcome aside = files.moveAside(name + companion); !aside)
                    return aside;
        if (Outcome replaced = files.replace(name, QDir(incoming).filePath(name)); !replaced)
            return replaced;
        // A false from the callback stops after this file is already in place; RestoreBackup then
        // rolls back every replaced file.
        if (options.afterReplace && !options.afterReplace(name))
            return Outcome::failure(QStringLiteral("Restauração interrompida após %1").arg(name));
    }
    return Outcome::success();
}

} // namespace

ExtractLimits RestoreLimits(const RestoreOptions& options, qint64 archiveBytes, qint64 freeBytes)
{
    // Rounds up to whole megabytes: 1 byte gives 1, exactly 1 MiB gives 1, and 1 MiB plus 1 byte
    // gives 2.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    ExtractLimits limits{
        options.maxExtractedBytes, options.maxEntries,
        QStringLiteral("o conteúdo descompactado passa de %1 MB").arg(megabytes(options.maxExtractedBytes))};
    // With the defaults, a 10 MB archive gives max(64 MB, 1000 MB) = 1000 MB, which is below 4 GB,
    // so the ratio limit and its message apply. A 100 KB archive gets the 64 MB floor.
    const qint64 byRatio = std::max(options.ratioFloorBytes, archiveBytes * options.maxRatio);
    if (byRatio < limits.maxBytes) {
        limits.maxBytes = byRatio;
        limits.overBytes = QStringLiteral("o conteúdo descompactado passa de %1 vezes o tamanho do arquivo, "
                                          "o que só um arquivo danificado ou malicioso faz")
                               .arg(options.maxRatio);
    }
    // A disk whose free space is not known gets no limit of its own.
    const qint64 byFreeSpace = std::max<qint64>(0, freeBytes - options.keepFreeBytes);
    if (freeBytes >= 0 && byFreeSpace < limits.maxBytes) {
        limits.maxBytes = byFreeSpace;
        limits.overBytes =
            QStringLiteral("o conteúdo descompactado não cabe no espaço livre do disco (%1 MB livres)")
                .arg(megabytes(freeBytes));
    }
    return limits;
}

QString BackupFileName(const QDate& day)
{
    // Only the name is built here; no extension is added.
    return QStringLiteral("Aerion70-") + day.toString(QStringLiteral("ddMMyy"));
}

Outcome CheckBackupTarget(const QString& archivePath)
{
    const QFileInfo target(archivePath);
    if (archivePath.isEmpty() || target.isRelative() || !QFileInfo(target.absolutePath()).isDir())
        return Outcome::failure(BackupPathInvalid);
    // An empty complete base name refuses a bare ".zip". The suffix test is case-sensitive, so
    // ".ZIP" is refused too.
    if (target.completeBaseName().isEmpty() || !target.fileName().endsWith(QLatin1String(".zip")))
        return Outcome::failure(BackupNameInvalid);
    return Outcome::success();
}

bool IsBackupFile(const QString& name)
{
    // The two fixed names must match exactly, case included; the patterns match as suffixes in any
    // case.
    if (name == VersionFileName || name == UserLogoName)
        return true;
    for (const QString& pattern : ArchivedPatterns)
        if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive))
            return true;
    return false;
}

int ReadDatabaseVersion(const QString& versionFile)
{
    QFile file(versionFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Reads at most 64 bytes of the first line. The trailing CR and LF are stripped, so "7\r\n"
    // parses as 7.
    QString line = QString::fromUtf8(file.readLine(64));
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return ParseInteger(line).value_or(0);
}

Outcome MakeBackup(TfrmDM& dm, const StationPaths& paths, const QString& archivePath)
{
    // The version file is written before the tables close, so a failure here returns with the data
    // module untouched.
    if (Outcome version =
            WriteWholeFile(paths.databaseVersionFile, QByteArray::number(SchemaVersion) + "\r\n");
        !version)
        return version;
    // The tables are closed so that no station connection writes while the snapshot and the file
    // copies are taken.
    dm.CloseAllTables();
    const Outcome written = WriteBackupArchive(paths, archivePath);
    // Quietly: what keeps the tables from opening (another program's lock) is the backup's reason
    // already, and the next command that needs them opens them again.
    dm.Reopen();
    return written;
}

Outcome RestoreBackup(TfrmDM& dm, const StationPaths& paths, const QString& archivePath,
                      const RestoreOptions& options)
{
    ScratchFolder scratch(paths.tempFolder);
    // These paths stay empty when the scratch folder is invalid; the test below returns before
    // they are used.
    const QString incoming = scratch.isValid() ? scratch.filePath(QStringLiteral("novos")) : QString();
    const QString aside = scratch.isValid() ? scratch.filePath(QStringLiteral("anteriores")) : QString();
    if (!scratch.isValid() || !QDir().mkdir(incoming) || !QDir().mkdir(aside))
        return Outcome::failure(QStringLiteral("Não foi possível criar a pasta %1")
                                    .arg(QDir::toNativeSeparators(paths.tempFolder)));

    QStringList names;
    // The archive's size on disk feeds the ratio limit, and the configuration folder's disk feeds
    // the free-space limit.
    const ExtractLimits limits = RestoreLimits(options, QFileInfo(archivePath).size(),
                                               QStorageInfo(paths.configFolder).bytesAvailable());
    if (Outcome extracted = ExtractArchive(archivePath, incoming, IsBackupFile, limits, names); !extracted)
        return extracted;
    // The messages name the user's archive: the scratch folder is gone by the time they are read.
    const QString database = QFileInfo(paths.databaseFile).fileName();
    const QString archive = QDir::toNativeSeparators(archivePath);
    // Checked before any file is touched: an archive without the database, or with an unsound one,
    // leaves the folder as it was.
    if (!names.contains(database))
        return Outcome::failure(
            QStringLiteral("O arquivo de backup %1 não contém %2.").arg(archive, database));
    if (!IsSoundDatabase(QDir(incoming).filePath(database)))
        return Outcome::failure(QStringLiteral("O %1 do arquivo de backup %2 não é um banco de dados válido.")
                                    .arg(database, archive));
    // Read from the extracted copy. It is 0 when the archive lacks the file, so the upgrade then
    // starts from version 0.
    const int version = ReadDatabaseVersion(QDir(incoming).filePath(VersionFileName));

    dm.CloseAllTables();
    FileSetReplacement files(paths.configFolder, aside);
    Outcome outcome = ReplaceFiles(files, names, incoming, options);
    // The upgrade runs only after every file is in place, and only for an older version; an equal
    // version is opened as it is.
    if (outcome && version < SchemaVersion && !UpgradeFrom(dm, version))
        outcome = Outcome::failure(QStringLiteral("Erro ao atualizar o banco de dados restaurado"));
    if (outcome && !dm.OpenAllTables())
        outcome = Outcome::failure(QStringLiteral("Erro ao abrir o banco de dados restaurado"));
    if (!outcome) {
        // The tables are closed before rollBack so that no connection holds the restored files
        // while the previous ones are put back and reopened.
        dm.CloseAllTables();
        if (!files.rollBack())
            outcome.error += QStringLiteral("; os arquivos anteriores não puderam ser todos recolocados");
        dm.OpenAllTables();
    }
    return outcome;
}
