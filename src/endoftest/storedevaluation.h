#pragma once

#include "core/records.h"
#include "endoftest/storeevaluation.h"

class QWidget;
class TfrmDM;

// A stored evaluation brought back into the records, so that it can be corrected and stored again.

// Loads evaluation `avaliacao` (a row of the evaluation list): its samples, its header as stored
// (the observation without the calibration index, SplitObservation) and its protocol, with the
// ergometer and load unit it was tested with. The store settings get the recorded calibration
// index, the heart-rate acquisition it was tested with, the re-save flag, no VE correction and no
// heart-rate log (the log of that test is not in memory), and the sampling period of its samples
// (configuredPeriod when it has a single sample). False when the evaluation is not in the list or
// has no samples, and when its samples cannot be read (reported).
bool LoadStoredEvaluation(TfrmDM& dm, int avaliacao, int configuredPeriod, TDados& dados,
                          TProtocolo& protocolo, StoreSettings& settings);

// The browser's "Editar Dados": the threshold dialog for a stored evaluation, with its stored
// thresholds, and on "&Confirmar" the evaluation stored again (asking the test type). NoSamples
// when there is nothing to show, Cancelled when the dialog was cancelled. The browser disables its
// evaluations grid around the call and repaints its grids afterwards.
StoreResult EditStoredThresholds(int avaliacao, int configuredPeriod, TDados& dados, TProtocolo& protocolo,
                                 StoreServices& services);
