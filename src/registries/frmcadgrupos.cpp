/*
 * Builds the group list on the Grupos table with a new group editor, and leaves to
 * NumberedAboveZero which rows may be changed.
 */
#include "registries/frmcadgrupos.h"

#include "registries/frmnovogrupo.h"
#include "registries/registryrules.h"
#include "store/datamodule.h"

TfrmCadGrupos::TfrmCadGrupos(TfrmDM& dm, QWidget* parent)
    : TRecordList(dm, Table::Grupos, dm.qGrupos(), QStringLiteral("Cadastro de Grupos"), "dbGrupos",
                  new TfrmNovoGrupo, parent)
{
    setObjectName(QStringLiteral("frmCadGrupos"));
}

bool TfrmCadGrupos::CanChange(int row) const
{
    return NumberedAboveZero(model(), row);
}
