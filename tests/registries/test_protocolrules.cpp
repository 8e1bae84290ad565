// The protocol editor's rules on their own: stage derivation, field checks, durations,
// conversions for storing, and the row search of the registry lists.

#include "registries/protocolrules.h"
#include "registries/rowsearch.h"
#include "store/tablemodel.h"
#include "support/stricttest.h"

#include <QTest>
#include <cmath>

namespace {

// Builds protocol number 1 with the given ergometer, stage kind, unit and stage count. Every stage
// is left at its default values.
TProtocolo Protocol(QChar ergometro, QChar estagio, const QString& unidade, int estagios)
{
    TProtocolo p;
    p.Protocolo = 1;
    p.TipoErgometro = ergometro;
    p.TipoEstagio = estagio;
    p.UnidCarga = unidade;
    p.NumEstagios = estagios;
    return p;
}

// Stands for a stage as its fields show it. The incline values default to 0, which suits cycle
// stages.
EstagioShown Shown(int duracao, const QString& unidade, double carga, double incr, int rpm, double incl = 0,
                   double inclIncr = 0)
{
    return {duracao, unidade, carga, incr, rpm, incl, inclIncr};
}

} // namespace

class TestProtocolRules : public StrictTest
{
    Q_OBJECT

private slots:
    // Storing stage 1 of a regular protocol and completing it derives stages 2 to 5. Each stage
    // adds 0,5 kgf, gets watts as kgf × 0,98 × 60 and gets a cumulative end time. Stage 6, beyond
    // the count, stays empty.
    void regularKgfmStagesAndStoredValues()
    {
        TProtocolo p = Protocol(u'C', u'R', UnidKgfm, 5);
        StoreEstagio(p, 1, Shown(120, UnidKgfm, 1.0, 0.5, 60));
        CompleteForSaving(p);
        const double kgf[] = {1.0, 1.5, 2.0, 2.5, 3.0};
        const double watts[] = {58.8, 88.2, 117.6, 147.0, 176.4};
        for (int s = 1; s <= 5; ++s) {
            QCOMPARE(p.Estagios[s].CargaKgfm, kgf[s - 1]);
            QVERIFY(std::abs(p.Estagios[s].Carga - watts[s - 1]) < 1e-9);
            QCOMPARE(p.Estagios[s].DuracaoFim, 120 * s);
            QCOMPARE(p.Estagios[s].RPM, 60);
        }
        QCOMPARE(p.DuracaoTotal, 600);
        QCOMPARE(p.Estagios[6], TEstagio{});
    }

    // From watts the brake load is watts / 0,98 / rpm: 50 / 0,98 / 50 ≈ 1,0204 kgf. Stage 5 is 50
    // + 4 × 25 = 150 W.
    void wattsGiveTheBrakeLoad()
    {
        TProtocolo p = Protocol(u'C', u'R', UnidWatts, 5);
        StoreEstagio(p, 1, Shown(120, UnidWatts, 50, 25, 50));
        CompleteForSaving(p);
        QCOMPARE(p.Estagios[1].Carga, 50.0);
        QVERIFY(std::abs(p.Estagios[1].CargaKgfm - 50 / 0.98 / 50) < 1e-12);
        QVERIFY(std::abs(p.Estagios[1].CargaKgfm - 1.0204) < 1e-4);
        QCOMPARE(p.Estagios[5].Carga, 150.0);
    }

    // Speed and incline both rise from stage 1: 6 + 2 × 1 = 8 km/h and 2 + 2 × 0,5 = 3. A
    // treadmill stage has no brake load.
    void treadmillDerivesSpeedAndIncline()
    {
        TProtocolo p = Protocol(u'E', u'R', UnidKmh, 3);
        StoreEstagio(p, 1, Shown(60, UnidKmh, 6, 1, 0, 2, 0.5));
        CompleteForSaving(p);
        QCOMPARE(p.Estagios[3].Carga, 8.0);
        QCOMPARE(p.Estagios[3].Inclinacao, 3.0);
        QCOMPARE(p.Estagios[3].CargaKgfm, 0.0);
    }

