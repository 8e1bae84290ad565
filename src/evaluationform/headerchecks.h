#pragma once

#include "core/records.h"
#include "evaluationform/evaluationrules.h"

#include <optional>

class FieldExits;
class QLineEdit;
class QSpinBox;
class QWidget;
class TEvaluationChoices;
class TfrmDM;

// The checks both windows that set up an evaluation's header run before they close: the new
// evaluation's "&Iniciar Avaliação" and the evaluation editor's "&Salvar".

// The body fields each window lays out beside the shared choices.
struct HeaderFields
{
    QLineEdit* peso;
    QSpinBox* fcRepouso;
    QLineEdit* gordura;
};

// The mass and fat exits (a refused value stops here), the start checks in their order with the
// first failure's message and focus, then the chosen protocol loaded; nothing when a check or the
// load failed (its message shown).
std::optional<TProtocolo> CheckHeader(TfrmDM& dm, const TEvaluationChoices& choices,
                                      const HeaderFields& fields, FieldExits& exits, QWidget* dialog);
