#include "store/loadsamples.h"

#include "store/datamodule.h"

Outcome CarregarAmostras(TfrmDM& dm, TDados& dados)
{
    TableModel* samples = dm.qAvaliacoesDados();
    if (samples->rowCount() == 0) {
        ClearDados(dados, ClearSamples, -1, MaxAmostras);
        dados.NumAmostras = 0;
        return Outcome::success();
    }
    return dm.LoadSamples(samples->value(0, QStringLiteral("Avaliacao")).toInt(), dados);
}
