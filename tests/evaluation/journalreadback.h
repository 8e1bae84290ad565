#pragma once

#include "evaluation/acquisitionjournal.h"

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
