/*
 * Turns a failed file write into a reason and a message in Portuguese. Conditions are tested in
 * order: the folder, a folder in the file's place, a full disk (a resource error or under 64 KiB
 * free), a read-only volume, a protected existing file, folder permission and a failed rename. The
 * first that holds gives the reason, and a general disk error is the fallback.
 */
#include "output/writefailure.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Below this much free space a failed write is taken for a full disk.
constexpr qint64 NearlyFullBytes = 64 * 1024;

} // namespace

QString WriteFailureReason(const QFileDevice& file)
{
    const QFileInfo target(file.fileName());
    const QFileInfo folder(target.absolutePath());
    // A missing folder is reported before any disk test, since the storage of a missing path
    // cannot be asked.
    if (!folder.exists() || !folder.isDir())
        return QStringLiteral("a pasta não existe");
    if (target.isDir())
        return QStringLiteral("já existe uma pasta com esse nome");
    const QStorageInfo storage(folder.absoluteFilePath());
    // Low free space counts as a full disk even when the file's error is of another kind.
    if (file.error() == QFileDevice::ResourceError ||
        (storage.isValid() && storage.bytesAvailable() < NearlyFullBytes))
        return QStringLiteral("o disco está cheio");
    if (storage.isValid() && storage.isReadOnly())
        return QStringLiteral("o disco não aceita gravação");
    if (target.exists() && !target.isWritable())
        return QStringLiteral("o arquivo existente está protegido contra gravação");
    if (!folder.isWritable())
        return QStringLiteral("não há permissão para gravar nesta pasta");
    if (file.error() == QFileDevice::RenameError)
        return QStringLiteral("o arquivo existente não pôde ser substituído (ele pode estar aberto em outro "
                              "programa)");
    return QStringLiteral("erro de gravação no disco");
}

QString WriteFailureMessage(const QString& what, const QFileDevice& file)
{
    // The file name is shown with the platform's separators, so on Windows with backslashes.
    return QStringLiteral("Não foi possível gravar %1 %2: %3.")
        .arg(what, QDir::toNativeSeparators(file.fileName()), WriteFailureReason(file));
}
