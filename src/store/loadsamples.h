#pragma once

#include "core/records.h"
#include "store/outcome.h"

class TfrmDM;

// CarregarAmostras: the stored samples of the evaluation the data module's sample model follows
// (the browser's selected evaluation), as that model holds them, into dados, samples -1 to 17280
// cleared first and NumAmostras set; the header is not touched. More than 17280 samples fail with
// "Limite de sobreposição atingido!\rSelecione menos avaliações e tente novamente" (the first 17280
// loaded).
Outcome CarregarAmostras(TfrmDM& dm, TDados& dados);
