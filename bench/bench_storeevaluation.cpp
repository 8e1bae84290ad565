// Storing a finished test of 17280 samples end to end: both passes over the samples, the question
// answered at once, the write in one transaction, the success message. Run by hand:
// build/bench/bench_storeevaluation [folder for the database file]
// It runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "benchdatabase.h"
#include "core/records.h"
#include "endoftest/storeevaluation.h"
#include "store/datamodule.h"
#include "ui/messages.h"
#include "ui/progbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Messages are answered at once, so only the store is timed.
class SilentMessages : public ui::MessagePresenter
{
public:
    ui::MessageButton present(QWidget*, const ui::Message&) override { return ui::MessageButton::Ok; }
};

TProtocolo Treadmill()
{
    TProtocolo p;
    p.Protocolo = 1;
    p.TipoErgometro = u'E';
    p.UnidCarga = QStringLiteral("km/h");
    p.NumEstagios = 1;
    p.Estagios[1] = TEstagio{60, 60, 5, 0, 0.5, 0, 1, 0.5};
    return p;
}

// A whole sample store of a test every 5 s, the load rising every minute.
std::unique_ptr<TDados> FullTest(int avaliacao)
{
    auto d = std::make_unique<TDados>();
    d->Avaliacao = avaliacao;
    d->Avaliado = 1;
    d->Data = QDateTime::currentDateTime();
    d->Avaliador = QStringLiteral("1");
    d->Idade = 35;
    d->Sexo = u'F';
    d->Peso = 61.5;
    d->Gordura = 18;
    d->Individuo = QStringLiteral("ATIVO/ATLETA");
    d->FCRepouso = 58;
    d->FCLimiar = 160;
    d->FCLimiar1 = 136;
    d->NumAmostras = MaxAmostras;
    for (int k = 1; k <= MaxAmostras; ++k) {
        TAmostra& a = d->Amostras[k];
        a.SeqAmostra = k;
        a.TempoTotal = 5 * k;
        a.Estagio = 1 + (k - 1) / 12;
        a.Carga = 5 + 0.1 * a.Estagio;
        a.Inclinacao = 1 + 0.01 * a.Estagio;
        a.VE = 25 + (k % 700) * 0.1;
        a.VE4 = a.VE * a.VE * a.VE * a.VE / 1e7;
        a.FC = static_cast<quint16>(80 + k % 110);
    }
    return d;
}

// Best and first of five stores, each of a new evaluation.
void Measure(const char* label, StoreServices& services, int firstNumber)
{
    const TProtocolo protocolo = Treadmill();
    StoreSettings settings;
    settings.samplingPeriod = 5;
    QList<double> seconds;
    for (int run = 0; run < 5; ++run) {
        auto dados = FullTest(firstNumber + run);
        QElapsedTimer timer;
        timer.start();
        const StoreResult result = StoreEvaluation(*dados, protocolo, settings, services);
        seconds.append(timer.nsecsElapsed() / 1e9);
        if (result != StoreResult::Stored) {
            std::fprintf(stderr, "%s: the store failed\n", label);
            std::exit(1);
        }
    }
    std::printf("%-28s first %.3f s, best of %lld %.3f s\n", label, seconds.first(),
                static_cast<long long>(seconds.size()), *std::min_element(seconds.cbegin(), seconds.cend()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchDatabase database(argc, argv);
    TfrmDM& dm = database.dm();
    SilentMessages messages;
    ui::SetMessagePresenter(&messages);
    StoreServices services;
    services.dm = &dm;
    services.askTestType = [] { return std::optional(TipoTeste::Submaximo); };

    Measure("without a progress window:", services, 1);
    TfrmProgBar progress;
    dm.setProgress(&progress);
    Measure("with the progress window:", services, 101);
    ui::SetMessagePresenter(nullptr);
    return 0;
}
