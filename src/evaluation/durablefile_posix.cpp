/*
 * Implements DurableFile and the folder flush with POSIX calls, each returning an errno value and
 * 0 for success. replace writes a scratch file and renames it over the target, so the target holds
 * the old content or the new, never part of each. This object takes the new descriptor only after
 * the rename succeeds. WriteProblem turns the errno values these calls return into the evaluator's
 * wording.
 */
#include "evaluation/durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes all of `bytes`; 0, or the errno of the failure.
int WriteAll(int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        // EINTR retries the same bytes; a write of zero bytes, which would loop forever, is
        // reported as EIO.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        // A partial write continues from where the system stopped.
        bytes = bytes.sliced(written);
    }
    return 0;
}

} // namespace

int DurableFile::replace(const QString& file, const QString& scratch, QByteArrayView content)
{
    const QByteArray scratchName = QFile::encodeName(scratch);
    // O_TRUNC empties a scratch file that an earlier failed attempt may have left.
    const int fd = ::open(scratchName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::rename(scratchName.constData(), QFile::encodeName(file).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        ::unlink(scratchName.constData());
        return error;
    }
    // The old descriptor is closed only once the new file is in place, so on failure this object
    // keeps appending to the old file.
    close();
    m_fd = fd;
    return 0;
}

int DurableFile::append(QByteArrayView bytes)
{
    return WriteAll(m_fd, bytes);
}

int DurableFile::duplicate(DurableFile& copy) const
{
    const int fd = ::dup(m_fd);
    if (fd < 0)
        return errno;
    copy.close();
    copy.m_fd = fd;
    return 0;
}

int DurableFile::flush() const
{
    return ::fsync(m_fd) == 0 ? 0 : errno;
}

void DurableFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int SyncFolderOf(const QString& file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

QString WriteProblem(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho permitido");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("a pasta não permite gravar");
    default:
        return QStringLiteral("erro %1 do sistema ao gravar").arg(error);
    }
}
