/*
 * Reopens a stored evaluation so its thresholds can be corrected. LoadStoredEvaluation finds the
 * evaluation's row in the data module's evaluation query and loads its samples. It then overwrites
 * the record's header and the protocol from that row and resets the store settings for a re-save.
 * EditStoredThresholds runs the threshold dialog prefilled with the stored thresholds and stores
 * the result only when the dialog is accepted. Samples must be loaded before ReadHeader, which
 * keeps the sample count that loading set.
 */
#include "endoftest/storedevaluation.h"

#include "core/endoftest.h"
#include "core/observation.h"
#include "endoftest/frmfclimiar.h"
#include "store/datamodule.h"
#include "ui/centeronmain.h"
#include "ui/messages.h"

namespace {

// The header of the evaluation as it was stored. Every stored value is taken, so that a re-save
// keeps the person's age, sex and evaluator and the projection of the stored evaluation instead of
// whatever the record held before.
void ReadHeader(const TableModel& rows, int row, TDados& dados)
{
    // Each helper reads one named column of the found row and converts it.
    const auto value = [&](const char* column) { return rows.value(row, QLatin1String(column)); };
    const auto whole = [&](const char* column) { return value(column).toInt(); };
    const auto real = [&](const char* column) { return value(column).toDouble(); };
    // Narrows to qint16 for the record's short fields.
    const auto small = [&](const char* column) { return static_cast<qint16>(whole(column)); };

    // The count set by LoadSamples is saved and restored around the header clear, so it survives
    // it.
    const int numAmostras = dados.NumAmostras;
    ClearDados(dados, ClearHeader, 0, -1);
    dados.NumAmostras = numAmostras;
    dados.Avaliacao = whole("Avaliacao");
    dados.Data = value("Data").toDateTime();
    dados.Avaliador = value("Avaliador").toString();
    dados.Avaliado = whole("Avaliado");
    dados.Grupo = whole("Grupo");
    dados.Idade = small("Idade");
    const QString sexo = value("Sexo").toString();
    // An empty stored value becomes a space; otherwise only the first character is kept.
    dados.Sexo = sexo.isEmpty() ? QChar(u' ') : sexo.front();
    dados.Peso = real("Peso");
    dados.Gordura = real("Gordura");
    dados.Individuo = value("Individuo").toString();
    dados.CargaMaxAtingida = real("CargaMaxAtingida");
    dados.CargaMaxAmostra = whole("CargaMaxAmostra");
    dados.CargaMaxTempoMin = real("CargaMaxTempoMin");
    dados.CargaMaxTempoSeg = real("CargaMaxTempoSeg");
    dados.FCLimiar1 = small("FCLimiar1");
    dados.FCLimiar1Amostra = whole("FCLimiar1Amostra");
    dados.FCLimiar = small("FCLimiar");
    dados.FCLimiarAmostra = whole("FCLimiarAmostra");
    dados.FCRepouso = small("FCRepouso");
    dados.FCMaxPrevistaCiclo = small("FCMaxPrevistaCiclo");
    dados.FCMaxPrevistaEsteira = small("FCMaxPrevistaEsteira");
    dados.FCMaxAtingida = small("FCMaxAtingida");
    dados.FCMaxAmostra = whole("FCMaxAmostra");
    dados.FatorFCReservaEsteira = whole("FatorFCReservaEsteira");
    dados.FatorFCReservaCiclo = whole("FatorFCReservaCiclo");
    dados.FatorFCReservaTeste = whole("FatorFCReservaTeste");
    dados.FatorReservaLV2 = real("FatorReservaLV2");
    dados.AmostrasEstagio = whole("AmostrasEstagio");
    dados.CargaAmostra = real("CargaAmostra");
    dados.MediaDifFC3m = real("MediaDifFC3m");
    dados.AmostrasAcrescidas = whole("AmostrasAcrescidas");
    dados.TotalAmostrasProjetadas = whole("TotalAmostrasProjetadas");
    dados.EstagiosAcrescidos = whole("EstagiosAcrescidos");
    dados.CargaAcrescida = real("CargaAcrescida");
    dados.CargaMaxProjetada = real("CargaMaxProjetada");
    dados.CargaKgfmMaxProjetada = real("CargaKgfmMaxProjetada");
    dados.TempoAcrescidoSeg = whole("TempoAcrescidoSeg");
    dados.TempoTotalProjetadoMin = real("TempoTotalProjetadoMin");
    dados.TempoTotalProjetadoSeg = whole("TempoTotalProjetadoSeg");
    dados.VO2Maximo = real("VO2Maximo");
}

} // namespace

bool LoadStoredEvaluation(TfrmDM& dm, int avaliacao, int configuredPeriod, TDados& dados,
                          TProtocolo& protocolo, StoreSettings& settings)
{
    const TableModel& rows = *dm.qAvaliacoes();
    // Returns false when the query has no row for this evaluation.
    const int row = rows.findRow(QStringLiteral("Avaliacao"), avaliacao);
    if (row < 0)
        return false;
    // A failed load shows its error with a title and gives up before anything in the header is
    // touched.
    if (const Outcome loaded = dm.LoadSamples(avaliacao, dados); !loaded) {
        ui::ShowTitledError(loaded.error);
        return false;
    }
    // An evaluation without samples cannot be shown, so it counts as not loaded.
    if (dados.NumAmostras == 0)
        return false;
    ReadHeader(rows, row, dados);

    // A protocol deleted since leaves no stages of another protocol behind.
    protocolo = TProtocolo{};
    // LoadProtocolo fills the protocol from its number. The ergometer type and load unit are then
    // taken from the stored row, replacing what it loaded.
    protocolo.Protocolo = rows.value(row, QStringLiteral("Protocolo")).toInt();
    dm.LoadProtocolo(protocolo);
    protocolo.TipoErgometro =
        rows.value(row, QStringLiteral("TipoErgometro")).toString() == QLatin1String("CICLO") ? u'C' : u'E';
    protocolo.UnidCarga = rows.value(row, QStringLiteral("UnidCarga")).toString();

    const StoredObservation observation =
        SplitObservation(rows.value(row, QStringLiteral("Observacao")).toString());
    dados.Observacao = observation.note;
    settings.ic = observation.ic();
    settings.heartRateAutomatic =
        rows.value(row, QStringLiteral("AquisicaoFC")).toString() != QLatin1String("MANUAL");
    // These settings are reset to fixed values and resave is flagged for the store that follows
    // the dialog.
    settings.veCorrection = 1.0;
    settings.heartRateLog = false;
    settings.logLines.clear();
    settings.resave = true;
    // The period is derived from the loaded samples together with the configured one, and the
    // dialog uses it for pointing.
    settings.samplingPeriod = StoredSamplingPeriod(dados, configuredPeriod);
    return true;
}

StoreResult EditStoredThresholds(int avaliacao, int configuredPeriod, TDados& dados, TProtocolo& protocolo,
                                 StoreServices& services)
{
    StoreSettings settings;
    if (!LoadStoredEvaluation(*services.dm, avaliacao, configuredPeriod, dados, protocolo, settings))
        return StoreResult::NoSamples;
    TfrmFCLimiar dialog(dados, protocolo, settings.samplingPeriod, services.parent);
    ui::CenterOnMain(&dialog);
    dialog.PrefillStored();
    if (dialog.exec() != QDialog::Accepted)
        return StoreResult::Cancelled;
    // Stores with the settings prepared by the load, including the resave flag.
    return StoreEvaluation(dados, protocolo, settings, services);
}
