/*
 * Recomputes each stored sample's stage and load-derived values from a protocol, and normalises
 * the typed VE correction index into its displayed form.
 */
#include "review/editingrules.h"

#include "core/format.h"

namespace {

double PerKg(double value, double peso)
{
    // A weight of 0 gives 0 rather than an infinite VO2.
    return peso == 0 ? 0 : value / peso;
}

} // namespace

bool RecalcularCargas(TDados& dados, const TProtocolo& protocolo)
{
    // Stands in for every stage past MaxEstagios, so those samples get loads and inclines of 0.
    static const TEstagio empty{};
    const bool kgfm = protocolo.UnidCarga == QLatin1String("kgfm");
    const bool cycle = protocolo.TipoErgometro == u'C';
    bool rpmZero = false;
    int s = 1;
    for (int k = 1; k <= dados.NumAmostras; ++k) {
        TAmostra& a = dados.Amostras[k];
        const TEstagio& current = s <= MaxEstagios ? protocolo.Estagios[s] : empty;
        // Only one step per sample: if stage 1 ends at 120 s, a sample at 121 s moves to stage 2.
        if (a.TempoTotal > current.DuracaoFim)
            ++s;
        a.Estagio = s;
        const TEstagio& e = s <= MaxEstagios ? protocolo.Estagios[s] : empty;
        if (kgfm) {
            a.CargaKgfm = e.CargaKgfm;
            // Watts from brake load and cadence: 2 kgfm at 50 rpm gives 0.98 × 2 × 50 = 98 W.
            a.Carga = 0.98 * e.CargaKgfm * e.RPM;
        } else {
            a.Carga = e.Carga;
            a.CargaKgfm = 0;
            if (cycle) {
                if (e.RPM == 0)
                    rpmZero = true;
                else
                    a.CargaKgfm = e.Carga / 0.98 / e.RPM;
            }
        }
        if (cycle) {
            const double watts =
                dados.Individuo == QLatin1String("CICLISTA") ? 12 * a.Carga : 12 * a.Carga + 300;
            a.VO2RelCarga = PerKg(watts, dados.Peso);
        } else {
            a.Inclinacao = e.Inclinacao;
            const double v = a.Carga;
            a.VO2RelCarga = (0.85 * (0.000525542 * v * v * v + 3.163 * v + 2.209) + 1.4 * a.Inclinacao) *
                            (1 + 0.005 * a.TempoTotal / 60.0);
        }
    }
    return rpmZero;
}

QString ICVEText(const QString& typed)
{
    // Text that does not parse is shown as 0.
    return Trim(Format(QStringLiteral("%10.6f"), ParseNumber(typed).value_or(0)));
}
