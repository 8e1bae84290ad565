/*
 * Loads a protocol record from its database rows and assigns each stored sample its stage by
 * walking the stages' cumulative end times. FillProtocolo copies at most MaxEstagios stages and
 * zeroes the rest. As a result, RenumberedStages sees a DuracaoFim of 0 after the last real stage.
 */
#include "core/stages.h"

#include <algorithm>

namespace {

QChar FirstChar(const QString& text)
{
    return text.isEmpty() ? QChar() : text.front();
}

} // namespace

void FillProtocolo(TProtocolo& protocolo, const ProtocoloRow& row, const QList<TEstagio>& estagios)
{
    const qsizetype available = std::min<qsizetype>(estagios.size(), MaxEstagios);
    // E.g. NumEstagios 8 with 6 rows gives 6; a negative count gives 0.
    const int filled = static_cast<int>(std::clamp<qsizetype>(row.NumEstagios, 0, available));
    protocolo.Protocolo = row.Protocolo;
    protocolo.Nome = row.Nome;
    protocolo.TipoErgometro = FirstChar(row.TipoErgometro);
    protocolo.TipoEstagio = FirstChar(row.TipoEstagio);
    protocolo.NumEstagios = filled;
    protocolo.UnidCarga = row.UnidCarga;
    protocolo.DuracaoTotal = row.DuracaoTotal;
    for (int s = 1; s <= filled; ++s)
        protocolo.Estagios[s] = estagios[s - 1];
    ClearEstagios(filled + 1, protocolo);
}

QList<int> RenumberedStages(const TProtocolo& protocolo, const QList<int>& tempoTotal)
{
    QList<int> stages;
    stages.reserve(tempoTotal.size());
    int estagio = 1;
    for (const int t : tempoTotal) {
        // Past MaxEstagios the end is taken as 0, so the array is never indexed out of range, and
        // any TempoTotal above 0 moves the stage on.
        const int end = estagio <= MaxEstagios ? protocolo.Estagios[estagio].DuracaoFim : 0;
        if (t > end)
            ++estagio;
        stages.append(estagio);
    }
    return stages;
}
