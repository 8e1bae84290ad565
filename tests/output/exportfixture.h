#pragma once

// A station on real files for the export tests: its folders under a temporary root, the data
// module with a person, a group, an evaluator and evaluations, the shipped templates in its
// templates folder, and the messages and progress recorded.

#include "output/exportdialogs.h"
#include "readback.h"
#include "store/backupfixture.h"
#include "support/messagerecorder.h"

#include <cmath>

// Every sample quantity distinct and recognisable: quantity q of sample k is q + k / 1000 (the
// whole numbers FC and DifFC are 100 + k and k % 7 - 3), the time 10 s per sample.
inline void FillSample(TAmostra& a, int k)
{
    const double fraction = k / 1000.0;
    a.SeqAmostra = k;
    a.Estagio = 1 + (k - 1) / 6;
    a.TempoTotal = 10 * k;
    a.Carga = 1 + fraction;
    a.CargaKgfm = 2 + fraction;
    a.Inclinacao = 3 + fraction;
    a.DistanciaPerAmostra = 4 + fraction;
    a.DistanciaPerEsteira = 5 + fraction;
    a.Velocidade = 6 + fraction;
    a.TempoKm = 7 + fraction;
    a.VE = 8 + fraction;
    a.DifVE = 9 + fraction;
    a.VEMed = 10 + fraction;
    a.VE4 = 11 + fraction;
    a.DifVE4 = 12 + fraction;
    a.FC = static_cast<quint16>(100 + k % 100);
    a.DifFC = static_cast<qint16>(k % 7 - 3);
    a.PFCMaxima = 15 + fraction;
    a.VO2RelCarga = 16 + fraction;
    a.PVO2FC = 17 + fraction;
    a.VO2RelFC = 18 + fraction;
    a.VO2Absoluto = 19 + fraction;
    a.GastoEnergetico = 20 + fraction;
    a.VO2MassaMagra = 21 + fraction;
    a.VEVO2 = 22 + fraction;
    a.VE4VO2 = 23 + fraction;
    a.R = 24 + fraction;
    a.MET = 25 + fraction;
    a.PGlicogenio = 26 + fraction;
    a.PGordura = 27 + fraction;
    a.PFCReservaTeste = 28 + fraction;
    a.PFCMaxIdade = 29 + fraction;
    a.PFCReservaIdade = 30 + fraction;
    a.PFCLimiar1 = 99;
    a.PFCLimiar = 31 + fraction;
}

struct ExportStation : Station
{
    ProgressRecorder progress;
    MessageRecorder messages;
    QList<QString> opened; // files the desktop was asked to open
    bool openerWorks = true;
    QList<SaveRequest> saveRequests;
    QStringList saveAnswers; // the save dialog's next answers; none left: cancelled

    ExportStation()
    {
        QVERIFY(install());
        dm->setProgress(&progress);
        QVERIFY(dm->InsertRow(Table::Avaliados, {{"Avaliado", 1},
                                                 {"Nome", "ANA PAULA"},
                                                 {"Apelido", "ANINHA"},
                                                 {"Sexo", "F"},
                                                 {"Altura", 1.68},
                                                 {"Modalidade", "FUTEBOL"},
                                                 {"Posicao", "ZAGUEIRA"}}));
        QVERIFY(dm->InsertRow(Table::Grupos, {{"Grupo", 1}, {"Nome", "SUB-20"}, {"Temporada", "2024"}}));
        QVERIFY(dm->InsertRow(Table::Avaliadores, {{"Avaliador", 1}, {"Nome", "MARTA REIS"}}));
        QDir().mkpath(paths.templatesFolder);
        for (const QString& name :
             {QStringLiteral("Aerion Esteira.xltx"), QStringLiteral("Aerion Ciclo.xltx")})
            QVERIFY(QFile::copy(SourceFile("resources/templates/" + name), paths.templatesFolder + name));
        SetFileOpener([this](const QString& path) {
            opened.append(path);
            return openerWorks;
        });
        SetSaveChooser([this](QWidget*, const SaveRequest& request) {
            saveRequests.append(request);
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        });
    }
    ~ExportStation()
    {
        SetFileOpener({});
        SetSaveChooser({});
    }

    // Evaluation n of the person, group 1, evaluator 1, with `samples` samples (FillSample).
    void addEvaluation(int n, int samples, bool cycle, const QString& observacao = "SEM QUEIXAS")
    {
        auto dados = MakeEvaluation(n, 0);
        dados->Grupo = 1;
        dados->Idade = 23;
        dados->Sexo = u'F';
        dados->Peso = 61.5;
        dados->Gordura = 18.25;
        dados->FCRepouso = 62;
        dados->FCLimiar = 171;
        dados->VO2Maximo = 48.375;
        dados->NumAmostras = samples;
        for (int k = 1; k <= samples; ++k)
            FillSample(dados->Amostras[k], k);
        EvaluationRowExtras extras = MakeExtras();
        extras.TipoErgometro = cycle ? QStringLiteral("CICLO") : QStringLiteral("ESTEIRA");
        extras.TipoTeste = QStringLiteral("SUBMÁXIMO");
        extras.Observacao = observacao + QStringLiteral("|0,027000");
        QVERIFY(dm->StoreEvaluationRows(*dados, extras, EvaluationWrite::Append));
        QVERIFY(dm->refresh(Table::Avaliacoes));
    }

    QString templateFile(const QString& name) const { return paths.templatesFolder + name; }
};

// A copy of the shipped treadmill template whose sheets are named as given (data sheet first).
inline void RenamedTemplate(const QString& path, const QString& dataSheet, const QString& chartSheet)
{
    QList<ZipEntry> entries = ReadZip(SourceFile("resources/templates/Aerion Esteira.xltx"));
    for (ZipEntry& entry : entries) {
        QString text = QString::fromUtf8(entry.content);
        if (entry.name == "xl/workbook.xml")
            text.replace("name=\"Gráfico\"", "name=\"" + chartSheet + "\"");
        text.replace("Entrada de dados", dataSheet);
        entry.content = text.toUtf8();
    }
    MakeZip(path, entries);
}
