/*
 * Works out the summary figures at print time and formats them as strings keyed by caption name,
 * and gives the page count of the document. Small helpers keep non-finite numbers off paper: Ratio
 * turns a zero divisor or a non-finite quotient into 0, and Real prints 0 for inf or nan. A sample
 * number outside the stored samples reads a value-initialised sample. ReportSummaryValues reads
 * fields through ExportSource and takes the LV2 and maximum-load samples by their stored numbers.
 * It derives the first threshold's figures from its heart rate relative to the maximum reached.
 */
#include "output/reportvalues.h"

#include "core/format.h"
#include "output/exportsource.h"

#include <cmath>

namespace {

// Never "inf" or "nan" on paper: a quotient by zero is 0.
double Ratio(double dividend, double divisor)
{
    if (divisor == 0)
        return 0;
    const double value = dividend / divisor;
    // The finiteness check catches what the zero test cannot, such as an overflowing quotient of a
    // huge dividend by a tiny divisor.
    return std::isfinite(value) ? value : 0;
}

QString Real(double value)
{
    return Format("%6.2f", std::isfinite(value) ? value : 0.0);
}

bool IsStoredSample(const TDados& dados, int n)
{
    // Samples are numbered from 1. The MaxAmostras bound keeps the index inside Amostras even when
    // NumAmostras says more.
    return n >= 1 && n <= dados.NumAmostras && n <= MaxAmostras;
}

// The sample numbered n; a number outside the stored samples reads as the empty sample.
const TAmostra& StoredSampleAt(const TDados& dados, int n)
{
    // A function-local static, so the returned reference stays valid after the call.
    // Value-initialised, so every field reads 0.
    static const TAmostra empty{};
    return IsStoredSample(dados, n) ? dados.Amostras[n] : empty;
}

// A threshold's heart rate: its sample's when the sample is known, else the rate stored with the
// threshold (thresholds confirmed without a pick have no sample); 0 when neither is known.
double ThresholdRate(const TDados& dados, int sample, double stored)
{
    // A negative stored rate reads as 0, which Rate then shows as empty.
    return IsStoredSample(dados, sample) ? dados.Amostras[sample].FC : std::max(stored, 0.0);
}

// A heart rate worked out from a threshold's rate `known`: empty when that is not known, never
// negative.
QString Rate(double known, double value, const char* format)
{
    // The known rate gates the output and the shown value is clamped at 0. For example, Rate(160,
    // 0.8 * 160 - 1, "%6.0f") prints "   127", while Rate(0, ...) gives an empty string.
    return known > 0 ? Format(format, std::isfinite(value) ? std::max(value, 0.0) : 0.0) : QString();
}

} // namespace

int ReportPageCount(int sampleCount)
{
    const int samples = std::max(sampleCount, 0);
    // Ceiling division of the sample lines, plus the summary and the graph pages. 0 samples give 2
    // pages, 36 give 3 and 37 give 4. A negative count counts as 0.
    return (samples + ReportSampleLinesPerPage - 1) / ReportSampleLinesPerPage + 2;
}

double EstimatedVO2Max(const QString& individuo, const QString& sexo, int idade)
{
    const double age = idade;
    // Athletes and cyclists use one formula whatever the sex: at age 30 this gives 96.1 - 14.4 =
    // 81.7.
    if (individuo == u"ATLETA" || individuo == u"CICLISTA")
        return 96.1 - 0.48 * age;
    const bool active = individuo == u"ATIVO/ATLETA";
    if (sexo == u"M")
        return active ? 69.7 - 0.612 * age : 57.8 - 0.445 * age;
    // Any sex text other than "M", the empty one included, takes these formulas.
    return active ? 42.9 - 0.312 * age : 42.3 - 0.356 * age;
}

