// What the grid models show: labels, display formats with the decimal comma, display texts of
// coded columns, lookups and calculated columns.

#include "storefixture.h"
#include "support/stricttest.h"

class TestModels : public StrictTest
{
    Q_OBJECT

private slots:
    // Each test starts from a fresh store. StoreCase is rebuilt here and dropped in cleanup, so no
    // rows carry over between tests or between data rows.
    void init();
    void cleanup();

    void observacaoShowsTheTextBeforeTheLastBar_data();
    void observacaoShowsTheTextBeforeTheLastBar();
    void tempoTotalShowsMinutesAndSeconds_data();
    void tempoTotalShowsMinutesAndSeconds();
    void pVO2CargaIsCappedAndEmptyWithoutMaximum_data();
    void pVO2CargaIsCappedAndEmptyWithoutMaximum();
    void evaluationGridColumnsFormatsAndTexts();
    void protocolGridShowsItsFirstStage();
    void samplesFollowTheChosenEvaluation();

private:
    // Appends one evaluation with the number avaliacao, the given maximum VO2 and the given
    // observation. It has as many samples as the longer of the two lists, so with both lists empty
    // it has no samples.
    void storeEvaluation(int avaliacao, double vo2Maximo, const QString& observacao, QList<int> tempos = {},
                         QList<double> vo2RelCarga = {});

    std::optional<StoreCase> m_store;
};

void TestModels::init()
{
    StrictTest::init();
    m_store.emplace();
    QVERIFY(m_store->dm.opened());
}

void TestModels::cleanup()
{
    m_store.reset();
}

void TestModels::storeEvaluation(int avaliacao, double vo2Maximo, const QString& observacao,
                                 QList<int> tempos, QList<double> vo2RelCarga)
{
    // Example: tempos {10, 20} with an empty vo2RelCarga gives NumAmostras 2.
    auto dados = MakeEvaluation(avaliacao, static_cast<int>(std::max(tempos.size(), vo2RelCarga.size())));
    dados->VO2Maximo = vo2Maximo;
    // Samples are numbered from 1 while the lists start at 0, hence k - 1. A sample past the end
    // of the shorter list keeps the value MakeEvaluation gave it.
    for (int k = 1; k <= dados->NumAmostras; ++k) {
        if (k <= tempos.size())
            dados->Amostras[k].TempoTotal = tempos[k - 1];
        if (k <= vo2RelCarga.size())
            dados->Amostras[k].VO2RelCarga = vo2RelCarga[k - 1];
    }
    EvaluationRowExtras extras = MakeExtras();
    extras.Observacao = observacao;
    // Inside a helper, QVERIFY returns only from the helper. The failure is recorded, but the
    // calling test keeps running.
    QVERIFY(m_store->dm.StoreEvaluationRows(*dados, extras, EvaluationWrite::Append));
}

void TestModels::observacaoShowsTheTextBeforeTheLastBar_data()
{
    // The last bar separates the observation from what follows it. A bar earlier in the text, as
    // in "A|B|0.027000", stays part of the observation.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("observation and index") << "CANSACO NO FINAL|0.027000"
                                           << "CANSACO NO FINAL";
    QTest::newRow("only the index") << "|0.027000"
                                    << "";
    QTest::newRow("bar in the observation") << "A|B|0.027000"
                                            << "A|B";
    QTest::newRow("no bar: all observation") << "TEXTO SEM INDICE"
                                             << "TEXTO SEM INDICE";
}

void TestModels::observacaoShowsTheTextBeforeTheLastBar()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    storeEvaluation(1, 40, stored);
    TableModel* model = m_store->dm.qAvaliacoes();
    // The display role cuts at the last bar: "CANSACO NO FINAL|0.027000" shows "CANSACO NO FINAL",
    // and "|0.027000" shows an empty string.
    QCOMPARE(model->data(model->index(0, model->columnOf("Observacao"))).toString(), shown);
    // The edit role returns the stored text whole, including the bar and the part after it.
    QCOMPARE(model->data(model->index(0, model->columnOf("Observacao")), Qt::EditRole).toString(), stored);
}

