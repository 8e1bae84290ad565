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

// The stage in force after a sample ending at tempoTotal, given the stage before it: one stage on
// when tempoTotal is past the stage's DuracaoFim, never past the protocol's last stage.
int AdvancedStage(const TProtocolo& protocolo, int estagio, int tempoTotal);

// The stage of each stored sample, from the samples' TempoTotal in stored order: the stage starts
// at 1 and AdvancedStage moves it at most one step per sample.
QList<int> RenumberedStages(const TProtocolo& protocolo, const QList<int>& tempoTotal);
