/*
 * Maps a load unit to the stage field holding it and formats loads for display.
 */
#include "core/loadunits.h"

#include "core/format.h"

bool IsKgfm(const QString& unidCarga)
{
    return unidCarga == UnidKgfm;
}

double CargaNaUnidade(const TEstagio& estagio, const QString& unidCarga)
{
    return IsKgfm(unidCarga) ? estagio.CargaKgfm : estagio.Carga;
}

// The conditional yields a reference to one field, so only that field is written.
void SetCargaNaUnidade(TEstagio& estagio, const QString& unidCarga, double carga)
{
    (IsKgfm(unidCarga) ? estagio.CargaKgfm : estagio.Carga) = carga;
}

QString ValorText(double value)
{
    return Format("%.2f", value);
}
