#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A folder whose disk fills up on demand, for tests of writes that must fail cleanly when there
// is no room. Where this process may mount a file system (root with CAP_SYS_ADMIN), the folder is
// a small tmpfs in a mount namespace of the calling thread's own, so nothing outlives the test, and
// fill() takes its last free block; elsewhere fill() limits the size of every file this process
// writes (RLIMIT_FSIZE, with SIGXFSZ ignored), which fails the same writes with "file too large".
// Files put in the folder before fill() stay readable; release() (or the end of the object) frees
// the room again. A tmpfs keeps whole pages, so `room` is rounded up to 4 KiB there.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    // Whether it is a real full file system (a tmpfs), not a file-size limit.
    bool isFileSystem() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // No file may grow any more, except by `room` bytes in all (a write cut short halfway). False
    // when that could not be done.
    bool fill(qint64 room = 0);
    void release();

    // The files of the folder, hidden scratch files included, with their content (not what fill()
    // put there): what a failed write must leave as it was.
    QMap<QString, QByteArray> contents() const;

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    QString m_filler;
};
