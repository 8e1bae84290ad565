#pragma once

#include "registries/recordeditor.h"

// The evaluator editor: name and observation.
class TfrmNovoAvaliador : public TRecordEditor
{
    Q_OBJECT
public:
    explicit TfrmNovoAvaliador(QWidget* parent = nullptr);
};
