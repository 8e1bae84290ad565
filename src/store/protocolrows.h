#pragma once

#include "core/records.h"
#include "store/outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>

// PROTOCOLOS and PROTOCOLOSESTAGIOS rows to and from the protocol record.

// Fills the record from the protocol numbered protocolo.Protocolo and its stages. False, with the
// record unchanged, when there is no such protocol or it cannot be read.
bool ReadProtocolo(const QSqlDatabase& db, TProtocolo& protocolo);

// Writes the protocol row (appended when isNew, else the row of the same number is rewritten) and
// replaces its stage rows with stages 1 to NumEstagios of the record, values as the record holds
// them (inside the caller's transaction). Changing a protocol that is not stored fails with
// "Erro ao alterar Protocolo.\rProtocolo não encontrado!".
Outcome WriteProtocolo(const QSqlDatabase& db, const TProtocolo& protocolo, bool isNew);

// Removes the stage rows of the protocol (inside the caller's transaction).
Outcome DeleteEstagios(const QSqlDatabase& db, const QVariant& protocolo);

// Sets Estagio of every stored sample of the evaluation from the protocol's stage end times (inside
// the caller's transaction).
Outcome WriteRenumberedStages(const QSqlDatabase& db, const TProtocolo& protocolo, int avaliacao);
