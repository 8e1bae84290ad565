/*
 * Resets evaluation and protocol records to their zero state, whole or over an index range.
 */
#include "core/records.h"

#include <algorithm>

void ClearDados(TDados& dados, ClearMode mode, int first, int last)
{
    if (mode & ClearHeader) {
        // Assigning through the base reference replaces only the header fields, leaving Amostras
        // untouched; Data is then set to now.
        static_cast<TDadosHeader&>(dados) = TDadosHeader{};
        dados.Data = QDateTime::currentDateTime();
    }
    if (mode & ClearSamples) {
        for (int k = std::max(first, TAmostras::First); k <= std::min(last, TAmostras::Last); ++k)
            dados.Amostras[k] = TAmostra{};
    }
}

void ClearEstagios(int first, TProtocolo& protocolo)
{
    for (int s = std::max(first, TEstagios::First); s <= TEstagios::Last; ++s)
        protocolo.Estagios[s] = TEstagio{};
}
