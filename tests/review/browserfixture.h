#pragma once

// A station with stored evaluations for the browser and editor tests: the export station's folders,
// person, group, evaluator and templates, a treadmill protocol (1) and a cycle protocol (2), and
// evaluations stored through StoreEvaluation.

#include "endoftest/storeevaluation.h"
#include "output/exportfixture.h"
#include "review/frmconsulta.h"
#include "support/evaluationcases.h"
#include "support/modalsteps.h"

struct BrowserStation : ExportStation
{
    StoreServices services;
    TProtocolo esteira = RegularProtocol(u'E', QStringLiteral("km/h"), 10, 60);
    TProtocolo ciclo = RegularProtocol(u'C', QStringLiteral("kgfm"), 9, 60);
    std::unique_ptr<TDados> buffer = std::make_unique<TDados>();
    int questions = 0;

    BrowserStation()
    {
        esteira.Protocolo = 1;
        esteira.Nome = QStringLiteral("ESTEIRA RAMPA");
        ciclo.Protocolo = 2;
        ciclo.Nome = QStringLiteral("CICLO KGF");
        QVERIFY(dm->SaveProtocolo(esteira, true));
        QVERIFY(dm->SaveProtocolo(ciclo, true));
        services.dm = dm.get();
        services.askTestType = [this]() -> std::optional<TipoTeste> {
            ++questions;
            return TipoTeste::Maximo;
        };
        services.countSaved = [] {};
        services.logsFolder = paths.logsFolder;
    }

    // Evaluation n of `samples` samples every 10 s under the protocol, stored as a finished test.
    void store(int n, const TProtocolo& protocolo, int samples, int idade = 40,
               QDate data = QDate(2024, 5, 20))
    {
        auto dados = StagedEvaluation(protocolo, samples, 10, [](int k) { return 100 + k % 90; });
        dados->Avaliacao = n;
        dados->Grupo = 1;
        dados->Idade = static_cast<qint16>(idade);
        dados->Data = data.startOfDay();
        StoreSettings settings;
        messages.expect(QStringLiteral("Avaliação %1 foi salva com sucesso!").arg(n));
        QCOMPARE(StoreEvaluation(*dados, protocolo, settings, services), StoreResult::Stored);
    }

    // The browser as the main window opens it, with the two exports wired.
    std::unique_ptr<TfrmConsulta> browser(bool exports = true)
    {
        BrowserOutputs outputs;
        if (exports) {
            outputs.exportarExcel = [this](TfrmConsulta&, int avaliacao) { exportedExcel.append(avaliacao); };
            outputs.exportarTexto = [this](TfrmConsulta&, int avaliacao) { exportedText.append(avaliacao); };
        }
        return std::make_unique<TfrmConsulta>(*dm, *buffer, services, std::move(outputs));
    }

    QList<int> exportedExcel;
    QList<int> exportedText;

    // The evaluations the list shows, in order.
    QList<int> listed() const
    {
        QList<int> shown;
        for (int row = 0; row < dm->qAvaliacoes()->rowCount(); ++row)
            shown.append(dm->qAvaliacoes()->value(row, QStringLiteral("Avaliacao")).toInt());
        return shown;
    }
};