    // A cycle stage asking for watts at 0 rpm has no brake load: such a protocol is refused,
    // unless the stage asks for 0 W (which is 0 kgf). Nothing ever divides by 0 rpm.
    void zeroCadence_data()
    {
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<double>("carga");
        QTest::addColumn<int>("refusedStage");
        QTest::addColumn<double>("carga2");
        QTest::addColumn<double>("kgf2");
        QTest::newRow("watts above 0") << UnidWatts << 80.0 << 2 << 80.0 << 0.0;
        QTest::newRow("0 watts") << UnidWatts << 0.0 << 0 << 0.0 << 0.0;
        QTest::newRow("kgfm") << UnidKgfm << 2.0 << 0 << 0.0 << 2.0;
    }
    // Stage 2 is given its load directly and keeps the default cadence of 0. EstagioSemConversao
    // returns the number of the stage that cannot be converted, or 0 when every stage can be. In
    // the kgfm row, 2 kgf at 0 rpm gives 0 W.
    void zeroCadence()
    {
        QFETCH(QString, unidade);
        QFETCH(double, carga);
        QFETCH(int, refusedStage);
        QFETCH(double, carga2);
        QFETCH(double, kgf2);
        TProtocolo p = Protocol(u'C', u'I', unidade, 2);
        StoreEstagio(p, 1, Shown(60, unidade, 50, 0, 60));
        SetCargaNaUnidade(p.Estagios[2], unidade, carga);
        p.Estagios[2].Duracao = 60;
        QCOMPARE(EstagioSemConversao(p), refusedStage);
        CompleteForSaving(p);
        QVERIFY(std::isfinite(p.Estagios[2].Carga) && std::isfinite(p.Estagios[2].CargaKgfm));
        QCOMPARE(p.Estagios[2].Carga, carga2);
        QCOMPARE(p.Estagios[2].CargaKgfm, kgf2);
    }

    // Each row gives the texts of the four fields, a flag passed three times to the form (as given
    // and once negated), the cadence and the stage count.
    void stageChecks_data()
    {
        QTest::addColumn<QString>("carga");
        QTest::addColumn<QString>("cargaIncr");
        QTest::addColumn<QString>("incl");
        QTest::addColumn<QString>("inclIncr");
        QTest::addColumn<bool>("treadmillNotLast");
        QTest::addColumn<int>("rpm");
        QTest::addColumn<int>("estagios");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("treadmill without increments") << "8,00"
                                                      << "0,00"
                                                      << "1,00"
                                                      << "0,00" << true << 0 << 3 << false;
        QTest::newRow("treadmill raising speed") << "8,00"
                                                 << "1,00"
                                                 << "1,00"
                                                 << "0,00" << true << 0 << 3 << true;
        QTest::newRow("treadmill raising incline") << "8,00"
                                                   << "0,00"
                                                   << "1,00"
                                                   << "0,50" << true << 0 << 3 << true;
        QTest::newRow("single stage at 0") << "0,00"
                                           << "0,00"
                                           << "0,00"
                                           << "0,00" << false << 60 << 1 << false;
        QTest::newRow("single stage above 0") << "1,00"
                                              << "0,00"
                                              << "0,00"
                                              << "0,00" << false << 60 << 1 << true;
        QTest::newRow("two stages from 0") << "0,00"
                                           << "1,00"
                                           << "0,00"
                                           << "0,00" << false << 60 << 2 << true;
        QTest::newRow("cycle without cadence") << "1,00"
                                               << "1,00"
                                               << "0,00"
                                               << "0,00" << false << 0 << 2 << false;
        // Two commas make the load text unreadable, so the stage is refused.
        QTest::newRow("load not a number") << "1,2,3"
                                           << "1,00"
                                           << "0,00"
                                           << "0,00" << false << 60 << 2 << false;
        QTest::newRow("incline not a number") << "8,00"
                                              << "1,00"
                                              << "x"
                                              << "0,00" << true << 0 << 3 << false;
    }
    void stageChecks()
    {
        QFETCH(QString, carga);
        QFETCH(QString, cargaIncr);
        QFETCH(QString, incl);
        QFETCH(QString, inclIncr);
        QFETCH(bool, treadmillNotLast);
        QFETCH(int, rpm);
        QFETCH(int, estagios);
        QFETCH(bool, accepted);
        // The sixth value tells whether more than one stage exists.
        EstagioForm form{carga,
                         cargaIncr,
                         incl,
                         inclIncr,
                         rpm,
                         estagios > 1,
                         treadmillNotLast,
                         treadmillNotLast,
                         !treadmillNotLast};
        QCOMPARE(EstagioAceitavel(form, estagios), accepted);
    }