QHash<QString, QString> ReportSummaryValues(const ExportSource& source)
{
    auto number = [&](const char* field) { return source.value(QLatin1String(field)).toDouble(); };
    auto whole = [&](const char* field) { return source.value(QLatin1String(field)).toLongLong(); };

    const double vo2max = number("VO2Maximo");
    const double hrMax = number("FCMaxAtingida");
    const double hrAge = number("FCMaximaIdade");
    const double l1 = number("FCLimiar1");
    const double kg = number("Peso");
    const double e = EstimatedVO2Max(source.text(QStringLiteral("Individuo")),
                                     source.text(QStringLiteral("Sexo")), static_cast<int>(whole("Idade")));
    const TDados& dados = source.dados();
    const int lv1Sample = static_cast<int>(whole("FCLimiar1Amostra"));
    const int lv2Sample = static_cast<int>(whole("FCLimiarAmostra"));
    const TAmostra& lv2 = StoredSampleAt(dados, lv2Sample);
    const TAmostra& max = StoredSampleAt(dados, static_cast<int>(whole("CargaMaxAmostra")));
    const double hr1 = ThresholdRate(dados, lv1Sample, number("FCLimiar1"));
    const double hr2 = ThresholdRate(dados, lv2Sample, number("FCLimiar"));

    // Without a first threshold there is no oxygen uptake at it either (not a negative one).
    const double p1 = l1 > 0 ? Ratio(l1, hrMax) * 100 : 0;
    const double v1 = l1 > 0 ? vo2max * (1.4 * p1 - 40) / 100 : 0;

    QHash<QString, QString> v;
    v["cpVO2MaximoRel"] = Real(vo2max);
    v["cpVO2MaximoAbs"] = Real(vo2max * kg / 1000);
    v["cpVO2MaximoEstimadoRel"] = Real(e);
    v["cpVO2MaximoEstimadoAbs"] = Real(e * kg / 1000);
    v["cpFCMaxima"] = QString::number(whole("FCMaxAtingida"));
    v["cpFCMaximaIdade"] = QString::number(whole("FCMaximaIdade"));
    v["cpGastoEnergeticoVO2"] = Real(5 * vo2max * kg / 1000);
    // One MET is taken as 3.5 of the relative uptake.
    v["cpMETVO2"] = Real(vo2max / 3.5);
    // The deficit is (e - vo2max) / e * 100. With e = 40 and vo2max = 30 it shows 25,00. It is
    // negative when the measured value exceeds the estimate, and 0 when e is 0.
    v["cpDeficitFuncional"] = Real(Ratio((e - vo2max) * 100, e));
    v["cpDeficitCronotropico"] = Real(Ratio((hrAge - hrMax) * 100, hrAge));

    v["cppFCMaximaLV1"] = Real(p1);
    v["cpVO2LV1Rel"] = Real(v1);
    v["cpVO2LV1Abs"] = Real(v1 * kg / 1000);
    // The first threshold's rate is shown from the stored FCLimiar1 itself, empty when that is not
    // positive.
    v["cpFCLV1"] = Rate(l1, l1, "%.0f");
    v["cppVO2MaximoLV1"] = Real(Ratio(v1, vo2max) * 100);
    v["cpGastoEnergeticoLV1"] = Real(5 * v1 * kg / 1000);
    v["cpMETLV1"] = Real(v1 / 3.5);

    // When the LV2 sample number is not stored, these read the empty sample and show 0,00.
    v["cpVO2LV2Rel"] = Real(lv2.VO2RelCarga);
    v["cpVO2LV2Abs"] = Real(lv2.VO2Absoluto);
    v["cpFCLV2"] = Rate(hr2, hr2, "%.0f");
    // Without a stored LV2 sample the percentage is worked out from the threshold's rate instead.
    v["cppFCMaximaLV2"] = Real(IsStoredSample(dados, lv2Sample) ? lv2.PFCMaxima : Ratio(hr2, hrMax) * 100);
    v["cppVO2MaximoLV2"] = Real(lv2.pVO2CARGA);
    v["cpGastoEnergeticoLV2"] = Real(lv2.GastoEnergetico);
    v["cpMETLV2"] = Real(lv2.MET);

    // The first threshold's load is taken as 85% of the second's: 200 watts show 170,00.
    v["cpCargaLV1"] = Real(0.85 * lv2.Carga);
    v["cpCargaLV2"] = Real(lv2.Carga);
    v["cpCargaMax"] = Real(number("CargaMaxAtingida"));
    const QString unit = source.cycle() ? QStringLiteral("watts") : QStringLiteral("km/h");
    v["cpUnidCargaLV1"] = unit;
    v["cpUnidCargaLv2"] = unit;
    v["cpUnidCargaMax"] = unit;
    // Only one set of keys is written: kgfm for the cycle ergometer, inclinations for the
    // treadmill. The other set stays out of the hash and so is not shown.
    if (source.cycle()) {
        v["cpCargaKgfmLV1"] = Real(0.85 * lv2.CargaKgfm);
        v["cpCargaKgfmLV2"] = Real(lv2.CargaKgfm);
        v["cpCargaKgfmMax"] = Real(max.CargaKgfm);
    } else {
        v["cpInclinacaoLV2"] = Real(lv2.Inclinacao);
        v["cpInclinacaoMax"] = Real(max.Inclinacao);
    }

    v["cpLimiteAerobio1"] = Rate(hr1, hr1, "%.0f");
    v["cpLimiteAerobio2"] = Rate(hr2, hr2, "%.0f");
    // Zones from hr2 = 160: anaerobic from 155 up to the maximum reached, active recovery from 112
    // to 127. All of them are empty when hr2 is unknown.
    v["cpLimiteAnaerobio1"] = Rate(hr2, 0.97 * hr2, "%6.0f");
    v["cpLimiteAnaerobio2"] = QString::number(whole("FCMaxAtingida"));
    v["cpRecuperacaoAtiva1"] = Rate(hr2, 0.7 * hr2, "%6.0f");
    v["cpRecuperacaoAtiva2"] = Rate(hr2, 0.8 * hr2 - 1, "%6.0f");
    return v;
}
