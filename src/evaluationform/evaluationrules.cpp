/*
 * Holds the widget-free rules of the evaluation header: age from two dates, the one-decimal exits
 * of the mass and fat fields, the offered fitness levels, the evaluator key lookup and the ordered
 * start checks. Callers pass texts and flags and act on the texts and failures returned.
 */
#include "evaluationform/evaluationrules.h"

#include "core/format.h"
#include "core/rounding.h"
#include "store/tablemodel.h"

#include <cmath>
#include <limits>

namespace {

constexpr double DaysPerYear = 365.6;
constexpr double DaysPerMonth = 30.47;

// An empty text becomes 0 with one decimal; a text that does not parse or lies outside 0 to
// maximum comes back unchanged with the error, so the field keeps what was typed; "72" becomes
// "72,0".
FieldExit OneDecimalExit(const QString& text, double maximum, const QString& error)
{
    if (Trim(text).isEmpty())
        return {Format("%6.1f", 0.0).trimmed(), {}};
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value < 0 || *value > maximum)
        return {text, error};
    return {Format("%6.1f", *value).trimmed(), {}};
}

double NumberOrZero(const QString& text)
{
    return ParseNumber(text).value_or(0);
}

} // namespace

int AgeInYears(const QDate& nascimento, const QDate& hoje)
{
    // Example: 10950 days give 29.95 years; 95 hundredths are 95 × 365.6 / 100 / 30.47 ≈ 11.4
    // months, rounding to 11, so the age is 29.
    const double years = double(nascimento.daysTo(hoje)) / DaysPerYear;
    // The years as shown with two decimals decide, so 29,996 counts as 30,00.
    const QString text = Format("%0.2f", years);
    // The split relies on Format writing a decimal comma.
    const qsizetype comma = text.indexOf(u',');
    // abs drops the sign when the birth date is after hoje.
    const int whole = std::abs(text.left(comma).toInt());
    const int hundredths = text.mid(comma + 1).toInt();
    const int months = RoundHalfEven(hundredths * DaysPerYear / 100 / DaysPerMonth);
    return whole + (months == 12 ? 1 : 0);
}

FieldExit PesoExit(const QString& text)
{
    // Mass has no upper limit, only the lower limit of 0.
    return OneDecimalExit(text, std::numeric_limits<double>::max(), PesoInvalidoText);
}

FieldExit GorduraExit(const QString& text)
{
    return OneDecimalExit(text, 100, GorduraInvalidaText);
}

QStringList NiveisDeAptidao(bool cycleProtocol)
{
    if (cycleProtocol)
        return {NivelAtivo, NivelCiclista, NivelSedentario};
    return {NivelAtivo, NivelSedentario};
}

QString EvaluatorKey(const TableModel& avaliadores, const QString& nome)
{
    // An empty name skips the search and yields "0".
    if (!nome.isEmpty()) {
        for (int row = 0; row < avaliadores.rowCount(); ++row) {
            if (avaliadores.value(row, QStringLiteral("Nome"))
                    .toString()
                    .compare(nome, Qt::CaseInsensitive) == 0)
                return QString::number(avaliadores.value(row, QStringLiteral("Avaliador")).toLongLong());
        }
    }
    return QStringLiteral("0");
}

StartVerdict CheckStart(const StartEntries& e)
{
    // A failure keeps the mass text as typed; the first failing check ends the run, so their order
    // is the order of messages.
    const auto fail = [&e](const char* text, const char* control) {
        return StartVerdict{StartFailure{QString::fromUtf8(text), QLatin1String(control)}, e.peso};
    };
    if (!e.avaliadoChosen)
        return fail("O Avaliado deve ser informado!", "cpAvaliado");
    if (!e.grupoChosen)
        return fail("O Grupo deve ser informado!", "cpGrupo");
    const double peso = NumberOrZero(e.peso);
    if (peso <= 0)
        return fail("O Peso deve ser maior que 0!", "cpPeso");
    const double altura = NumberOrZero(e.altura);
    // Both bounds are inclusive: 0.5 and 2.7 pass.
    if (altura < 0.5 || altura > 2.7)
        return fail("A Altura deve ser maior que 0,5 e menor 2,7!", "cpAltura");
    if (e.fcRepouso < 1)
        return fail("A FC de Repouso deve ser maior que 0!", "cpFCRepouso");
    const double gordura = NumberOrZero(e.gordura);
    if (gordura <= 0 || gordura > 100)
        return fail("O % de Gordura deve ser entre 0 e 100!", "cpGordura");

    // Once the person's checks pass, the mass is rewritten even when the level or protocol check
    // then fails.
    StartVerdict verdict{std::nullopt, FloatToStr(peso)};
    if (!e.individuoChosen)
        verdict.failure = StartFailure{QStringLiteral("O Tipo de Indivíduo deve ser informado!"),
                                       QStringLiteral("cpIndividuo")};
    else if (e.protocolo < 1 || !e.protocoloFound)
        verdict.failure =
            StartFailure{QStringLiteral("Nenhum Protocolo foi selecionado!"), QStringLiteral("cpProtocolo")};
    return verdict;
}
