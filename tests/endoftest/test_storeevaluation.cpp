// Storing finished and edited evaluations on real database files.

#include "storecase.h"
#include "support/fulldisk.h"
#include "support/stricttest.h"

#include <QFile>
#include <cmath>
#include <unistd.h>

namespace {

// Tests that StoreEvaluation writes a finished test to a real database file: the evaluation row,
// one row per sample, the messages and progress captions shown, and its behaviour when the
// database or the heart-rate log cannot be written. MakeTest builds each edge-case test from a
// protocol and a heart-rate curve, and Settings supplies the sampling period and IC they are
// stored with. m_case provides the services, queues answers to the test-type question and records
// messages, progress, saves and exports. Each test reads its outcome from the file and from those
// records. Failures are forced with a SQLite trigger, a lock held by another connection, a full
// disk and a folder without write permission.
const QString kmh = QStringLiteral("km/h");
const QString irregularWarning =
    QStringLiteral("O Teste será considerado SUBMÁXIMO, porém os cálculos serão\r"
                   "efetuados como em um Teste MÁXIMO, pois os Estágios são Irregulares!");
const QString aboveAgeWarning =
    QStringLiteral("O Teste será considerado SUBMÁXIMO, porém os cálculos serão efetuados como em um\r"
                   "Teste MÁXIMO, pois a FC Máxima Atingida é maior que a FC Máxima Estimada pela Idade!");

// VO2 of a treadmill load from speed v, incline and elapsed seconds, the same sum the stored
// columns are checked against. The last factor grows by 0.5 % a minute, so at 540 s it is 9 ×
// 0.005 + 1 = 1.045.
double TreadmillVO2(double v, double incline, double seconds)
{
    return ((v * v * v * 0.000525542 + v * 3.163 + 2.209) * 0.85 + incline * 1.4) *
           (seconds / 60 * 0.005 + 1);
}

// The finished tests of the edge cases.
enum class Test { Regular54, Irregular, AboveAgeMaximum, NoRise, ShortTest, MaxLoadAt605s };

struct Finished
{
    TProtocolo protocolo;
    std::unique_ptr<TDados> dados;
    // Seconds between samples. Only MaxLoadAt605s uses 5.
    int period = 10;
};

Finished MakeTest(Test test)
{
    Finished f;
    switch (test) {
    // Nine 60 s stages at 10 s give six samples a stage, and the 54th sample ends stage 9 at 540 s
    // with the heart rate at 170.
    case Test::Regular54:
        f.protocolo = RegularProtocol(u'E', kmh, 9, 60);
        f.dados = StagedEvaluation(f.protocolo, 54, 10, RisingTo170);
        break;
    case Test::Irregular: {
        // Stage 2 lasts 90 s instead of 60.
        f.protocolo = RegularProtocol(u'E', kmh, 9, 60);
        for (int s = 2; s <= 9; ++s) {
            f.protocolo.Estagios[s].Duracao = s == 2 ? 90 : 60;
            // Each end time is the previous end plus this stage's duration, so from stage 2 on
            // every stage ends 30 s later.
            f.protocolo.Estagios[s].DuracaoFim =
                f.protocolo.Estagios[s - 1].DuracaoFim + f.protocolo.Estagios[s].Duracao;
        }
        // Three more samples cover the extra 30 s, 570 s in all, and the curve is shifted by three
        // so that sample 57 still reaches 170.
        f.dados =
            StagedEvaluation(f.protocolo, 57, 10, [](int k) { return RisingTo170(std::max(1, k - 3)); });
        break;
    }
    case Test::AboveAgeMaximum:
        f.protocolo = RegularProtocol(u'E', kmh, 9, 60);
        f.dados = StagedEvaluation(f.protocolo, 54, 10, [](int k) { return 130 + k; }); // 184 > 180
        break;
    case Test::NoRise:
        f.protocolo = RegularProtocol(u'E', kmh, 9, 60);
        // Rises to 161 by sample 36, then alternates between 160 and 161, so the last 18 samples
        // (three minutes at 10 s) show no mean rise.
        f.dados = StagedEvaluation(f.protocolo, 54, 10,
                                   [](int k) { return k <= 36 ? 125 + k : 161 - (k - 36) % 2; });
        break;
    case Test::ShortTest:
        f.protocolo = RegularProtocol(u'E', kmh, 2, 60);
        // Two stages only: 12 samples of 10 s, 120 s, shorter than three minutes.
        f.dados = StagedEvaluation(f.protocolo, 12, 10, [](int k) { return 90 + 3 * k; });
        break;
    case Test::MaxLoadAt605s:
        f.protocolo = RegularProtocol(u'E', kmh, 11, 60);
        f.period = 5;
        // 121 samples at 5 s end at 605 s, with the highest load reached on the last sample.
        f.dados = StagedEvaluation(f.protocolo, 121, 5, [](int k) { return 100 + k / 2; });
        break;
    }
    return f;
}

StoreSettings Settings(int period)
{
    StoreSettings settings;
    // Used both as the stored period and, through ic, as the value written after the observation.
    settings.samplingPeriod = period;
    settings.ic = 0.027;
    return settings;
}

} // namespace

