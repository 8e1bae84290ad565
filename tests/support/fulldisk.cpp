#include "fulldisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <csignal>
#include <limits>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

// Room enough for the few small files a test puts in before filling it.
constexpr const char* TmpfsOptions = "size=512k";
// What fill() puts in the folder.
const QString FillerName = QStringLiteral(".enchimento");
const QString ReserveName = QStringLiteral(".reserva");

// A new mount namespace for this thread, where mounts made by the test stay private to it.
bool PrivateMounts()
{
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

rlimit savedLimit{};

// Writes up to `bytes` bytes (as many as fit); false when not all of them went.
bool WriteBytes(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    qint64 written = 0;
    while (written + block.size() <= bytes && file.write(block) == block.size())
        written += block.size();
    // Single bytes take what is left of the last page.
    while (written < bytes && file.write("x", 1) == 1)
        ++written;
    return written == bytes;
}

} // namespace

FullDisk::FullDisk()
{
    if (!m_folder.isValid())
        return;
    const QByteArray folder = QFile::encodeName(m_folder.path());
    m_mounted = PrivateMounts() && mount("tmpfs", folder.constData(), "tmpfs", 0, TmpfsOptions) == 0;
}

FullDisk::~FullDisk()
{
    release();
    if (m_mounted)
        umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 room)
{
    if (m_mounted) {
        // The room is held by a file of its own while the rest fills up, then given back.
        const QString reserve = m_folder.filePath(ReserveName);
        if (room > 0 && !WriteBytes(reserve, room))
            return false;
        m_filler = m_folder.filePath(FillerName);
        WriteBytes(m_filler, std::numeric_limits<qint64>::max());
        QFile::remove(reserve);
        return true;
    }
    signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &savedLimit) != 0)
        return false;
    rlimit limit = savedLimit;
    limit.rlim_cur = static_cast<rlim_t>(room);
    m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    return m_limited;
}

void FullDisk::release()
{
    if (!m_filler.isEmpty())
        QFile::remove(m_filler);
    m_filler.clear();
    if (m_limited)
        setrlimit(RLIMIT_FSIZE, &savedLimit);
    m_limited = false;
}

QMap<QString, QByteArray> FullDisk::contents() const
{
    QMap<QString, QByteArray> contents;
    const QDir folder(m_folder.path());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name != FillerName && name != ReserveName) {
            QFile file(folder.filePath(name));
            contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    return contents;
}
