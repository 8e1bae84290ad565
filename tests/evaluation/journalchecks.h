#pragma once

#include "evaluation/acquisitionjournal.h"
#include "support/fulldisk.h"

#include <memory>

// A journal file read back as the next start would read it.
struct JournalReadBack
{
    explicit JournalReadBack(const QString& file) : state(ReadJournal(file, *dados, protocolo, extras)) {}

    std::unique_ptr<TDados> dados = std::make_unique<TDados>();
    TProtocolo protocolo;
    JournalExtras extras;
    JournalState state;
};

// Why the journal says it cannot write on a filled FullDisk: a full file system, or the file-size
// limit that stands in for one where no file system can be mounted.
inline QString FullDiskProblem(const FullDisk& disk)
{
    return disk.isFileSystem() ? QStringLiteral("o disco está cheio")
                               : QStringLiteral("o arquivo passou do tamanho permitido");
}
