/*
 * Moves files by renaming them over any file at the target, and keeps a record of a set of such
 * moves so they can be undone. MoveReplacing is the one step everything else uses.
 * FileSetReplacement::replace first calls moveAside to park an existing file of that name in the
 * aside folder, then renames the new file in, and records both steps in m_moves. rollBack walks
 * that record from newest to oldest. ScratchFolder owns a QTemporaryDir inside the temp folder,
 * and removes the temp folder afterwards only when it made that folder itself.
 */
#include "store/backupfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

// Why a rename failed, in the user's words.
QString MoveFailureReason(const std::error_code& error)
{
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return QStringLiteral("sem permissão de gravação");
    if (error == std::errc::no_space_on_device)
        return QStringLiteral("o disco está cheio");
    if (error == std::errc::read_only_file_system)
        return QStringLiteral("o disco não aceita gravação");
    if (error == std::errc::no_such_file_or_directory)
        return QStringLiteral("o arquivo ou a pasta não existe");
    if (error == std::errc::device_or_resource_busy || error == std::errc::text_file_busy)
        return QStringLiteral("o arquivo está em uso");
    // Any code not matched above is shown by its number, so the reason is never empty.
    return QStringLiteral("erro do sistema %1").arg(error.value());
}

} // namespace

Outcome MoveReplacing(const QString& from, const QString& to)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target atomically (rename(2); MoveFileEx with
    // replacement on Windows), which QFile::rename does not.
    std::filesystem::rename(QFileInfo(from).filesystemAbsoluteFilePath(),
                            QFileInfo(to).filesystemAbsoluteFilePath(), error);
    if (error)
        return Outcome::failure(MoveFailureReason(error));
    return Outcome::success();
}

ScratchFolder::ScratchFolder(const QString& tempFolder) : m_temp(tempFolder)
{
    if (!QFileInfo::exists(m_temp)) {
        if (!QDir().mkpath(m_temp))
            return;
        // The flag is set only after mkpath succeeds, so the destructor removes only a folder this
        // object made; when mkpath fails, m_dir stays null and isValid() is false.
        m_madeTemp = true;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir(m_temp).filePath(QStringLiteral("aerion-XXXXXX")));
}

ScratchFolder::~ScratchFolder()
{
    // The temporary folder is deleted first because rmdir removes only an empty folder; a temp
    // folder that still holds other files is left in place.
    m_dir.reset();
    if (m_madeTemp)
        QDir().rmdir(m_temp);
}

FileSetReplacement::FileSetReplacement(QString folder, QString aside)
    : m_folder(std::move(folder)), m_aside(std::move(aside))
{}

QString FileSetReplacement::inFolder(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

QString FileSetReplacement::inAside(const QString& name) const
{
    return QDir(m_aside).filePath(name);
}

Outcome FileSetReplacement::moveAside(const QString& name)
{
    // The move is recorded before anything else, even when no file is there, so each call adds one
    // entry; the reference is used only before any further append.
    m_moves.append({name});
    Move& move = m_moves.last();
    if (!QFileInfo::exists(inFolder(name)))
        return Outcome::success();
    if (Outcome moved = MoveReplacing(inFolder(name), inAside(name)); !moved)
        return Outcome::failure(QStringLiteral("Não foi possível substituir %1 na pasta %2: %3.")
                                    .arg(name, QDir::toNativeSeparators(m_folder), moved.error));
    move.aside = true;
    return Outcome::success();
}

Outcome FileSetReplacement::replace(const QString& name, const QString& from)
{
    if (Outcome aside = moveAside(name); !aside)
        return aside;
    if (Outcome moved = MoveReplacing(from, inFolder(name)); !moved)
        return Outcome::failure(QStringLiteral("Não foi possível colocar %1 na pasta %2: %3.")
                                    .arg(name, QDir::toNativeSeparators(m_folder), moved.error));
    // This is the entry that moveAside has just appended for the same name, so its aside and
    // placed flags describe one file.
    m_moves.last().placed = true;
    return Outcome::success();
}

bool FileSetReplacement::rollBack()
{
    bool all = true;
    while (!m_moves.isEmpty()) {
        const Move move = m_moves.takeLast();
        // The new file is deleted before the previous one is renamed back to the same name.
        if (move.placed)
            QFile::remove(inFolder(move.name));
        if (move.aside)
            all = MoveReplacing(inAside(move.name), inFolder(move.name)).ok && all;
    }
    return all;
}
