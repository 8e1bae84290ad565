// The check of a backup archive before a restore, against any file given as the archive: it is
// extracted into a scratch folder exactly as a restore does, with small limits.

#include "fuzzing.h"
#include "store/backup.h"
#include "store/backuparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr qint64 MaxBytes = 1 << 20;
constexpr int MaxEntries = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("Aerion70.zip"));
    WriteInputFile(archive, data, size);
    QTemporaryDir scratch(work.filePath(QStringLiteral("novos-XXXXXX")));
    FUZZ_CHECK(scratch.isValid());

    QStringList names;
    const ExtractLimits limits{MaxBytes, MaxEntries, QStringLiteral("grande demais")};
    const Outcome extracted = ExtractArchive(archive, scratch.path(), IsBackupFile, limits, names);

    // Nothing lands outside the scratch folder, nor in a folder inside it.
    FUZZ_CHECK(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() ==
               2);
    const QStringList present =
        QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    qint64 bytes = 0;
    for (const QString& name : present) {
        const QFileInfo file(scratch.filePath(name));
        FUZZ_CHECK(file.isFile() && !file.isSymLink());
        bytes += file.size();
    }
    FUZZ_CHECK(bytes <= MaxBytes);

    if (extracted) {
        // What is listed is what is there: plain names of the kinds a backup holds, none twice.
        FUZZ_CHECK(names.size() == present.size());
        QSet<QString> folded;
        for (const QString& name : names) {
            FUZZ_CHECK(IsPlainFileName(name) && IsBackupFile(name));
            FUZZ_CHECK(present.contains(name));
            folded.insert(name.toCaseFolded());
        }
        FUZZ_CHECK(folded.size() == names.size());
    } else {
        // A refusal names the user's archive, never the scratch folder.
        FUZZ_CHECK(extracted.error.contains(QDir::toNativeSeparators(archive)));
        FUZZ_CHECK(!extracted.error.contains(scratch.path()));
    }
    return 0;
}