void TestModels::tempoTotalShowsMinutesAndSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");
    // Minutes are not folded into hours: 3600 s is 60 minutes and is shown as "60:00".
    QTest::newRow("one hour") << 3600 << "60:00";
    QTest::newRow("under a minute") << 59 << "00:59";
    QTest::newRow("two minutes five") << 125 << "02:05";
    // 6000 s is 100 minutes. The minutes widen to three digits instead of being cut, while the
    // seconds stay at two.
    QTest::newRow("past 99 minutes") << 6000 << "100:00";
}

void TestModels::tempoTotalShowsMinutesAndSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    // One sample carries the time. The sample grid holds no rows until openAvaliacoesDados picks
    // the evaluation, so it must be opened before row 0 is read.
    storeEvaluation(1, 40, "|0.027000", {seconds});
    QVERIFY(m_store->dm.openAvaliacoesDados(1));
    TableModel* model = m_store->dm.qAvaliacoesDados();
    QCOMPARE(model->data(model->index(0, model->columnOf("TempoTotal"))).toString(), shown);
}

void TestModels::pVO2CargaIsCappedAndEmptyWithoutMaximum_data()
{
    QTest::addColumn<double>("vo2Maximo");
    QTest::addColumn<double>("vo2RelCarga");
    QTest::addColumn<QString>("shown");
    // The shown value is VO2RelCarga / VO2Maximo * 100 with one decimal and a comma. For example,
    // 30 / 40 * 100 = 75 gives "75,0".
    QTest::newRow("below the maximum") << 40.0 << 30.0 << "75,0";
    // 52.5 / 40 * 100 = 131.25, which is capped at 100 and shown as "100,0".
    QTest::newRow("above the maximum") << 40.0 << 52.5 << "100,0";
    // A zero maximum would divide by zero, so the cell is left empty instead.
    QTest::newRow("no maximum") << 0.0 << 30.0 << "";
}

void TestModels::pVO2CargaIsCappedAndEmptyWithoutMaximum()
{
    QFETCH(double, vo2Maximo);
    QFETCH(double, vo2RelCarga);
    QFETCH(QString, shown);
    storeEvaluation(1, vo2Maximo, "|0.027000", {}, {vo2RelCarga});
    QVERIFY(m_store->dm.openAvaliacoesDados(1));
    QCOMPARE(m_store->dm.qAvaliacoesDados()->displayText(0, "pVO2CARGA"), shown);
    // The samples loaded for graphs and reports carry the same value (0 for none).
    auto dados = std::make_unique<TDados>();
    QVERIFY(m_store->dm.LoadSamples(1, *dados));
    // The expected value repeats the grid's rule as a number: 0.0 where the cell is empty,
    // otherwise the capped percentage, for example 75.0 for the first row.
    QCOMPARE(dados->Amostras[1].pVO2CARGA,
             shown.isEmpty() ? 0.0 : std::min(vo2RelCarga / vo2Maximo * 100, 100.0));
}

