/*
 * Builds the person list on the Avaliados table and its query, handing the shared list base a new
 * person editor.
 */
#include "registries/frmcadavaliados.h"

#include "registries/frmnovoavaliado.h"
#include "store/datamodule.h"

TfrmCadAvaliados::TfrmCadAvaliados(TfrmDM& dm, QWidget* parent)
    : TRecordList(dm, Table::Avaliados, dm.qAvaliados(), QStringLiteral("Cadastro de Avaliados"),
                  "dbAvaliados", new TfrmNovoAvaliado, parent)
{
    setObjectName(QStringLiteral("frmCadAvaliados"));
}