// QFETCH of the Test and TipoTeste columns needs both types registered as metatypes.
Q_DECLARE_METATYPE(Test)
Q_DECLARE_METATYPE(TipoTeste)

class TestStoreEvaluation : public StrictTest
{
    Q_OBJECT

private slots:
    void init()
    {
        StrictTest::init();
        m_case = std::make_unique<ReviewStore>();
    }
    void cleanup() { m_case.reset(); }

    void edgeCases_data();
    void edgeCases();
    void storedRowAndMessages();
    void perSamplePercentages();
    void progressTexts();
    void cancelledQuestionWritesNothing();
    void noSamples();
    void reSaveReplacesTheSamples();
    void failedFirstAttemptIsRetried_data();
    void failedFirstAttemptIsRetried();
    void failedRetryIsReported_data();
    void failedRetryIsReported();
    void failedStoreNamesItsCause_data();
    void failedStoreNamesItsCause();
    void heartRateLog();
    void unwritableLogStopsNothing_data();
    void unwritableLogStopsNothing();

private:
    // Makes every insert of sample 30 of the evaluation fail until the evaluation is discarded.
    void failSample30Once(int avaliacao, bool once = true);

    std::unique_ptr<ReviewStore> m_case;
};

void TestStoreEvaluation::edgeCases_data()
{
    QTest::addColumn<Test>("test");
    QTest::addColumn<TipoTeste>("answer");
    QTest::addColumn<QString>("tipoTeste");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QVariantMap>("expected");

    // What a test computed as maximal must store: VO2 from the highest load reached, and every
    // projection column zero.
    const auto fromHighestLoad = [](double vo2) {
        return QVariantMap{
            {"VO2Maximo", vo2},       {"AmostrasAcrescidas", 0},     {"EstagiosAcrescidos", 0},
            {"TempoAcrescidoSeg", 0}, {"TempoTotalProjetadoSeg", 0}, {"CargaMaxProjetada", 0.0},
            {"MediaDifFC3m", 0.0}};
    };
    // Stage 9 has speed 5 + 8 = 13 and incline 1 + 0.5 × 8 = 5, and it is reached at 540 s.
    QTest::newRow("maximal") << Test::Regular54 << TipoTeste::Maximo << "MÁXIMO" << QStringList()
                             << fromHighestLoad(TreadmillVO2(13, 5, 540));
    // Rising 0.5 a sample, 170 needs 20 more samples to reach the age maximum of 180: 200 s, 74
    // samples, 740 s. At six samples a stage those are three whole stages, so the load goes from
    // 13 to 16 and the incline from 5 to 6.5.
    QTest::newRow("submaximal treadmill, projected")
        << Test::Regular54 << TipoTeste::Submaximo << "SUBMÁXIMO" << QStringList()
        << QVariantMap{{"FCMaxAtingida", 170},
                       {"FCMaxAmostra", 54},
                       {"FCMaximaIdade", 180},
                       {"AmostrasEstagio", 6},
                       {"MediaDifFC3m", 0.5},
                       {"AmostrasAcrescidas", 20},
                       {"EstagiosAcrescidos", 3},
                       {"TempoAcrescidoSeg", 200},
                       {"TotalAmostrasProjetadas", 74},
                       {"TempoTotalProjetadoSeg", 740},
                       {"TempoTotalProjetadoMin", 740 / 60.0},
                       {"CargaAcrescida", 3.0},
                       {"CargaMaxProjetada", 16.0},
                       {"CargaMaxAtingida", 13.0},
                       {"VO2Maximo", TreadmillVO2(16, 6.5, 740)}};
    // 57 samples of 10 s make 570 s.
    QTest::newRow("irregular stages: warned, computed as maximal")
        << Test::Irregular << TipoTeste::Submaximo << "SUBMÁXIMO" << QStringList{irregularWarning}
        << fromHighestLoad(TreadmillVO2(13, 5, 570));
    QTest::newRow("above the age maximum: warned, computed as maximal")
        << Test::AboveAgeMaximum << TipoTeste::Submaximo << "SUBMÁXIMO" << QStringList{aboveAgeWarning}
        << fromHighestLoad(TreadmillVO2(13, 5, 540));
    // With no mean rise nothing is projected, so the load, the time and the VO2 stay at the 13,
    // the 540 s and the VO2 reached.
    QTest::newRow("no rise: nothing added")
        << Test::NoRise << TipoTeste::Submaximo << "SUBMÁXIMO" << QStringList()
        << QVariantMap{{"MediaDifFC3m", 0.0},
                       {"AmostrasAcrescidas", 0},
                       {"CargaMaxProjetada", 13.0},
                       {"TempoTotalProjetadoSeg", 540},
                       {"VO2Maximo", TreadmillVO2(13, 5, 540)}};
    QTest::newRow("shorter than three minutes")
        << Test::ShortTest << TipoTeste::Submaximo << "SUBMÁXIMO" << QStringList()
        << QVariantMap{{"MediaDifFC3m", 7.0}, {"AmostrasAcrescidas", 8}, {"EstagiosAcrescidos", 1}};
    // The highest load is found on the last sample, 121, at 605 s.
    QTest::newRow("highest load at 605 s")
        << Test::MaxLoadAt605s << TipoTeste::Maximo << "MÁXIMO" << QStringList()
        << QVariantMap{{"CargaMaxAmostra", 121}, {"CargaMaxTempoSeg", 605}, {"CargaMaxTempoMin", 10.0}};
}

