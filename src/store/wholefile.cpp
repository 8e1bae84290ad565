#include "store/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

// Below this the disk counts as full: a write that failed there failed for want of room.
constexpr qint64 NearlyFullBytes = 64 * 1024;

} // namespace

QString WriteFailureReason(const QFileDevice& file, const QString& path)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("a pasta não existe");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (file.error() == QFileDevice::ResourceError ||
        (disk.isValid() && disk.bytesAvailable() < NearlyFullBytes))
        return QStringLiteral("o disco está cheio");
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("sem permissão de gravação");
    if (file.error() == QFileDevice::OpenError)
        return QStringLiteral("o arquivo não pôde ser criado");
    if (file.error() == QFileDevice::RenameError)
        return QStringLiteral("o arquivo não pôde ser substituído");
    return QStringLiteral("erro de gravação no disco");
}

WholeFile::WholeFile(QString path) : m_path(std::move(path)), m_file(std::make_unique<QSaveFile>(m_path)) {}

WholeFile::~WholeFile() = default;

Outcome WholeFile::open(QIODevice::OpenMode mode)
{
    if (!m_file->open(mode))
        return failed();
    return Outcome::success();
}

QIODevice& WholeFile::device()
{
    return *m_file;
}

Outcome WholeFile::commit()
{
    // flush() reports the buffered bytes that could not be written; commit() would not.
    if (!m_file->isOpen() || !m_file->flush() || m_file->error() != QFileDevice::NoError) {
        const Outcome failure = failed();
        m_file->cancelWriting();
        m_file->commit(); // drops the scratch file
        return failure;
    }
    if (!m_file->commit())
        return failed();
    return Outcome::success();
}

Outcome WholeFile::failed() const
{
    return Outcome::failure(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                                .arg(QDir::toNativeSeparators(m_path), WriteFailureReason(*m_file, m_path)));
}

Outcome WriteWholeFile(const QString& path, const QByteArray& content, QIODevice::OpenMode mode)
{
    WholeFile file(path);
    if (Outcome opened = file.open(mode); !opened)
        return opened;
    // A write that falls short leaves its error on the file, which commit() reports.
    file.device().write(content);
    return file.commit();
}
