/*
 * Holds the protocol rules the protocol editor applies without windows. The exit functions give
 * each field's text after leaving plus an error message. SameAsStored and StoreEstagio compare and
 * write one shown stage against the working TProtocolo. In a regular protocol (TipoEstagio 'R')
 * every stage after the first is derived from the one before by adding its increments.
 * CompleteForSaving fills the cumulative end times, the total and the load in the other unit, and
 * is meant to run last before a protocol is stored.
 */
#include "registries/protocolrules.h"

#include "core/format.h"
#include "core/formulas.h"
#include "store/tablemodel.h"

#include <algorithm>
#include <limits>

namespace {

// Empty becomes "0,00"; a number from 0 to `maximum` is shown with two decimals.
FieldExit NumberExit(const QString& text, double maximum, const QString& error)
{
    // Text of only spaces counts as empty.
    if (Trim(text).isEmpty())
        return {ValorText(0), {}};
    const std::optional<double> value = ParseNumber(text);
    // On error the typed text is kept, so the field still shows what was entered.
    if (!value || *value < 0 || *value > maximum)
        return {text, error};
    return {ValorText(*value), {}};
}

bool NumberAtLeastZero(const QString& text)
{
    const std::optional<double> value = ParseNumber(text);
    return value && *value >= 0;
}

bool NumberAboveZero(const QString& text)
{
    const std::optional<double> value = ParseNumber(text);
    return value && *value > 0;
}

} // namespace

QStringList UnidadesDe(QChar tipoErgometro)
{
    // Ergometer type 'E' offers km/h only; every other type offers kgfm and watts.
    if (tipoErgometro == u'E')
        return {UnidKmh};
    return {UnidKgfm, UnidWatts};
}

FieldExit DuracaoExit(const QString& text)
{
    if (Trim(text).isEmpty())
        return {QString::number(DuracaoPasso), {}};
    // Only the multiple check is made here; passing text comes back exactly as typed.
    const int duracao = ParseInteger(text).value_or(0);
    if (duracao % DuracaoPasso != 0)
        return {text, DuracaoMultiplaText};
    return {text, {}};
}

FieldExit CargaExit(const QString& text)
{
    // No upper limit for the load, only at least 0.
    return NumberExit(text, std::numeric_limits<double>::max(), CargaInvalidaText);
}

FieldExit CargaIncrExit(const QString& text)
{
    return NumberExit(text, std::numeric_limits<double>::max(), CargaIncrInvalidaText);
}

FieldExit InclinacaoExit(const QString& text)
{
    // 0 and 100 themselves pass.
    return NumberExit(text, 100, InclinacaoInvalidaText);
}

FieldExit InclinacaoIncrExit(const QString& text)
{
    return NumberExit(text, 100, InclinacaoIncrInvalidaText);
}

qint64 DuracaoTotal(const TProtocolo& protocolo, int atual, int duracao)
{
    // Regular stages all share the duration, so 60 with 5 stages gives 300.
    if (protocolo.TipoEstagio == u'R')
        return qint64(duracao) * protocolo.NumEstagios;
    qint64 total = 0;
    // Irregular: the stored durations are summed, with the shown duration standing in for the
    // current stage.
    for (int s = 1; s <= std::min(protocolo.NumEstagios, MaxEstagios); ++s)
        total += s == atual ? duracao : protocolo.Estagios[s].Duracao;
    return total;
}

double ShownNumber(const QString& text)
{
    // Unparsable text gives -1, so it never matches a stored 0 in SameAsStored.
    return ParseNumber(text).value_or(-1);
}

bool SameAsStored(const EstagioShown& shown, const TProtocolo& protocolo, int s)
{
    const TEstagio& e = protocolo.Estagios[s];
    // Values are compared as the editor shows them, so a derived 0,1 + 0,2 equals a typed 0,30.
    return shown.Duracao == e.Duracao && shown.UnidCarga == protocolo.UnidCarga &&
           ValorText(shown.Carga) == ValorText(CargaNaUnidade(e, shown.UnidCarga)) &&
           ValorText(shown.CargaIncr) == ValorText(e.CargaIncr) && shown.RPM == e.RPM &&
           ValorText(shown.Inclinacao) == ValorText(e.Inclinacao) &&
           ValorText(shown.InclinacaoIncr) == ValorText(e.InclinacaoIncr);
}

bool EstagioAceitavel(const EstagioForm& form, int numEstagios)
{
    // Load must be at least 0, and above 0 when the protocol has a single stage.
    if (!NumberAtLeastZero(form.Carga))
        return false;
    if (numEstagios <= 1 && !NumberAboveZero(form.Carga))
        return false;
    // Fails only when both increments are enabled and neither is above 0; with one enabled at 0
    // this check passes.
    if (form.CargaIncrEnabled && !NumberAboveZero(form.CargaIncr) && form.InclinacaoIncrEnabled &&
        !NumberAboveZero(form.InclinacaoIncr))
        return false;
    if (form.InclinacaoEnabled && !NumberAtLeastZero(form.Inclinacao))
        return false;
    if (form.InclinacaoIncrEnabled && !NumberAtLeastZero(form.InclinacaoIncr))
        return false;
    // An enabled RPM field must not be 0.
    return !(form.RPMEnabled && form.RPM == 0);
}

