#pragma once

#include "registries/recordeditor.h"

// The group editor: name, season and observation.
class TfrmNovoGrupo : public TRecordEditor
{
    Q_OBJECT
public:
    explicit TfrmNovoGrupo(QWidget* parent = nullptr);
};
