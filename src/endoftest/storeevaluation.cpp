#include "endoftest/storeevaluation.h"

#include "core/endoftest.h"
#include "core/formulas.h"
#include "core/observation.h"
#include "core/rounding.h"
#include "store/databasefault.h"
#include "store/datamodule.h"
#include "store/evaluationrows.h"
#include "store/wholefile.h"
#include "ui/messages.h"

#include <QDir>

namespace {

const QString irregularStagesWarning =
    QStringLiteral("O Teste será considerado SUBMÁXIMO, porém os cálculos serão\r"
                   "efetuados como em um Teste MÁXIMO, pois os Estágios são Irregulares!");
const QString aboveAgeMaximumWarning =
    QStringLiteral("O Teste será considerado SUBMÁXIMO, porém os cálculos serão efetuados como em um\r"
                   "Teste MÁXIMO, pois a FC Máxima Atingida é maior que a FC Máxima Estimada pela Idade!");

// Shows "<text><percent>%" with the bar at the percentage, only when the percentage changes, so a
// long evaluation repaints the progress window a hundred times, not once per sample.
class PercentProgress
{
public:
    PercentProgress(ProgressReporter& progress, QString text) : m_progress(progress), m_text(std::move(text))
    {}

    void show(int percent)
    {
        if (percent == m_shown)
            return;
        m_shown = percent;
        m_progress.setCaption(m_text + QString::number(percent) + u'%');
        m_progress.setPosition(percent);
    }

private:
    ProgressReporter& m_progress;
    QString m_text;
    int m_shown = -1;
};

int Percent(int k, int n, int span)
{
    return RoundHalfEven(static_cast<double>(k) * span / n);
}

EvaluationRowExtras RowExtras(const TDados& dados, const TProtocolo& protocolo, const StoreSettings& settings,
                              TipoTeste tipo)
{
    EvaluationRowExtras x;
    x.Protocolo = protocolo.Protocolo;
    x.TipoTeste = TipoTesteText(tipo);
    x.TipoErgometro = protocolo.TipoErgometro == u'C' ? QStringLiteral("CICLO") : QStringLiteral("ESTEIRA");
    x.AquisicaoFC = settings.heartRateAutomatic ? QStringLiteral("AUTOMÁTICA") : QStringLiteral("MANUAL");
    x.Observacao = JoinObservation(dados.Observacao, settings.ic);
    x.UnidCarga = protocolo.UnidCarga;
    x.FCMaximaIdade = FCMaximaIdade(protocolo.TipoErgometro, dados.Idade, dados.Individuo);
    x.CargaMaxTempoSeg = SampleAt(dados, dados.CargaMaxAmostra).TempoTotal;
    x.CargaMaxTempoMin = x.CargaMaxTempoSeg / 60;
    return x;
}

// The submaximal warnings: the test is stored as submaximal but computed as a maximal one.
void WarnWhenComputedAsMaximal(bool regularStages, const TDados& dados, int maximumByAge, QWidget* parent)
{
    if (!regularStages)
        ui::ShowWarning(irregularStagesWarning, parent);
    if (dados.FCMaxAtingida > maximumByAge)
        ui::ShowWarning(aboveAgeMaximumWarning, parent);
}

// A log that cannot be written is reported; the evaluation is stored all the same.
void WriteHeartRateLog(const QString& folder, int avaliacao, const QStringList& lines, QWidget* parent)
{
    const QString path = HeartRateLogFile(folder, avaliacao);
    QDir().mkpath(folder);
    if (!WriteWholeFile(path, lines.join(u'\n').append(u'\n').toUtf8(),
                        QIODevice::WriteOnly | QIODevice::Text))
        ui::ShowNotWritten(QDir::toNativeSeparators(path), parent);
}

struct Attempt
{
    StoreResult result = StoreResult::Failed;
    std::optional<TipoTeste> tipo; // the test type stored or meant to be stored
    Outcome failure;               // why the write failed
};

// One attempt. With `answer` the test type is not asked again and the warnings that went with the
// question are not repeated.
Attempt StoreOnce(TDados& dados, const TProtocolo& protocolo, const StoreSettings& settings,
                  StoreServices& services, EvaluationWrite mode, std::optional<TipoTeste> answer)
{
    TfrmDM& dm = *services.dm;
    ProgressReporter& progress = dm.progress();
    const int n = dados.NumAmostras;
    if (n <= 0) {
        ui::ShowMessage({QStringLiteral("Atenção"), ui::MessageIcon::Error, ui::MessageButton::Ok,
                         QStringLiteral("Erro - Sem dados para salvar!")},
                        services.parent);
        return {StoreResult::NoSamples, answer, {}};
    }

    progress.setRange(0, 100);
    progress.setPosition(0);
    PercentProgress verifying(progress, QStringLiteral("Verificando dados..."));
    verifying.show(0);
    progress.showProgress();
    VerifySamples(dados, protocolo, {settings.samplingPeriod, settings.veCorrection},
                  [&](int k) { verifying.show(Percent(k, n, 100)); });
    progress.closeProgress();
    const bool regularStages = StagesAreRegular(dados);

    const bool asked = !answer;
    if (asked) {
        answer = services.askTestType ? services.askTestType() : std::optional(TipoTeste::Maximo);
        if (!answer)
            return {StoreResult::Cancelled, std::nullopt, {}};
    }
    const TipoTeste tipo = *answer;
    const bool maximal = tipo == TipoTeste::Maximo;
    const int maximumByAge = FCMaximaIdade(protocolo.TipoErgometro, dados.Idade, dados.Individuo);
    if (!maximal && asked)
        WarnWhenComputedAsMaximal(regularStages, dados, maximumByAge, services.parent);

    PercentProgress saving(progress, QStringLiteral("Salvando... "));
    saving.show(0);
    progress.showProgress();
    if (IsProjected(maximal, regularStages, dados, protocolo.TipoErgometro))
        ProjectVO2Maximo(dados, protocolo, settings.samplingPeriod);
    else
        TakeVO2MaximoFromHighestLoad(dados);
    saving.show(10);
    FillTestRelativeValues(dados, protocolo.TipoErgometro);

    const Outcome written = dm.StoreEvaluationRows(dados, RowExtras(dados, protocolo, settings, tipo), mode,
                                                   [&](int k) { saving.show(Percent(k, n, 85) + 10); });
    if (!written) {
        progress.closeProgress();
        dm.DiscardEvaluation(dados.Avaliacao);
        return {StoreResult::Failed, tipo, written};
    }
    saving.show(98);
    saving.show(100);
    progress.hold(100);
    progress.closeProgress();

    if (settings.heartRateLog)
        WriteHeartRateLog(services.logsFolder, dados.Avaliacao, settings.logLines, services.parent);
    ui::ShowMessage({QStringLiteral("Aerion"), ui::MessageIcon::Information, ui::MessageButton::Ok,
                     QStringLiteral("Avaliação %1 foi salva com sucesso!").arg(dados.Avaliacao)},
                    services.parent);
    if (services.countSaved)
        services.countSaved();
    if (!settings.resave && services.exportAfterStore)
        services.exportAfterStore(dados);
    return {StoreResult::Stored, tipo, {}};
}

// "Não foi possível salvar a Avaliação N!", the cause in the evaluator's words (locked, disk full,
// no permission, with the database's path), what is kept, and, while the tables stay closed, that
// they come back once the cause is gone.
QString StoreFailedText(int avaliacao, const Outcome& failure, TfrmDM& dm, const QString& keptNote)
{
    QStringList lines{QStringLiteral("Não foi possível salvar a Avaliação %1!").arg(avaliacao),
                      DatabaseFailureCause(failure, dm.databaseFile())};
    if (!keptNote.isEmpty())
        lines.append(keptNote);
    // The tables stay closed while the cause lasts; every command opens them again once it is gone.
    if (!dm.isOpen())
        lines.append(QStringLiteral("O banco de dados será aberto de novo quando o problema for resolvido; "
                                    "se não for, reinicie o Aerion."));
    return lines.join(u'\r');
}

} // namespace