void TestModels::evaluationGridColumnsFormatsAndTexts()
{
    TfrmDM& dm = m_store->dm;
    // Person 1 and protocol 1 are registered so that the evaluation's lookups can resolve: name,
    // position, height and protocol name.
    QVERIFY(dm.InsertRow(Table::Avaliados, {{"Avaliado", 1},
                                            {"Nome", "ANA SILVA"},
                                            {"Apelido", "ANINHA"},
                                            {"Altura", 1.7},
                                            {"Posicao", "LIBERO"}}));
    QVERIFY(dm.InsertRow(Table::Protocolos, {{"Protocolo", 1}, {"Nome", "RAMPA"}}));
    // Only the number 7 and the maximum VO2 45.25 are set here. The date, sex, weight and
    // threshold heart rate checked below come from the fixture's evaluation and extras.
    storeEvaluation(7, 45.25, "|0.027000");
    TableModel* model = dm.qAvaliacoes();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers.append(model->headerData(c, Qt::Horizontal).toString());
    // Headers are read in column order, one for each visible column. This fixes both the count
    // (24) and the order of the grid's columns.
    QCOMPARE(headers,
             QStringList({"Avaliação",       "Avaliado",   "Apelido",   "Modalidade",    "Posição",
                          "Grupo",           "Temporada",  "Protocolo", "Tipo do Teste", "Tipo do Ergômetro",
                          "Aquisição da FC", "Data",       "Idade",     "Sexo",          "Peso",
                          "Altura",          "FC Repouso", "% Gordura", "Indivíduo",     "FC Limiar 1",
                          "FC Limiar 2",     "VO2 Máximo", "Avaliador", "Observações"}));
    QCOMPARE(model->displayText(0, "Avaliacao"), QString("7"));
    QCOMPARE(model->displayText(0, "NomeAvaliado"), QString("ANA SILVA"));
    QCOMPARE(model->displayText(0, "Posicao"), QString("LIBERO"));
    // Height is shown with two decimals and a decimal comma, so 1.7 becomes "1,70".
    QCOMPARE(model->displayText(0, "Altura"), QString("1,70"));
    QCOMPARE(model->displayText(0, "NomeProtocolo"), QString("RAMPA"));
    QCOMPARE(model->displayText(0, "Data"), QString("14/03/2024"));
    QCOMPARE(model->displayText(0, "Sexo"), QString("MASCULINO"));
    QCOMPARE(model->displayText(0, "Peso"), QString("70,5"));
    QCOMPARE(model->displayText(0, "FCLimiar"), QString("150"));
    // Maximum VO2 gets one decimal, so 45.25 is shown as "45,3".
    QCOMPARE(model->displayText(0, "VO2Maximo"), QString("45,3"));
    // No evaluator 1 is registered: the lookup shows nothing.
    QCOMPARE(model->displayText(0, "NomeAvaliador"), QString());
    // Hidden columns stay reachable by name.
    QCOMPARE(model->columnOf("Avaliador"), -1);
    // value() reads the field by name whatever the column layout. The evaluation refers to
    // evaluator 1.
    QCOMPARE(model->value(0, "Avaliador").toString(), QString("1"));
    // The shown date "14/03/2024" drops the time, but the stored value keeps it: value() returns
    // the full QDateTime with 09:30.
    QCOMPARE(model->value(0, "Data").toDateTime(), QDateTime(QDate(2024, 3, 14), QTime(9, 30)));
    // The component name is the model's name followed by the field name.
    QCOMPARE(model->componentName("NomeAvaliado"), QString("qAvaliacoesNomeAvaliado"));
}