void TestStoreEvaluation::edgeCases()
{
    QFETCH(Test, test);
    QFETCH(TipoTeste, answer);
    QFETCH(QString, tipoTeste);
    QFETCH(QStringList, warnings);
    QFETCH(QVariantMap, expected);

    Finished f = MakeTest(test);
    m_case->answers = {answer};
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(f.period), m_case->services),
             StoreResult::Stored);
    // Exactly one test-type question per store, answered with the row's own answer.
    QCOMPARE(m_case->questions, 1);
    QCOMPARE(m_case->row(1, "TipoTeste").toString(), tipoTeste);
    // Doubles are compared within 1e-9 and named in the failure text. Every other expected value
    // is compared as an integer.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = m_case->row(1, it.key());
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(
                std::abs(stored.toDouble() - it.value().toDouble()) < 1e-9,
                qPrintable(it.key() + ": " + stored.toString() + " instead of " + it.value().toString()));
        else
            QCOMPARE(stored.toInt(), it.value().toInt());
    }
    QStringList shown = m_case->messages.takeTexts();
    // What remains are the warnings shown before it, in order.
    shown.removeLast(); // the success message
    QCOMPARE(shown, warnings);
}

void TestStoreEvaluation::storedRowAndMessages()
{
    Finished f = MakeTest(Test::Regular54);
    f.protocolo.Protocolo = 7;
    StoreSettings settings = Settings(10);
    // Manual acquisition and this IC are expected back as "MANUAL" and "0,031500" in the row
    // below.
    settings.heartRateAutomatic = false;
    settings.ic = 0.0315;
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, settings, m_case->services), StoreResult::Stored);

    // Every value is compared through toString, so numbers and the date are checked in their text
    // form.
    const QVariantMap expected{{"Avaliado", 1},
                               {"Grupo", 0},
                               {"Protocolo", 7},
                               {"Individuo", "ATIVO/ATLETA"},
                               {"TipoErgometro", "ESTEIRA"},
                               {"AquisicaoFC", "MANUAL"},
                               {"Data", "2024-05-20 14:00:00"},
                               {"Idade", 40},
                               {"Sexo", "M"},
                               {"Avaliador", "1"},
                               {"Observacao", "SEM QUEIXAS|0,031500"},
                               {"UnidCarga", "km/h"},
                               {"FCLimiar1", 130},
                               {"FCLimiar1Amostra", 20},
                               {"FCLimiar", 150},
                               {"FCLimiarAmostra", 30},
                               {"FCMaxPrevistaEsteira", 180},
                               {"FCMaxPrevistaCiclo", 170},
                               {"FatorFCReservaTeste", 110},
                               {"FatorReservaLV2", 90}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(m_case->row(1, it.key()).toString(), it.value().toString());
    RawDb raw(m_case->file());
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 54);

    QCOMPARE(m_case->messages.messages().size(), 1);
    const ui::Message& done = m_case->messages.messages().first();
    QCOMPARE(done.caption, QString("Aerion"));
    QCOMPARE(done.icon, ui::MessageIcon::Information);
    QCOMPARE(m_case->messages.takeText(), QString("Avaliação 1 foi salva com sucesso!"));
    QCOMPARE(m_case->saved, 1);
    QCOMPARE(m_case->exported, QList<int>{1});
    // The grids follow the store.
    QCOMPARE(m_case->store.dm.qAvaliacoes()->rowCount(), 1);

    // A cycle test names its ergometer.
    Finished cycle{RegularProtocol(u'C', QStringLiteral("kgfm"), 3, 60), nullptr, 10};
    cycle.dados = StagedEvaluation(cycle.protocolo, 18, 10, [](int k) { return 100 + k; });
    cycle.dados->Avaliacao = 2;
    m_case->messages.expect(QStringLiteral("Avaliação 2 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*cycle.dados, cycle.protocolo, Settings(10), m_case->services),
             StoreResult::Stored);
    QCOMPARE(m_case->row(2, "TipoErgometro").toString(), QString("CICLO"));
    QCOMPARE(m_case->row(2, "AquisicaoFC").toString(), QString("AUTOMÁTICA"));
    QCOMPARE(m_case->row(2, "UnidCarga").toString(), QString("kgfm"));
}