    // The field column picks a rule from the array in fieldExits, in this order: duration, load,
    // load increment, incline, incline increment. An empty duration shows 30, and an empty load
    // shows 0,00. Loads are rounded to two decimals, so 1234,567 becomes 1234,57. An incline of
    // 100 passes while 100,5 is refused, and an incline increment of 101 is refused. On an error
    // the text is kept as typed.
    void fieldExits_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        QTest::newRow("duration empty") << 0 << ""
                                        << "30"
                                        << "";
        QTest::newRow("duration 60") << 0 << "60"
                                     << "60"
                                     << "";
        QTest::newRow("duration 45") << 0 << "45"
                                     << "45" << DuracaoMultiplaText;
        QTest::newRow("load empty") << 1 << ""
                                    << "0,00"
                                    << "";
        QTest::newRow("load 1") << 1 << "1"
                                << "1,00"
                                << "";
        QTest::newRow("load 1234,567") << 1 << "1234,567"
                                       << "1234,57"
                                       << "";
        QTest::newRow("load two commas") << 1 << "1,2,3"
                                         << "1,2,3" << CargaInvalidaText;
        QTest::newRow("increment two commas") << 2 << "1,,0"
                                              << "1,,0" << CargaIncrInvalidaText;
        QTest::newRow("incline 100") << 3 << "100"
                                     << "100,00"
                                     << "";
        QTest::newRow("incline 100,5") << 3 << "100,5"
                                       << "100,5" << InclinacaoInvalidaText;
        QTest::newRow("incline increment 101") << 4 << "101"
                                               << "101" << InclinacaoIncrInvalidaText;
    }
    void fieldExits()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        // The order of this array matches the field numbers used in the data rows.
        FieldExit (*const rules[])(const QString&) = {DuracaoExit, CargaExit, CargaIncrExit, InclinacaoExit,
                                                      InclinacaoIncrExit};
        const FieldExit exit = rules[field](typed);
        QCOMPARE(exit.text, shown);
        QCOMPARE(exit.error, error);
    }

    // In a regular protocol every stage has the current duration: 60 × 1440 s equals
    // MaxDuracaoTotal, while 60 × 1470 s is over it.
    void totalDuration()
    {
        TProtocolo regular = Protocol(u'C', u'R', UnidKgfm, 60);
        QCOMPARE(DuracaoTotal(regular, 1, 1440), MaxDuracaoTotal);
        QVERIFY(DuracaoTotal(regular, 1, 1470) > MaxDuracaoTotal);
        TProtocolo irregular = Protocol(u'C', u'I', UnidKgfm, 3);
        for (int s = 1; s <= 3; ++s)
            irregular.Estagios[s].Duracao = 60 * s;
        // The current stage counts with the value in its field.
        QCOMPARE(DuracaoTotal(irregular, 2, 30), 60 + 30 + 180);
    }

    // Asking to follow the last stage copies stage 3's 180 s and 53 rpm into the new stages. Their
    // loads continue by the 0,5 increment: 3,5 and then 4,0.
    void moreStagesFollowTheLastOnRequest()
    {
        TProtocolo p = Protocol(u'C', u'I', UnidKgfm, 3);
        for (int s = 1; s <= 3; ++s)
            p.Estagios[s] = TEstagio{60 * s, 0, 0, 1.0 * s, 0.5, 50 + s, 0, 0};
        const TProtocolo before = p;
        SetNumEstagios(p, 5, true);
        for (int s = 1; s <= 3; ++s)
            QCOMPARE(p.Estagios[s], before.Estagios[s]);
        QCOMPARE(p.Estagios[4].Duracao, 180);
        QCOMPARE(p.Estagios[4].CargaKgfm, 3.5);
        QCOMPARE(p.Estagios[5].CargaKgfm, 4.0);
        QCOMPARE(p.Estagios[5].RPM, 53);
    }

    // Without following the last stage, stages dropped and added again come back empty. A count of
    // 0 is raised to 1.
    void fewerStagesAreCleared()
    {
        TProtocolo p = Protocol(u'C', u'I', UnidKgfm, 3);
        for (int s = 1; s <= 3; ++s)
            p.Estagios[s] = TEstagio{60, 0, 0, 1.0 * s, 0.5, 60, 0, 0};
        SetNumEstagios(p, 1, false);
        SetNumEstagios(p, 3, false);
        QCOMPARE(p.NumEstagios, 3);
        QCOMPARE(p.Estagios[2], TEstagio{});
        QCOMPARE(p.Estagios[3], TEstagio{});
        SetNumEstagios(p, 0, false);
        QCOMPARE(p.NumEstagios, 1);
    }

    void shownStageComparesAsShown()
    {
        TProtocolo p = Protocol(u'C', u'I', UnidKgfm, 2);
        p.Estagios[1] = TEstagio{60, 0, 0, 0.1, 0.2, 60, 0, 0};
        // Stage 2 is derived as 0,1 + 0,2, which is close to 0,3 but not equal to it.
        DeriveEstagios(p, 1); // 0,1 + 0,2 is not exactly 0,3 in binary
        // The comparison goes through the shown values, so a typed 0,3 matches the derived stage.
        // A different unit or load does not match.
        QVERIFY(SameAsStored(Shown(60, UnidKgfm, 0.3, 0.2, 60), p, 2));
        QVERIFY(!SameAsStored(Shown(60, UnidWatts, 0.3, 0.2, 60), p, 2));
        QVERIFY(!SameAsStored(Shown(60, UnidKgfm, -1, 0.2, 60), p, 2));
    }

    // The model holds four groups, three of whose names contain "SILVA" in some case.
    void searchWalksPastThePreviousMatch()
    {
        const auto field = [](const char* name, ColumnKind kind) {
            FieldDef def;
            def.name = QLatin1String(name);
            def.kind = kind;
            return def;
        };
        TableModel model(QStringLiteral("qGrupos"),
                         {field("Grupo", ColumnKind::Integer), field("Nome", ColumnKind::Text)});
        model.setRows({{0, "INDIVIDUAL"}, {1, "SILVA FC"}, {2, "Silva"}, {3, "SILVANO"}});
        // Each column of the row is put in brackets between slashes, so the search also finds a
        // number written as "[3]".
        QCOMPARE(RowSearchText(model, 1), QStringLiteral("/[1]\\/[SILVA FC]\\"));
        RowSearch search;
        QCOMPARE(search.next(model, 0, QStringLiteral("SILVA")), 1);
        // Again from the row found: that row is skipped, and exact case passes "Silva" by.
        QCOMPARE(search.next(model, 1, QStringLiteral("SILVA")), 3);
        // No row after row 3 matches, so the search returns -1.
        QCOMPARE(search.next(model, 3, QStringLiteral("SILVA")), -1);
        // After a restart the search can begin again from row 0; an empty text finds nothing.
        search.restart();
        QCOMPARE(search.next(model, 0, QStringLiteral("[3]")), 3);
        QCOMPARE(search.next(model, 0, QString()), -1);
    }
};

// The rules need no widgets, so no application object is created.
QTEST_APPLESS_MAIN(TestProtocolRules)
#include "test_protocolrules.moc"
