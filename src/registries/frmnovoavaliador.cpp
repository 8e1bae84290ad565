#include "registries/frmnovoavaliador.h"

TfrmNovoAvaliador::TfrmNovoAvaliador(QWidget* parent)
    // A change reads "Alterar Avaliado", as the station has always shown it.
    : TRecordEditor("frmNovoAvaliador",
                    {QStringLiteral("Novo Avaliador"), QStringLiteral("Alterar Avaliado")},
                    QStringLiteral("Avaliador"), QStringLiteral("imNovoAvaliador"),
                    QStringLiteral("Avaliador"), "cpAvaliador", parent)
{
    addTextField("cpNome", QStringLiteral("Nome"), QStringLiteral("Nome"));
    addTextField("cpObservacao", QStringLiteral("Observação"), QStringLiteral("Observacao"));
    finish();
}