void TestStoreEvaluation::perSamplePercentages()
{
    Finished f = MakeTest(Test::Regular54);
    m_case->answers = {TipoTeste::Submaximo};
    m_case->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(10), m_case->services), StoreResult::Stored);
    const double vo2Maximo = m_case->row(1, "VO2Maximo").toDouble();
    QCOMPARE(vo2Maximo, TreadmillVO2(16, 6.5, 740));

    RawDb raw(m_case->file());
    for (int k : {1, 27, 54}) {
        QSqlQuery q(raw.db());
        q.prepare("SELECT * FROM AVALIACOESDADOS WHERE Avaliacao = 1 AND SeqAmostra = ?");
        q.addBindValue(k);
        QVERIFY(q.exec() && q.next());
        const auto col = [&](const char* name) { return q.value(name).toDouble(); };

        // Expected values are rebuilt from the staging: the stage changes every six samples, speed
        // is 5 + (stage − 1), incline is 1 + 0.5 × (stage − 1), and VE is 20 + k/2. For k = 27
        // that is stage 5, speed 9, incline 3.
        const int fc = RisingTo170(k);
        const int stage = (k - 1) / 6 + 1;
        const double v = 5 + (stage - 1), incline = 1 + 0.5 * (stage - 1), ve = 20 + k / 2.0;
        const double vo2Carga = TreadmillVO2(v, incline, 10 * k);
        // Heart rate as a percentage of the 170 reached. 1.4 times that, minus 40, is the VO2
        // percentage, which is applied to the projected VO2 maximum.
        const double pfcMaxima = fc * 100.0 / 170;
        const double pvo2fc = 1.4 * pfcMaxima - 40;
        const double vo2RelFC = vo2Maximo * pvo2fc / 100;
        // 70 and 15 are the stored weight and fat percentage, so the lean mass used below is 59.5.
        const double vo2Absoluto = vo2Carga * 70 / 1000;
        // R rises linearly from 0.71 at the resting 60 to 1.0 at the threshold 150. The glycogen
        // share derived from it is clamped to 0..100.
        const double r = 0.29 / (150 - 60) * (fc - 60) + 0.71;
        const double glycogen = std::clamp((r - 0.71) * 3.44 * 100 + 0.24, 0.0, 100.0);
        const QList<std::pair<const char*, double>> expected{
            {"FC", fc},
            {"VE", ve},
            {"VO2RelCarga", vo2Carga},
            {"PFCMaxima", pfcMaxima},
            {"PVO2FC", pvo2fc},
            {"VO2RelFC", vo2RelFC},
            {"VO2Absoluto", vo2Absoluto},
            {"GastoEnergetico", vo2Absoluto * 5},
            {"VO2MassaMagra", vo2Absoluto / (70 - 70 * 15 / 100.0) * 1000},
            {"VEVO2", ve / vo2RelFC},
            {"R", r},
            {"MET", vo2Carga / 3.5},
            {"PGlicogenio", glycogen},
            {"PGordura", 100 - glycogen},
            {"PFCReservaTeste", (fc - 60) * 100.0 / (170 - 60)},
            {"PFCMaxIdade", fc * 100.0 / 180},
            {"PFCReservaIdade", (fc - 60) * 100.0 / (180 - 60)},
            {"PFCLimiar1", fc * 100.0 / 130},
            {"PFCLimiar", fc * 100.0 / 150},
        };
        for (const auto& [name, value] : expected)
            QVERIFY2(
                std::abs(col(name) - value) < 1e-9,
                qPrintable(
                    QString("sample %1, %2: %3 instead of %4").arg(k).arg(name).arg(col(name)).arg(value)));
    }
    // Metres so far: six samples of each stage before, the rest of this one.
    QCOMPARE(
        raw.scalar("SELECT DistanciaPerEsteira FROM AVALIACOESDADOS WHERE Avaliacao = 1 AND SeqAmostra = 12")
            .toDouble(),
        (6 * 5 + 6 * 6) / 0.06 / 6);
}

