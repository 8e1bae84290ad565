#include "store/backupfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

Outcome MoveReplacing(const QString& from, const QString& to)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target atomically (rename(2); MoveFileEx with
    // replacement on Windows), which QFile::rename does not.
    std::filesystem::rename(QFileInfo(from).filesystemAbsoluteFilePath(),
                            QFileInfo(to).filesystemAbsoluteFilePath(), error);
    if (error)
        return Outcome::failure(QStringLiteral("Não foi possível mover %1 para %2: %3")
                                    .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
                                         QString::fromLocal8Bit(error.message())));
    return Outcome::success();
}

Outcome WriteWholeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return Outcome::failure(QStringLiteral("Não foi possível gravar %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    return Outcome::success();
}

ScratchFolder::ScratchFolder(const QString& tempFolder) : m_temp(tempFolder)
{
    if (!QFileInfo::exists(m_temp)) {
        if (!QDir().mkpath(m_temp))
            return;
        m_madeTemp = true;
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir(m_temp).filePath(QStringLiteral("aerion-XXXXXX")));
}

ScratchFolder::~ScratchFolder()
{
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
    m_moves.append({name});
    Move& move = m_moves.last();
    if (!QFileInfo::exists(inFolder(name)))
        return Outcome::success();
    if (Outcome moved = MoveReplacing(inFolder(name), inAside(name)); !moved)
        return moved;
    move.aside = true;
    return Outcome::success();
}

Outcome FileSetReplacement::replace(const QString& name, const QString& from)
{
    if (Outcome aside = moveAside(name); !aside)
        return aside;
    if (Outcome moved = MoveReplacing(from, inFolder(name)); !moved)
        return moved;
    m_moves.last().placed = true;
    return Outcome::success();
}

bool FileSetReplacement::rollBack()
{
    bool all = true;
    while (!m_moves.isEmpty()) {
        const Move move = m_moves.takeLast();
        if (move.placed)
            QFile::remove(inFolder(move.name));
        if (move.aside)
            all = MoveReplacing(inAside(move.name), inFolder(move.name)).ok && all;
    }
    return all;
}
