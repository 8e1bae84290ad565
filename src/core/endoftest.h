#pragma once

#include "core/records.h"

#include <functional>

// The values of a finished test that depend on the whole test: maxima, differences, treadmill
// distance and pace, the maximal oxygen uptake (from the highest load or projected to the
// age-predicted maximal heart rate) and every sample's values relative to the test. They change
// the evaluation in place, so that what is stored and what is drawn afterwards agree.

struct EndOfTestParameters
{
    int samplingPeriod = 10;   // T, s
    double veCorrection = 1.0; // every VE is multiplied by it (1.0 leaves VE as measured)
};

// Whether the loads form stages of equal length: consecutive samples of one load make a run; each
// run that ends before the last sample must be as long as the first run. The last run (the test
// stopped during it) and a run cut short by a change at the very last sample are not compared.
bool StagesAreRegular(const TDados& dados);

// The first pass over samples 1 to NumAmostras: the age-predicted maxima, treadmill distance and
// pace ('E' only), VE corrected, DifVE, VEMed, DifVE4, DifFC, the highest heart rate (its last
// sample) and load (its last sample), VO2RelCarga; then the reserves. onSample is told k after
// each sample.
void VerifySamples(TDados& dados, const TProtocolo& protocolo, const EndOfTestParameters& parameters,
                   const std::function<void(int)>& onSample = {});

// Whether the maximal uptake is projected: only for a submaximal test with regular stages whose
// highest heart rate stayed within the age-predicted maximum. Otherwise it is taken from the
// highest load, as for a maximal test.
bool IsProjected(bool maximal, bool regularStages, const TDadosHeader& dados, QChar tipoErgometro);

// VO2Maximo from VO2RelCarga of the sample of the highest load; the projection fields are kept.
void TakeVO2MaximoFromHighestLoad(TDados& dados);

// The projection: samples per stage and the stage's load step, the mean heart-rate rise of the
// last three minutes up to the highest heart rate, the samples, stages, time and load it would
// take to reach the age-predicted maximum, and VO2Maximo at the projected load. A rise of 0 or
// less adds nothing; a stage shorter than one sample adds no stages.
void ProjectVO2Maximo(TDados& dados, const TProtocolo& protocolo, int samplingPeriod);

// The second pass: every sample's values relative to the test (PFCMaxima ... PFCLimiar).
void FillTestRelativeValues(TDados& dados, QChar tipoErgometro);

// The sample numbered k, or an empty sample when k lies outside the record (a stored sample
// number that is out of range reads as nothing, never outside the record).
const TAmostra& SampleAt(const TDados& dados, int k);
// Stage s of the protocol, or an empty stage (cadence 0) for a number outside the record: samples
// taken after the last stage carry numbers past it.
const TEstagio& StageAt(const TProtocolo& protocolo, int s);

// Seconds between the first two samples; configuredPeriod when there are fewer than two samples or
// the difference is not positive.
int StoredSamplingPeriod(const TDados& dados, int configuredPeriod);