void TestStoreEvaluation::progressTexts()
{
    Finished f = MakeTest(Test::ShortTest); // 12 samples: 8 %, 17 %, ...
    m_case->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(10), m_case->services), StoreResult::Stored);
    QStringList captions = m_case->progress.captions();
    // Checking counts up by sample, and 1 of 12 is 8 %.
    QCOMPARE(captions.first(), QString("Verificando dados...0%"));
    QVERIFY(captions.contains("Verificando dados...8%"));
    QVERIFY(captions.contains("Verificando dados...100%"));
    const qsizetype saving = captions.indexOf("Salvando... 0%");
    QVERIFY(saving > captions.indexOf("Verificando dados...100%"));
    // The steps at the start and end of saving are listed exactly, so any change in how the save
    // reports progress shows up here.
    QCOMPARE(captions.mid(saving, 3), QStringList({"Salvando... 0%", "Salvando... 10%", "Salvando... 17%"}));
    QCOMPARE(captions.mid(captions.size() - 3),
             QStringList({"Salvando... 95%", "Salvando... 98%", "Salvando... 100%"}));
    // The window is held at 100 and then closed, as the last two calls.
    QCOMPARE(m_case->progress.calls.mid(m_case->progress.calls.size() - 2),
             QStringList({"hold:100", "close"}));
    // Each percentage once: a long test does not repaint the window for every sample.
    QCOMPARE(captions.removeDuplicates(), 0);
}

void TestStoreEvaluation::cancelledQuestionWritesNothing()
{
    Finished f = MakeTest(Test::Regular54);
    // No answer stands for a dismissed question: no row, no message, no save and no export.
    m_case->answers = {std::nullopt};
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(10), m_case->services), StoreResult::Cancelled);
    QCOMPARE(m_case->snapshot(1), QVariantList());
    QCOMPARE(m_case->messages.messages().size(), 0);
    QCOMPARE(m_case->saved, 0);
    QVERIFY(m_case->exported.isEmpty());
}

void TestStoreEvaluation::noSamples()
{
    Finished f = MakeTest(Test::ShortTest);
    // With no samples the store stops before asking the test type and shows a single error.
    f.dados->NumAmostras = 0;
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(10), m_case->services), StoreResult::NoSamples);
    QCOMPARE(m_case->questions, 0);
    QCOMPARE(m_case->messages.messages().size(), 1);
    const ui::Message& m = m_case->messages.messages().first();
    QCOMPARE(m.caption, QString("Atenção"));
    QCOMPARE(m.icon, ui::MessageIcon::Error);
    QCOMPARE(m_case->messages.takeText(), QString("Erro - Sem dados para salvar!"));
    QCOMPARE(m_case->saved, 0);
}

