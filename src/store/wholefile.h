#pragma once

#include "store/outcome.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

class QFileDevice;
class QSaveFile;

// A file written whole (settings, logs, exports, version file): its bytes go to a scratch file
// beside the target, which replaces the target only once every byte is written. Any failure
// leaves the target as it was and comes back as a Portuguese reason that names the file.
//
// QSaveFile alone does not do that: Qt 6.4's commit() renames the scratch file over the target
// even when its last buffered bytes could not be written (a full disk), leaving an empty or cut
// file behind a success. Here the buffer is flushed and checked first.
class WholeFile
{
public:
    explicit WholeFile(QString path);
    // A file not committed is dropped; the target stays as it was.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const QString& path() const { return m_path; }

    // mode: WriteOnly, with Text where lines end as the system's do.
    Outcome open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    // Where the content goes, once open.
    QIODevice& device();
    // Every byte written, flushed and accepted by the disk: the target is replaced. Otherwise
    // the scratch file is dropped and the reason returned.
    Outcome commit();
    // The failure of this file, for a writer that streams into device() and finds it refusing
    // bytes: the reason comes from the file's state and its disk (a device's error is cleared by
    // the next write, so it cannot be asked later).
    Outcome failed() const;

private:
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
};

// Writes the content as the whole file at the path (see WholeFile).
Outcome WriteWholeFile(const QString& path, const QByteArray& content,
                       QIODevice::OpenMode mode = QIODevice::WriteOnly);

// Why writing the file at the path failed, in the user's words ("o disco está cheio"), from the
// error the file reported and the state of its folder and disk.
QString WriteFailureReason(const QFileDevice& file, const QString& path);