void TestModels::protocolGridShowsItsFirstStage()
{
    TfrmDM& dm = m_store->dm;
    // One TProtocolo is reused for both saves. Fields not set again before the second save, such
    // as UnidCarga and DuracaoTotal, carry over from the first protocol.
    TProtocolo protocolo;
    protocolo.Protocolo = 1;
    protocolo.Nome = "BALKE";
    protocolo.TipoErgometro = u'C';
    protocolo.TipoEstagio = u'R';
    protocolo.NumEstagios = 2;
    protocolo.UnidCarga = "kgfm";
    protocolo.DuracaoTotal = 240;
    // Only stage 1 feeds the protocol grid. Stage 2's load of 88.2 is checked later, through the
    // stage grid.
    protocolo.Estagios[1] = {120, 120, 58.8, 1, 0.5, 60, 0, 0};
    protocolo.Estagios[2] = {120, 240, 88.2, 1.5, 0.5, 60, 0, 0};
    QVERIFY(dm.SaveProtocolo(protocolo, true));
    protocolo.Protocolo = 2;
    protocolo.Nome = "ESTEIRA LIVRE";
    protocolo.TipoErgometro = u'E';
    protocolo.TipoEstagio = u'I';
    protocolo.NumEstagios = 1;
    protocolo.Estagios[1] = {60, 60, 8, 0, 1, 0, 2.5, 0.5};
    QVERIFY(dm.SaveProtocolo(protocolo, true));

    TableModel* model = dm.qProtocolos();
    QCOMPARE(model->rowCount(), 2);
    // The one-letter codes are shown as text: 'C' as "CICLO", 'E' as "ESTEIRA", 'R' as "Regular"
    // and 'I' as "Irregular".
    QCOMPARE(model->displayText(0, "TipoErgometro"), QString("CICLO"));
    QCOMPARE(model->displayText(1, "TipoErgometro"), QString("ESTEIRA"));
    QCOMPARE(model->displayText(0, "TipoEstagio"), QString("Regular"));
    QCOMPARE(model->displayText(1, "TipoEstagio"), QString("Irregular"));
    QCOMPARE(model->displayText(0, "Duracao"), QString("120"));
    // Loads are shown with two decimals and a comma, so 58.8 appears as "58,80".
    QCOMPARE(model->displayText(0, "Carga"), QString("58,80"));
    QCOMPARE(model->displayText(0, "CargaKgfm"), QString("1,00"));
    QCOMPARE(model->displayText(0, "RPM1"), QString("60"));
    QCOMPARE(model->displayText(1, "Inclinacao"), QString("2,50"));
    QCOMPARE(model->displayText(1, "InclinacaoIncr"), QString("0,50"));
    // The protocol's own RPM column is hidden. The grid shows the first stage's RPM1 instead,
    // under the header "RPM".
    QCOMPARE(model->columnOf("RPM"), -1);
    QCOMPARE(model->headerData(model->columnOf("Carga"), Qt::Horizontal).toString(), QString("Carga (W)"));
    QCOMPARE(model->headerData(model->columnOf("RPM1"), Qt::Horizontal).toString(), QString("RPM"));

    // The stage grid shows the protocol it was opened for, whatever the protocol grid read.
    QVERIFY(dm.openProtocolosEstagios(1));
    // Protocol 1 was saved with two stages, so there are two rows, and row 1 is stage 2.
    QCOMPARE(dm.qProtocolosEstagios()->rowCount(), 2);
    QCOMPARE(dm.qProtocolosEstagios()->displayText(1, "Carga"), QString("88,20"));
}

void TestModels::samplesFollowTheChosenEvaluation()
{
    // Both evaluations are stored before any sample grid is opened, so the grid has to pick out
    // the rows of the chosen one only.
    storeEvaluation(1, 40, "|0", {10, 20});
    storeEvaluation(2, 40, "|0", {10, 20, 30});
    TfrmDM& dm = m_store->dm;
    // Storing samples does not fill the grid: it has no rows until an evaluation is chosen.
    QCOMPARE(dm.qAvaliacoesDados()->rowCount(), 0);
    QVERIFY(dm.openAvaliacoesDados(2));
    QCOMPARE(dm.qAvaliacoesDados()->rowCount(), 3);
    QCOMPARE(dm.qAvaliacoesDados()->fieldAt(0).name, QString("SeqAmostra"));
    // Row 2 is the third sample of evaluation 2. Its VE and FC come from the fixture's evaluation,
    // shown with one decimal and with none.
    QCOMPARE(dm.qAvaliacoesDados()->displayText(2, "VE"), QString("20,8"));
    QCOMPARE(dm.qAvaliacoesDados()->displayText(0, "FC"), QString("91"));
    // Opening evaluation 1 replaces the rows instead of adding to them, giving 2 rows, not 5.
    QVERIFY(dm.openAvaliacoesDados(1));
    QCOMPARE(dm.qAvaliacoesDados()->rowCount(), 2);
}

QTEST_GUILESS_MAIN(TestModels)
#include "test_models.moc"