void TestStoreEvaluation::reSaveReplacesTheSamples()
{
    Finished first = MakeTest(Test::Regular54);
    Finished second = MakeTest(Test::ShortTest);
    second.dados->Avaliacao = 2;
    m_case->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    m_case->messages.expect(QStringLiteral("Avaliação 2 foi salva com sucesso!"));
    // Evaluation 2 is stored as well, so the re-save of 1 can be shown to leave it untouched.
    QCOMPARE(StoreEvaluation(*first.dados, first.protocolo, Settings(10), m_case->services),
             StoreResult::Stored);
    QCOMPARE(StoreEvaluation(*second.dados, second.protocolo, Settings(10), m_case->services),
             StoreResult::Stored);
    const QVariantList other = m_case->snapshot(2);

    first.dados->NumAmostras = 30; // cut off in the threshold dialog
    first.dados->FCLimiar = 140;
    StoreSettings resave = Settings(10);
    // The re-save replaces evaluation 1's row and its samples.
    resave.resave = true;
    m_case->messages.expect(QStringLiteral("Avaliação 1 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*first.dados, first.protocolo, resave, m_case->services), StoreResult::Stored);
    RawDb raw(m_case->file());
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES WHERE Avaliacao = 1").toInt(), 1);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 30);
    QCOMPARE(raw.scalar("SELECT MAX(SeqAmostra) FROM AVALIACOESDADOS WHERE Avaliacao = 1").toInt(), 30);
    QCOMPARE(m_case->row(1, "FCLimiar").toInt(), 140);
    QCOMPARE(m_case->snapshot(2), other);
    // saved counts every store, the re-save included.
    QCOMPARE(m_case->saved, 3);
    QCOMPARE(m_case->exported, QList<int>({1, 2})); // never after a re-save
}

void TestStoreEvaluation::failSample30Once(int avaliacao, bool once)
{
    {
        RawDb raw(m_case->file());
        // RAISE(ABORT) fails the insert with SQLite's constraint code 19, which
        // failedRetryIsReported expects in its message.
        raw.exec(QStringLiteral("CREATE TRIGGER FalhaAmostra30 BEFORE INSERT ON AVALIACOESDADOS "
                                "WHEN NEW.Avaliacao = %1 AND NEW.SeqAmostra = 30 "
                                "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                     .arg(avaliacao));
    }
    // The cause goes away while the failed evaluation is being discarded.
    if (once)
        m_case->progress.onCaption = [this](const QString& caption) {
            // This caption appears while the failed attempt is being discarded, so the trigger is
            // gone before the second attempt.
            if (caption == QLatin1String("Recuperando BD... %15")) {
                RawDb raw(m_case->file());
                raw.exec(QStringLiteral("DROP TRIGGER FalhaAmostra30"));
            }
        };
}

void TestStoreEvaluation::failedFirstAttemptIsRetried_data()
{
    QTest::addColumn<bool>("resave");
    QTest::newRow("new evaluation") << false;
    QTest::newRow("re-save") << true;
}

void TestStoreEvaluation::failedFirstAttemptIsRetried()
{
    QFETCH(bool, resave);
    // Evaluations 4 and 6 around the one that fails; 5 stored before when it is re-saved.
    for (int n : {4, 5, 6}) {
        if (n == 5 && !resave)
            continue;
        Finished other = MakeTest(Test::ShortTest);
        other.dados->Avaliacao = n;
        QCOMPARE(StoreEvaluation(*other.dados, other.protocolo, Settings(10), m_case->services),
                 StoreResult::Stored);
    }
    const QVariantList four = m_case->snapshot(4), six = m_case->snapshot(6);
    const int questionsBefore = m_case->questions, savedBefore = m_case->saved;
    const qsizetype messagesBefore = m_case->messages.messages().size();

    // Stored as evaluation 5 with 54 samples, so the failing sample 30 falls in the middle.
    Finished f = MakeTest(Test::Regular54);
    f.dados->Avaliacao = 5;
    failSample30Once(5);
    StoreSettings settings = Settings(10);
    settings.resave = resave;
    settings.veCorrection = 2; // applied once, not again by the second attempt
    m_case->answers = {TipoTeste::Submaximo};
    // The first attempt stops at sample 30, is discarded and stored again without a second
    // question.
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, settings, m_case->services), StoreResult::Stored);

    QCOMPARE(m_case->questions - questionsBefore, 1);
    // The discard ran to its end before the second attempt.
    QVERIFY(m_case->progress.captions().contains("Recuperando BD... %100"));
    RawDb raw(m_case->file());
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOES WHERE Avaliacao = 5").toInt(), 1);
    QCOMPARE(raw.scalar("SELECT COUNT(*) FROM AVALIACOESDADOS WHERE Avaliacao = 5").toInt(), 54);
    QCOMPARE(m_case->row(5, "TipoTeste").toString(), QString("SUBMÁXIMO"));
    QCOMPARE(m_case->row(5, "AmostrasAcrescidas").toInt(), 20); // still projected
    // Sample 10's VE is 20 + 10/2 = 25, doubled once to 50. A second doubling would give 100.
    QCOMPARE(raw.scalar("SELECT VE FROM AVALIACOESDADOS WHERE Avaliacao = 5 AND SeqAmostra = 10").toDouble(),
             50.0);
    QCOMPARE(m_case->snapshot(4), four);
    QCOMPARE(m_case->snapshot(6), six);
    QCOMPARE(m_case->messages.takeTexts().mid(messagesBefore),
             QStringList{"Avaliação 5 foi salva com sucesso!"});
    QCOMPARE(m_case->saved - savedBefore, 1);
}

void TestStoreEvaluation::failedRetryIsReported_data()
{
    QTest::addColumn<bool>("resave");
    QTest::newRow("new evaluation") << false;
    // Both attempts fail: the evaluation stored before stays as it was.
    QTest::newRow("re-save") << true;
}

void TestStoreEvaluation::failedRetryIsReported()
{
    QFETCH(bool, resave);
    QVariantList before;
    if (resave) {
        Finished stored = MakeTest(Test::ShortTest);
        stored.dados->Avaliacao = 3;
        m_case->answers = {TipoTeste::Maximo};
        m_case->messages.expect(QStringLiteral("Avaliação 3 foi salva com sucesso!"));
        QCOMPARE(StoreEvaluation(*stored.dados, stored.protocolo, Settings(10), m_case->services),
                 StoreResult::Stored);
        before = m_case->snapshot(3);
        QVERIFY(!before.isEmpty());
    }
    const int questionsBefore = m_case->questions, savedBefore = m_case->saved;
    const qsizetype messagesBefore = m_case->messages.messages().size();
    const qsizetype exportedBefore = m_case->exported.size();
    Finished f = MakeTest(Test::Regular54);
    f.dados->Avaliacao = 3;
    // once = false keeps the trigger, so the second attempt fails too.
    failSample30Once(3, false);
    StoreSettings settings = Settings(10);
    settings.resave = resave;
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, settings, m_case->services), StoreResult::Failed);
    QCOMPARE(m_case->questions - questionsBefore, 1);
    // For a new evaluation both snapshots are empty. For a re-save the earlier row and samples
    // must be back as they were.
    QCOMPARE(m_case->snapshot(3), before);
    QCOMPARE(m_case->messages.messages().size() - messagesBefore, 1);
    const ui::Message& m = m_case->messages.messages().last();
    QCOMPARE(m.caption, QString("Erro"));
    // The message names the file and SQLite error 19, the code the trigger's RAISE(ABORT)
    // produces.
    QCOMPARE(m_case->messages.takeText(), "Não foi possível salvar a Avaliação 3!\rO banco de dados " +
                                              QDir::toNativeSeparators(m_case->file()) +
                                              " recusou a gravação (erro 19 do SQLite).");
    QCOMPARE(m_case->saved, savedBefore);
    QCOMPARE(m_case->exported.size(), exportedBefore);
}

