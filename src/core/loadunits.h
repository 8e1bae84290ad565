#pragma once

#include "core/records.h"

#include <QString>

// The units a stage's load is given in, and where each lives in a stage.

inline const QString UnidKgfm = QStringLiteral("kgfm");
inline const QString UnidWatts = QStringLiteral("watts");
inline const QString UnidKmh = QStringLiteral("km/h");

// Whether a load in that unit lives in CargaKgfm (the brake's own unit).
bool IsKgfm(const QString& unidCarga);

// The load of a stage lives in CargaKgfm for "kgfm" and in Carga for any other unit.
double CargaNaUnidade(const TEstagio& estagio, const QString& unidCarga);
void SetCargaNaUnidade(TEstagio& estagio, const QString& unidCarga, double carga);

// A load or incline as the station shows it: two decimals, no padding ("1,50").
QString ValorText(double value);
