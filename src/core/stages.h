#pragma once

#include "core/records.h"

#include <QList>

// One PROTOCOLOS row as the database holds it.
struct ProtocoloRow
{
    qint32 Protocolo = 0;
    QString Nome;
    QString TipoErgometro; // "ESTEIRA" or "CICLO"; the record keeps its first character
    QString TipoEstagio;
    qint32 NumEstagios = 0;
    QString UnidCarga;
    qint32 DuracaoTotal = 0;
};

// Fills the protocol from its PROTOCOLOS row and its PROTOCOLOSESTAGIOS rows in Estagio order:
// the first NumEstagios rows become stages 1 onwards, and the stages after them are cleared.
// NumEstagios of the record is the number of stages actually filled, so it never exceeds
// MaxEstagios nor the rows given, and stages 1 to NumEstagios are always real ones.
void FillProtocolo(TProtocolo& protocolo, const ProtocoloRow& row, const QList<TEstagio>& estagios);

// The stage of each stored sample, from the samples' TempoTotal in stored order: the stage starts
// at 1 and moves one step (never more) for each sample whose TempoTotal is past the stage's
// DuracaoFim. Stages after the protocol's last one end at 0, so samples recorded after the test
// proper count on as N + 1, N + 2, ... (N stages); stored evaluations carry these numbers, and
// past the 240 stages of the record the count simply goes on the same way.
QList<int> RenumberedStages(const TProtocolo& protocolo, const QList<int>& tempoTotal);
