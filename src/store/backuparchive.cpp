/*
 * Writes and reads the backup ZIP archives through QuaZip. WriteArchive opens a WholeFile, and
 * WriteEntries streams each entry's source into it in chunks through CopyInto; the WholeFile is
 * committed only after every entry and the central directory are written. ExtractArchive first
 * reads the whole index and lets ChooseEntries vet every entry and the total size claimed. Only
 * then does it walk the entries again, matching each position against the index, while
 * ExtractEntry inflates the chosen ones against one shared Extraction budget of bytes actually
 * produced.
 */
#include "store/backuparchive.h"

#include "store/wholefile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

constexpr qint64 ChunkBytes = 256 * 1024;
// Larger entries need the ZIP64 extension; smaller ones stay readable by every unzip tool.
constexpr qint64 Zip64From = 0xFFFFFFFFLL - ChunkBytes;

// A failure of the archive's own file (a full disk) is told by `archive`, in its words.
Outcome CopyInto(const ArchiveEntry& entry, QuaZip& zip, const WholeFile& archive)
{
    const Outcome unreadable = Outcome::failure(
        QStringLiteral("Não foi possível ler o arquivo %1.").arg(QDir::toNativeSeparators(entry.source)));
    QFile in(entry.source);
    if (!in.open(QIODevice::ReadOnly))
        return unreadable;
    // Set before the entry is opened, because it decides how that entry's header is written.
    zip.setZip64Enabled(in.size() >= Zip64From);
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name, entry.source)))
        return archive.failed();
    QByteArray chunk;
    // A short write to the archive stops at once. An empty read ends the loop both at end of file
    // and on a read error; the check after close tells the two apart.
    while (!(chunk = in.read(ChunkBytes)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return archive.failed();
    out.close();
    if (in.error() != QFileDevice::NoError)
        return unreadable;
    if (out.getZipError() != ZIP_OK)
        return archive.failed();
    return Outcome::success();
}

// Writes the entries into the archive being made.
Outcome WriteEntries(WholeFile& archive, const QList<ArchiveEntry>& entries)
{
    QuaZip zip(&archive.device());
    // Auto-close is off, so the WholeFile's device stays open after zip.close() and commit can
    // still finish it.
    zip.setAutoClose(false);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return archive.failed();
    Outcome outcome;
    for (const ArchiveEntry& entry : entries)
        if (!(outcome = CopyInto(entry, zip, archive)))
            break;
    zip.close();
    // Closing writes the central directory. Its error is checked only when every entry succeeded,
    // so an entry's own message is kept.
    if (outcome && zip.getZipError() != ZIP_OK)
        outcome = archive.failed();
    return outcome;
}

// One restore's reading of its archive.
struct Extraction
{
    QString archive; // the user's file
    ExtractLimits limits;
    // Starts at limits.maxBytes and is shared by every entry of one extraction.
    qint64 budget = 0; // bytes that may still be inflated

    // Every message names the user's archive, never the scratch folder it is read into.
    Outcome refused(const QString& why) const
    {
        return Outcome::failure(QStringLiteral("O arquivo de backup %1 foi recusado: %2.")
                                    .arg(QDir::toNativeSeparators(archive), why));
    }
    Outcome notWritten(const QString& name, const QFile& out) const
    {
        return Outcome::failure(
            QStringLiteral("Não foi possível extrair %1 de %2: %3.")
                .arg(name, QDir::toNativeSeparators(archive), WriteFailureReason(out, out.fileName())));
    }
};

Outcome ExtractEntry(QuaZip& zip, const QString& target, Extraction& extraction)
{
    QuaZipFile in(&zip);
    const QString name = zip.getCurrentFileName();
    if (!in.open(QIODevice::ReadOnly))
        return extraction.refused(QStringLiteral("a entrada %1 não pode ser lida").arg(name));
    QFile out(target);
    // NewOnly refuses a target that already exists, so an extracted file is never overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return extraction.notWritten(name, out);
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        // The sizes in the archive are only claims: what is inflated counts, up to the first
        // byte past the limit.
        const qint64 read = in.read(chunk.data(), std::min<qint64>(chunk.size(), extraction.budget + 1));
        if (read < 0)
            return extraction.refused(QStringLiteral("a entrada %1 está danificada").arg(name));
        if (read == 0)
            break;
        extraction.budget -= read;
        if (extraction.budget < 0)
            return extraction.refused(extraction.limits.overBytes);
        if (out.write(chunk.constData(), read) != read)
            return extraction.notWritten(name, out);
    }
    in.close();
    // Closing checks the entry as a whole, so a bad CRC is caught here even when every read
    // succeeded.
    if (in.getZipError() != UNZ_OK)
        return extraction.refused(QStringLiteral("a entrada %1 está danificada").arg(name));
    if (!out.flush())
        return extraction.notWritten(name, out);
    return Outcome::success();
}

