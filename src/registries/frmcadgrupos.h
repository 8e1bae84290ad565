#pragma once

#include "registries/recordlist.h"

// The group list "Cadastro de Grupos" with its group editor. Group 0, "INDIVIDUAL", stands for no
// group: it is neither changed nor deleted.
class TfrmCadGrupos : public TRecordList
{
    Q_OBJECT
public:
    explicit TfrmCadGrupos(TfrmDM& dm, QWidget* parent = nullptr);

protected:
    bool CanChange(int row) const override;
};