void TestStoreEvaluation::failedStoreNamesItsCause_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("locked by another program") << "locked";
    QTest::newRow("full disk") << "full";
    QTest::newRow("folder without permission") << "permission";
}

void TestStoreEvaluation::failedStoreNamesItsCause()
{
    QFETCH(QString, cause);
    // Root is not held back by the folder's permission bits, so the write would succeed.
    if (cause == "permission" && geteuid() == 0)
        QSKIP("root writes into a folder without permission");
    FullDisk disk;
    QVERIFY(disk.isValid());
    const QString file = disk.filePath("aerion.db");
    SinkRecorder sink;
    // A data module of its own on the limited disk. Its sink has to stay empty, so that
    // table-opening errors are not reported apart from the one failure message.
    TfrmDM dm(file, sink.sink());
    QVERIFY(dm.opened());
    StoreServices services = m_case->services;
    services.dm = &dm;
    // This note follows the cause in the failure message.
    services.keptNote = "Os dados do teste foram mantidos.";
    Finished f = MakeTest(Test::ShortTest);
    f.dados->Avaliacao = 3;

    QString expected = QDir::toNativeSeparators(file);
    std::optional<RawDb> otherProgram;
    if (cause == "locked") {
        otherProgram.emplace(file);
        // An exclusive transaction on a second connection stops the store from writing.
        otherProgram->exec("BEGIN EXCLUSIVE");
        expected = "O banco de dados " + expected + " está bloqueado por outro programa.";
    } else if (cause == "full") {
        QVERIFY(disk.fill());
        // A file-size limit fails writes as a disk error, a full file system as a full disk.
        expected = disk.isFileSystem()
                       ? "O disco do banco de dados " + expected + " está cheio."
                       : "Erro de leitura ou gravação no disco do banco de dados " + expected + ".";
    } else {
        // Read and enter only, so nothing in the folder can be written or created.
        QVERIFY(QFile::setPermissions(disk.path(), QFile::ReadOwner | QFile::ExeOwner));
        expected = "Não há permissão para gravar o banco de dados " + expected + " ou a sua pasta.";
    }
    const StoreResult result = StoreEvaluation(*f.dados, f.protocolo, Settings(10), services);
    // The failed store has to leave the data module closed. This is read first, and then the lock,
    // the disk and the permissions are undone before any check, so a failing check cannot leave
    // the folder unusable.
    const bool leftClosed = !dm.isOpen();
    if (otherProgram)
        otherProgram->exec("ROLLBACK");
    otherProgram.reset();
    disk.release();
    QFile::setPermissions(disk.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(result, StoreResult::Failed);
    // One message that names the cause and what is kept, not the tables' opening errors.
    QCOMPARE(sink.messages, QStringList());
    QVERIFY(leftClosed);
    QCOMPARE(m_case->messages.takeTexts(),
             QStringList{"Não foi possível salvar a Avaliação 3!\r" + expected +
                         "\rOs dados do teste foram mantidos.\r"
                         "O banco de dados será aberto de novo quando o problema for resolvido; se não for, "
                         "reinicie o Aerion."});
    // Once the cause is gone the data module is back, and the test can be stored.
    const Outcome reopened = dm.Reopen();
    // Reopen's error says why it failed.
    QVERIFY2(reopened, qPrintable(reopened.error));
    QCOMPARE(dm.qGrupos()->rowCount(), 1);
    m_case->messages.expect(QStringLiteral("Avaliação 3 foi salva com sucesso!"));
    // With the cause gone, the same evaluation is stored on the reopened module.
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, Settings(10), services), StoreResult::Stored);
}