// A folder by its MS-DOS attribute or its Unix mode (a folder's name also ends with '/').
bool IsFolder(const QuaZipFileInfo64& info)
{
    constexpr quint32 DosFolder = 0x10;
    constexpr quint32 UnixTypeMask = 0170000;
    constexpr quint32 UnixFolder = 0040000;
    // The low byte carries MS-DOS attributes and the upper 16 bits a Unix mode; a folder mark in
    // either counts.
    return (info.externalAttr & DosFolder) != 0 || ((info.externalAttr >> 16) & UnixTypeMask) == UnixFolder;
}

// Which entries are taken, by position; refuses the archive for anything unsafe.
Outcome ChooseEntries(const QList<QuaZipFileInfo64>& infos, const std::function<bool(const QString&)>& wanted,
                      const Extraction& extraction, QList<bool>& chosen)
{
    // Counts every entry, wanted or not.
    if (infos.size() > extraction.limits.maxEntries)
        return extraction.refused(QStringLiteral("tem entradas demais"));
    QSet<QString> seen;
    quint64 claimed = 0;
    for (const QuaZipFileInfo64& info : infos) {
        // Name and kind checks apply to every entry, not only the wanted ones, so a single unsafe
        // entry refuses the whole archive.
        if (!IsPlainFileName(info.name))
            return extraction.refused(QStringLiteral("o nome %1 tem pasta ou caminho").arg(info.name));
        if (IsFolder(info) || info.isSymbolicLink())
            return extraction.refused(QStringLiteral("%1 não é um arquivo").arg(info.name));
        const bool take = wanted(info.name);
        chosen.append(take);
        if (!take)
            continue;
        // Case-folded so that "A.db" and "a.db" count as one name, since on a case-insensitive
        // disk they would land on the same file.
        const QString folded = info.name.toCaseFolded();
        if (seen.contains(folded))
            return extraction.refused(QStringLiteral("%1 aparece mais de uma vez").arg(info.name));
        seen.insert(folded);
        // Sums the sizes the entries claim: with a 100 MB limit, two wanted entries claiming 60 MB
        // each are refused at the second, before anything is written.
        claimed += info.uncompressedSize;
        if (claimed > quint64(extraction.limits.maxBytes))
            return extraction.refused(extraction.limits.overBytes);
    }
    return Outcome::success();
}

} // namespace

Outcome WriteArchive(const QString& path, const QList<ArchiveEntry>& entries)
{
    WholeFile archive(path);
    if (Outcome opened = archive.open(); !opened)
        return opened;
    if (Outcome written = WriteEntries(archive, entries); !written)
        return written;
    return archive.commit();
}

bool IsPlainFileName(const QString& name)
{
    // Besides '/' and '\\', ':' rules out drives, and characters below 0x20 or equal to 0x7F are
    // control characters.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

Outcome ExtractArchive(const QString& archive, const QString& folder,
                       const std::function<bool(const QString&)>& wanted, const ExtractLimits& limits,
                       QStringList& extracted)
{
    Extraction extraction{archive, limits, limits.maxBytes};
    const Outcome damagedIndex = extraction.refused(QStringLiteral("o índice do arquivo está danificado"));
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return extraction.refused(QStringLiteral("não é um arquivo ZIP"));
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        return damagedIndex;
    QList<bool> chosen;
    if (Outcome checked = ChooseEntries(infos, wanted, extraction, chosen); !checked)
        return checked;
    qsizetype index = 0;
    // The second pass walks the same entries in order, and index pairs each one with its decision
    // from ChooseEntries.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        // More entries than the index listed, a different name at the same position, or fewer
        // entries at the end all count as a damaged index.
        if (index >= chosen.size())
            return damagedIndex;
        if (!chosen[index])
            continue;
        const QString name = zip.getCurrentFileName();
        if (name != infos[index].name)
            return damagedIndex;
        if (Outcome entry = ExtractEntry(zip, QDir(folder).filePath(name), extraction); !entry)
            return entry;
        extracted.append(name);
    }
    if (zip.getZipError() != UNZ_OK || index != chosen.size())
        return damagedIndex;
    return Outcome::success();
}
