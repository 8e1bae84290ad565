#pragma once

#include "registries/recordlist.h"

// The person list "Cadastro de Avaliados" with its person editor.
class TfrmCadAvaliados : public TRecordList
{
    Q_OBJECT
public:
    explicit TfrmCadAvaliados(TfrmDM& dm, QWidget* parent = nullptr);
};