void TestStoreEvaluation::heartRateLog()
{
    Finished f = MakeTest(Test::ShortTest);
    f.dados->Avaliacao = 12;
    StoreSettings settings = Settings(10);
    settings.heartRateLog = true;
    settings.logLines = {"SeqAmostra;VE;FC; FCMed", "1;20,50;93;93", "2;21,00;96;95"};
    const QString file = HeartRateLogFile(m_case->services.logsFolder, 12);
    // The file name carries the evaluation number.
    QVERIFY(file.endsWith("/Documentos/Logs/LogFC-Avaliação12.txt"));
    QVERIFY(QDir().mkpath(m_case->services.logsFolder));
    // An older log of the same number is overwritten, not appended to.
    QVERIFY(WriteFile(file, "older log, replaced\n"));
    m_case->messages.expect(QStringLiteral("Avaliação 12 foi salva com sucesso!"));
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, settings, m_case->services), StoreResult::Stored);
    // Each line ends with "\n", the last one included.
    QCOMPARE(ReadFile(file), QByteArray("SeqAmostra;VE;FC; FCMed\n1;20,50;93;93\n2;21,00;96;95\n"));
}

void TestStoreEvaluation::unwritableLogStopsNothing_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("folder cannot be made") << false;
    QTest::newRow("full disk") << true;
}

void TestStoreEvaluation::unwritableLogStopsNothing()
{
    QFETCH(bool, fullDisk);
    Finished f = MakeTest(Test::ShortTest);
    FullDisk disk;
    const QString logFile = disk.filePath("Logs/LogFC-Avaliação1.txt");
    if (fullDisk) {
        if (!disk.isFileSystem())
            QSKIP("a file-size limit would stop the database's writes too");
        // An older log of that number stays as it was, not emptied.
        QVERIFY(QDir().mkpath(disk.filePath("Logs")));
        QVERIFY(WriteFile(logFile, "older log\n"));
        m_case->services.logsFolder = disk.filePath("Logs/");
        QVERIFY(disk.fill());
    } else {
        // A file where the logs folder should be: the folder cannot be made.
        const QString blocked = QDir(m_case->store.folder.dir.path()).filePath("Bloqueado");
        QVERIFY(WriteFile(blocked, "x"));
        // The store must not be stopped by this path failing.
        m_case->services.logsFolder = blocked + "/Logs/";
    }
    StoreSettings settings = Settings(10);
    settings.heartRateLog = true;
    settings.logLines = {"SeqAmostra;VE;FC; FCMed"};
    QCOMPARE(StoreEvaluation(*f.dados, f.protocolo, settings, m_case->services), StoreResult::Stored);
    const QList<ui::Message>& shown = m_case->messages.messages();
    // Two messages, the log error and then the store's success: a log that cannot be written does
    // not stop the store, the save or the export.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QString("Erro"));
    const QStringList texts = m_case->messages.takeTexts();
    QVERIFY(texts[0].startsWith("Não foi possível gravar o arquivo "));
    QVERIFY(texts[0].endsWith("LogFC-Avaliação1.txt"));
    QCOMPARE(texts[1], QString("Avaliação 1 foi salva com sucesso!"));
    QCOMPARE(m_case->saved, 1);
    QCOMPARE(m_case->exported, QList<int>{1});
    QCOMPARE(m_case->snapshot(1).isEmpty(), false);
    if (fullDisk)
        QCOMPARE(ReadFile(logFile), QByteArray("older log\n"));
}

QTEST_MAIN(TestStoreEvaluation)
#include "test_storeevaluation.moc"