StoreResult StoreEvaluation(TDados& dados, const TProtocolo& protocolo, const StoreSettings& settings,
                            StoreServices& services)
{
    // A recovery during an earlier store does not count.
    services.dm->setRecoveryFlag(false);
    const EvaluationWrite mode = settings.resave ? EvaluationWrite::Replace : EvaluationWrite::Append;
    const Attempt first = StoreOnce(dados, protocolo, settings, services, mode, std::nullopt);
    if (first.result != StoreResult::Failed)
        return first.result;
    // The failed write stored nothing, so the second attempt writes as the first did (a re-save
    // still replaces the stored evaluation); the first attempt has already corrected every VE.
    StoreSettings again = settings;
    again.veCorrection = 1.0;
    const Attempt second = StoreOnce(dados, protocolo, again, services, mode, first.tipo);
    // The second attempt on closed tables carries the cause of their closing, when it is known.
    if (second.result == StoreResult::Failed)
        ui::ShowError(StoreFailedText(dados.Avaliacao,
                                      second.failure.sqliteCode != 0 ? second.failure : first.failure,
                                      *services.dm, services.keptNote),
                      services.parent);
    return second.result;
}

QString TipoTesteText(TipoTeste tipo)
{
    return tipo == TipoTeste::Maximo ? QStringLiteral("MÁXIMO") : QStringLiteral("SUBMÁXIMO");
}

QString HeartRateLogFile(const QString& logsFolder, int avaliacao)
{
    return QDir(logsFolder)
        .filePath(QStringLiteral("LogFC-Avaliação") + QString::number(avaliacao) + QStringLiteral(".txt"));
}