void StoreEstagio(TProtocolo& protocolo, int s, const EstagioShown& shown)
{
    // The load unit is held by the protocol, so storing any stage sets it for every stage.
    protocolo.UnidCarga = shown.UnidCarga;
    TEstagio& e = protocolo.Estagios[s];
    e.Duracao = shown.Duracao;
    SetCargaNaUnidade(e, shown.UnidCarga, shown.Carga);
    e.CargaIncr = shown.CargaIncr;
    e.RPM = shown.RPM;
    e.Inclinacao = shown.Inclinacao;
    e.InclinacaoIncr = shown.InclinacaoIncr;
    // Storing stage 1 of a regular protocol re-derives all later stages from it.
    if (s == 1 && protocolo.TipoEstagio == u'R')
        DeriveEstagios(protocolo, 1);
}

void DeriveEstagios(TProtocolo& protocolo, int from)
{
    const int last = std::min(protocolo.NumEstagios, MaxEstagios);
    // Stage `from` is left as it is; a `from` below 1 counts as 1.
    for (int k = std::max(from, 1) + 1; k <= last; ++k) {
        const TEstagio& before = protocolo.Estagios[k - 1];
        TEstagio& e = protocolo.Estagios[k];
        e.Duracao = before.Duracao;
        e.CargaIncr = before.CargaIncr;
        e.RPM = before.RPM;
        e.InclinacaoIncr = before.InclinacaoIncr;
        // Load 1,00 with increment 0,50 gives 1,50 in the next stage, then 2,00; the inclination
        // grows the same way.
        SetCargaNaUnidade(e, protocolo.UnidCarga,
                          CargaNaUnidade(before, protocolo.UnidCarga) + before.CargaIncr);
        e.Inclinacao = before.Inclinacao + before.InclinacaoIncr;
    }
}

void SetNumEstagios(TProtocolo& protocolo, int numEstagios, bool deriveAdded)
{
    const int before = protocolo.NumEstagios;
    // The count is held within 1 to MaxEditorEstagios whatever is passed.
    const int after = std::clamp(numEstagios, 1, MaxEditorEstagios);
    protocolo.NumEstagios = after;
    if (after > before) {
        // Regular protocols re-derive from stage 1; irregular ones derive only the added stages,
        // and only when asked: 3 to 5 derives 4 and 5 from stage 3.
        if (protocolo.TipoEstagio == u'R')
            DeriveEstagios(protocolo, 1);
        else if (deriveAdded)
            DeriveEstagios(protocolo, before);
    } else if (after < before) {
        // Shrinking clears the stages past the new count.
        ClearEstagios(after + 1, protocolo);
    }
}

int EstagioSemConversao(const TProtocolo& protocolo)
{
    // Returns 0 unless the ergometer is 'C' with a unit other than kgfm; otherwise the first stage
    // with a load but RPM 0.
    if (protocolo.TipoErgometro != u'C' || IsKgfm(protocolo.UnidCarga))
        return 0;
    for (int s = 1; s <= std::min(protocolo.NumEstagios, MaxEstagios); ++s) {
        const TEstagio& e = protocolo.Estagios[s];
        if (e.RPM == 0 && e.Carga != 0)
            return s;
    }
    return 0;
}

void CompleteForSaving(TProtocolo& protocolo)
{
    const bool ciclo = protocolo.TipoErgometro == u'C';
    // End times are cumulative: durations 60, 60 and 120 give 60, 120 and 240, and a total of 240.
    qint32 fim = 0;
    for (int s = 1; s <= std::min(protocolo.NumEstagios, MaxEstagios); ++s) {
        TEstagio& e = protocolo.Estagios[s];
        fim += e.Duracao;
        e.DuracaoFim = fim;
        // In kgfm the watts are computed from it and the RPM; otherwise kgfm comes from the watts
        // on a 'C' ergometer and is 0 for any other.
        if (IsKgfm(protocolo.UnidCarga))
            e.Carga = KgfToWatts(e.CargaKgfm, e.RPM);
        else
            e.CargaKgfm = ciclo ? WattsToKgf(e.Carga, e.RPM) : 0;
    }
    protocolo.DuracaoTotal = fim;
}

bool NomeProtocoloExiste(const TableModel& protocolos, const QString& nome)
{
    for (int row = 0; row < protocolos.rowCount(); ++row)
        if (protocolos.value(row, QStringLiteral("Nome")).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
