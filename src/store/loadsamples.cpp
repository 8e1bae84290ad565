#include "store/loadsamples.h"

#include "store/datamodule.h"
#include "store/evaluationrows.h"

Outcome CarregarAmostras(TfrmDM& dm, TDados& dados)
{
    // The grid's rows are read already: reading the database again would double the wait for a
    // long evaluation.
    const TableModel& samples = *dm.qAvaliacoesDados();
    return SamplesFromRows(samples.fields(), samples.rows(), dados);
}
