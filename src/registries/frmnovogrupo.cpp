/*
 * Sets up the generic record editor for groups, with its titles, picture and key field, adds the
 * name, season and observation fields bound to their columns, and finishes the editor.
 */
#include "registries/frmnovogrupo.h"

TfrmNovoGrupo::TfrmNovoGrupo(QWidget* parent)
    : TRecordEditor("frmNovoGrupo", {QStringLiteral("Novo Grupo"), QStringLiteral("Alterar Grupo")},
                    QStringLiteral("Grupo"), QStringLiteral("imNovoGrupo"), QStringLiteral("Grupo"),
                    "cpGrupo", parent)
{
    addTextField("cpNome", QStringLiteral("Nome"), QStringLiteral("Nome"));
    addTextField("cpTemporada", QStringLiteral("Temporada"), QStringLiteral("Temporada"));
    addTextField("cpObservacao", QStringLiteral("Observação"), QStringLiteral("Observacao"));
    finish();
}
