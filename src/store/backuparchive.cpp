#include "store/backuparchive.h"

#include "store/backupfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

constexpr qint64 ChunkBytes = 256 * 1024;
// Larger entries need the ZIP64 extension; smaller ones stay readable by every unzip tool.
constexpr qint64 Zip64From = 0xFFFFFFFFLL - ChunkBytes;

Outcome Refused(const QString& why)
{
    return Outcome::failure(QStringLiteral("Arquivo de backup recusado: ") + why);
}

Outcome CopyInto(const ArchiveEntry& entry, QuaZip& zip)
{
    QFile in(entry.source);
    if (!in.open(QIODevice::ReadOnly))
        return Outcome::failure(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(entry.source), in.errorString()));
    zip.setZip64Enabled(in.size() >= Zip64From);
    QuaZipFile out(&zip);
    const Outcome failed =
        Outcome::failure(QStringLiteral("Erro ao gravar %1 no arquivo de backup").arg(entry.name));
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name, entry.source)))
        return failed;
    QByteArray chunk;
    while (!(chunk = in.read(ChunkBytes)).isEmpty())
        if (out.write(chunk) != chunk.size())
            return failed;
    out.close();
    if (in.error() != QFileDevice::NoError || out.getZipError() != ZIP_OK)
        return failed;
    return Outcome::success();
}

Outcome WriteEntries(const QString& path, const QList<ArchiveEntry>& entries)
{
    QuaZip zip(path);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return Outcome::failure(
            QStringLiteral("Não foi possível criar o arquivo %1").arg(QDir::toNativeSeparators(path)));
    Outcome outcome;
    for (const ArchiveEntry& entry : entries)
        if (!(outcome = CopyInto(entry, zip)))
            break;
    zip.close();
    if (outcome && zip.getZipError() != ZIP_OK)
        outcome = Outcome::failure(
            QStringLiteral("Erro ao fechar o arquivo %1").arg(QDir::toNativeSeparators(path)));
    return outcome;
}

Outcome ExtractEntry(QuaZip& zip, const QString& target, qint64& budget)
{
    QuaZipFile in(&zip);
    const QString name = zip.getCurrentFileName();
    if (!in.open(QIODevice::ReadOnly))
        return Refused(QStringLiteral("entrada %1 ilegível").arg(name));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Outcome::failure(QStringLiteral("Não foi possível gravar %1: %2")
                                    .arg(QDir::toNativeSeparators(target), out.errorString()));
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        // The sizes in the archive are only claims: what is inflated counts.
        const qint64 read = in.read(chunk.data(), std::min<qint64>(chunk.size(), budget + 1));
        if (read < 0)
            return Refused(QStringLiteral("entrada %1 danificada").arg(name));
        if (read == 0)
            break;
        budget -= read;
        if (budget < 0)
            return Refused(QStringLiteral("conteúdo maior que o permitido"));
        if (out.write(chunk.constData(), read) != read)
            return Outcome::failure(QStringLiteral("Não foi possível gravar %1: %2")
                                        .arg(QDir::toNativeSeparators(target), out.errorString()));
    }
    in.close();
    if (in.getZipError() != UNZ_OK)
        return Refused(QStringLiteral("entrada %1 danificada").arg(name));
    if (!out.flush())
        return Outcome::failure(QStringLiteral("Não foi possível gravar %1: %2")
                                    .arg(QDir::toNativeSeparators(target), out.errorString()));
    return Outcome::success();
}

// A folder by its MS-DOS attribute or its Unix mode (a folder's name also ends with '/').
bool IsFolder(const QuaZipFileInfo64& info)
{
    constexpr quint32 DosFolder = 0x10;
    constexpr quint32 UnixTypeMask = 0170000;
    constexpr quint32 UnixFolder = 0040000;
    return (info.externalAttr & DosFolder) != 0 || ((info.externalAttr >> 16) & UnixTypeMask) == UnixFolder;
}

// Which entries are taken, by position; refuses the archive for anything unsafe.
Outcome ChooseEntries(const QList<QuaZipFileInfo64>& infos, const std::function<bool(const QString&)>& wanted,
                      const ExtractLimits& limits, QList<bool>& chosen)
{
    if (infos.size() > limits.maxEntries)
        return Refused(QStringLiteral("entradas demais"));
    QSet<QString> seen;
    quint64 claimed = 0;
    for (const QuaZipFileInfo64& info : infos) {
        if (!IsPlainFileName(info.name))
            return Refused(QStringLiteral("nome %1 com pasta ou caminho").arg(info.name));
        if (IsFolder(info) || info.isSymbolicLink())
            return Refused(QStringLiteral("%1 não é um arquivo").arg(info.name));
        const bool take = wanted(info.name);
        chosen.append(take);
        if (!take)
            continue;
        const QString folded = info.name.toCaseFolded();
        if (seen.contains(folded))
            return Refused(QStringLiteral("%1 aparece mais de uma vez").arg(info.name));
        seen.insert(folded);
        claimed += info.uncompressedSize;
        if (claimed > quint64(limits.maxBytes))
            return Refused(QStringLiteral("conteúdo maior que o permitido"));
    }
    return Outcome::success();
}

} // namespace

Outcome WriteArchive(const QString& path, const QList<ArchiveEntry>& entries)
{
    const QFileInfo target(path);
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral("-XXXXXX"));
    if (!scratch.open())
        return Outcome::failure(
            QStringLiteral("Não foi possível criar um arquivo em %1: %2")
                .arg(QDir::toNativeSeparators(target.absolutePath()), scratch.errorString()));
    scratch.close();
    if (Outcome written = WriteEntries(scratch.fileName(), entries); !written)
        return written;
    if (Outcome moved = MoveReplacing(scratch.fileName(), path); !moved)
        return moved;
    scratch.setAutoRemove(false);
    return Outcome::success();
}

bool IsPlainFileName(const QString& name)
{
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
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return Refused(QStringLiteral("não é um arquivo ZIP"));
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK)
        return Refused(QStringLiteral("índice danificado"));
    QList<bool> chosen;
    if (Outcome checked = ChooseEntries(infos, wanted, limits, chosen); !checked)
        return checked;
    qint64 budget = limits.maxBytes;
    qsizetype index = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile(), ++index) {
        if (index >= chosen.size())
            return Refused(QStringLiteral("índice danificado"));
        if (!chosen[index])
            continue;
        const QString name = zip.getCurrentFileName();
        if (name != infos[index].name)
            return Refused(QStringLiteral("índice danificado"));
        if (Outcome entry = ExtractEntry(zip, QDir(folder).filePath(name), budget); !entry)
            return entry;
        extracted.append(name);
    }
    if (zip.getZipError() != UNZ_OK || index != chosen.size())
        return Refused(QStringLiteral("índice danificado"));
    return Outcome::success();
}
