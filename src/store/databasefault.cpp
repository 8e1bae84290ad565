/*
 * Turns a failed database write into one Portuguese sentence that names the file. It works from
 * SQLite's primary result code and, for every code other than busy or locked, also from the free
 * space in the database's folder. The checks run in a fixed order: locked, full disk, permission,
 * damage, I/O error, any other code, and finally no code at all.
 */
#include "store/databasefault.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// SQLite's primary result codes (sqlite3.h).
constexpr int SqlitePerm = 3;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoErr = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteAuth = 23;
constexpr int SqliteNotADb = 26;

// Below this the disk counts as full: a database write needs room for its journal as well.
constexpr qint64 NearlyFullBytes = 1 << 20;

bool DiskNearlyFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    // An invalid volume, or a free size that cannot be determined (negative), never counts as
    // full.
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < NearlyFullBytes;
}

} // namespace

QString DatabaseFailureCause(const Outcome& failure, const QString& databaseFile)
{
    const QString file = QDir::toNativeSeparators(databaseFile);
    // Masking keeps the low byte, so an extended code such as 1290 gives 10.
    const int code = failure.sqliteCode & 0xFF; // an extended code carries the primary one
    if (code == SqliteBusy || code == SqliteLocked)
        return QStringLiteral("O banco de dados %1 está bloqueado por outro programa.").arg(file);
    // This runs for every code past busy and locked, 0 included, so a permission failure on a disk
    // with less than 1 MiB free is reported as a full disk.
    if (code == SqliteFull || DiskNearlyFull(QFileInfo(databaseFile).absolutePath()))
        return QStringLiteral("O disco do banco de dados %1 está cheio.").arg(file);
    if (code == SqlitePerm || code == SqliteReadOnly || code == SqliteCantOpen || code == SqliteAuth)
        return QStringLiteral("Não há permissão para gravar o banco de dados %1 ou a sua pasta.").arg(file);
    if (code == SqliteCorrupt || code == SqliteNotADb)
        return QStringLiteral("O banco de dados %1 está danificado.").arg(file);
    if (code == SqliteIoErr)
        return QStringLiteral("Erro de leitura ou gravação no disco do banco de dados %1.").arg(file);
    // A code of 0 means the failure carried no SQLite code; any other unmatched code is shown by
    // its number.
    if (code != 0)
        return QStringLiteral("O banco de dados %1 recusou a gravação (erro %2 do SQLite).")
            .arg(file)
            .arg(code);
    return QStringLiteral("O banco de dados %1 não pôde ser gravado.").arg(file);
}
