#pragma once

#include "store/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The ZIP side of backups: writing an archive of plain file names, and reading one back without
// trusting it.

// One file of an archive: its name there and where its content comes from.
struct ArchiveEntry
{
    QString name;
    QString source;
};

// Writes a standard ZIP archive (deflated, UTF-8 names, no folders) with the entries in order.
// The archive is built in a scratch file beside the target, which replaces the target only when
// complete: a failure leaves whatever was at the path as it was.
Outcome WriteArchive(const QString& path, const QList<ArchiveEntry>& entries);

// A name that is only a file name: not empty, no folder of any system ('/', '\\'), no drive (':'),
// not "." or "..", no control characters.
bool IsPlainFileName(const QString& name);

struct ExtractLimits
{
    qint64 maxBytes = 0; // all extracted files together
    int maxEntries = 0;  // entries of the archive, whatever their kind
    QString overBytes;   // why more than maxBytes is refused
};

// Extracts the wanted entries of the archive into the folder, under their names, and lists them
// in archive order. The archive is refused whole, before anything is written, when it is not a
// ZIP file, holds more entries than the limit, an entry whose name is not a plain file name
// (folders, "..", absolute paths, drives), a folder or link entry, two wanted entries whose names
// differ at most in case, or wanted entries that claim more bytes than the limit. While
// extracting, the bytes actually inflated count against the limit, and a damaged entry (bad CRC,
// encrypted, truncated) fails. Entries that are not wanted are skipped. On failure the folder may
// hold part of the files: it is a scratch folder.
Outcome ExtractArchive(const QString& archive, const QString& folder,
                       const std::function<bool(const QString&)>& wanted, const ExtractLimits& limits,
                       QStringList& extracted);
