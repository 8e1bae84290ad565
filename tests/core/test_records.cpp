/*
 * Checks the clearing and filling of test records and protocols. Helpers build a record whose
 * header and samples hold non-zero values, and a protocol whose slots hold stages distinct from
 * those being filled. Any slot left behind or wrongly cleared then shows on comparison. The stage
 * checks map sample times onto the stage ends of a protocol.
 */
#include "core/records.h"
#include "core/stages.h"
#include "support/stricttest.h"

#include <QTest>
#include <memory>

namespace {

// Every field of a sample not zero, so that clearing shows.
TAmostra Filled(int k)
{
    TAmostra a;
    a.SeqAmostra = k;
    a.Estagio = 3;
    a.Carga = 12.5;
    a.VEBruto = 40;
    a.VE = 41;
    a.FC = 150;
    a.DifFC = -2;
    a.PFCLimiar = 99;
    a.TempoTotal = 10 * k;
    return a;
}

std::unique_ptr<TDados> DirtyDados()
{
    auto dados = std::make_unique<TDados>();
    dados->NumAmostras = 12;
    dados->Avaliacao = 7;
    dados->Data = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    dados->Avaliador = "3";
    dados->Idade = 40;
    dados->Sexo = u'F';
    dados->Peso = 61.5;
    dados->Individuo = "ATLETA";
    dados->Observacao = "obs";
    dados->FCLimiar = 160;
    dados->VO2Maximo = 48.2;
    for (int k = TAmostras::First; k <= TAmostras::Last; ++k)
        dados->Amostras[k] = Filled(k);
    return dados;
}

// Most fields derive from s, so stages built from different s never compare equal.
TEstagio Stage(int s)
{
    return TEstagio{60, 60 * s, 4.0 + s, 0.5 * s, 1.0, 50 + s, 1.0 * s, 0.5};
}

QList<TEstagio> Stages(int count)
{
    QList<TEstagio> stages;
    for (int s = 1; s <= count; ++s)
        stages.append(Stage(s));
    return stages;
}

// A protocol with every slot in use, to show what filling or clearing leaves behind.
TProtocolo FullProtocolo()
{
    // Stage(1000 + s) never matches the Stage(s) that FillProtocolo is given, so a leftover slot
    // can be told apart from a filled one.
    TProtocolo p;
    p.NumEstagios = MaxEstagios;
    for (int s = 1; s <= MaxEstagios; ++s)
        p.Estagios[s] = Stage(1000 + s);
    return p;
}

TProtocolo StagesEnding(const QList<int>& ends)
{
    // Only DuracaoFim is set, in slots 1 to ends.size().
    TProtocolo p;
    p.NumEstagios = static_cast<int>(ends.size());
    for (int s = 1; s <= ends.size(); ++s)
        p.Estagios[s].DuracaoFim = ends[s - 1];
    return p;
}

QList<int> Every10s(int samples)
{
    QList<int> times;
    for (int k = 1; k <= samples; ++k)
        times.append(10 * k);
    return times;
}

} // namespace

class TestRecords : public StrictTest
{
    Q_OBJECT

private slots:
    void clearAllZeroesHeaderAndEverySample();
    void clearHeaderLeavesSamples();
    void clearSamples_data();
    void clearSamples();
    void clearEstagios();
    void fillProtocolo_data();
    void fillProtocolo();
    void fillProtocoloHeader();
    void renumberedStages_data();
    void renumberedStages();
};

// ClearAll stamps Data with the current time, checked between two readings of the clock. It leaves
// a header equal to a default one with that Data and Sexo ' ', and every sample equal to a default
// TAmostra.
void TestRecords::clearAllZeroesHeaderAndEverySample()
{
    auto dados = DirtyDados();
    const QDateTime before = QDateTime::currentDateTime();
    ClearDados(*dados, ClearAll, TAmostras::First, MaxAmostras);

    QVERIFY(dados->Data >= before && dados->Data <= QDateTime::currentDateTime());
    TDadosHeader expected;
    expected.Data = dados->Data;
    QVERIFY(static_cast<const TDadosHeader&>(*dados) == expected);
    QCOMPARE(dados->Sexo, QChar(u' '));
    for (int k = TAmostras::First; k <= TAmostras::Last; ++k) {
        if (!(dados->Amostras[k] == TAmostra{}))
            QFAIL(qPrintable(QString("sample %1 not cleared").arg(k)));
    }
}

// ClearHeader ignores the sample range: it resets the header and sets Data to today, while sample
// 5 keeps its values.
void TestRecords::clearHeaderLeavesSamples()
{
    auto dados = DirtyDados();
    ClearDados(*dados, ClearHeader, 1, 10);
    QCOMPARE(dados->NumAmostras, 0);
    QVERIFY(dados->Avaliador.isEmpty());
    QCOMPARE(dados->Sexo, QChar(u' '));
    QCOMPARE(dados->Data.date(), QDate::currentDate());
    QVERIFY(dados->Amostras[5] == Filled(5));
}

// The range is clamped to the record's first and last samples, and a last before the first clears
// nothing (0 to -1 is empty). The header never changes.
void TestRecords::clearSamples_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("clearedFrom");
    QTest::addColumn<int>("clearedTo");
    QTest::newRow("a range") << 5 << 7 << 5 << 7;
    QTest::newRow("last before first") << 7 << 5 << 0 << -1;
    QTest::newRow("beyond the record") << -5 << 20000 << TAmostras::First << TAmostras::Last;
}

void TestRecords::clearSamples()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, clearedFrom);
    QFETCH(int, clearedTo);
    auto dados = DirtyDados();
    const TDadosHeader header = *dados;
    ClearDados(*dados, ClearSamples, first, last);
    QVERIFY(static_cast<const TDadosHeader&>(*dados) == header);
    for (int k = TAmostras::First; k <= TAmostras::Last; ++k) {
        const bool cleared = k >= clearedFrom && k <= clearedTo;
        if (!(dados->Amostras[k] == (cleared ? TAmostra{} : Filled(k))))
            QFAIL(qPrintable(QString("sample %1 wrong").arg(k)));
    }
}

// Slots from the given stage to MaxEstagios are reset, and the slot before it is kept.
void TestRecords::clearEstagios()
{
    TProtocolo p = FullProtocolo();
    ClearEstagios(4, p);
    QVERIFY(p.Estagios[3] == Stage(1003));
    for (int s = 4; s <= MaxEstagios; ++s)
        QVERIFY(p.Estagios[s] == TEstagio{});
}

// The number of stages kept is the smallest of the row's NumEstagios, the number of stage rows
// given, and 240. Every slot past them is cleared, including those the full protocol held.
void TestRecords::fillProtocolo_data()
{
    QTest::addColumn<int>("numEstagios");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("filled");
    QTest::newRow("240 stages") << 240 << 240 << 240;
    QTest::newRow("3 stages") << 3 << 3 << 3;
    QTest::newRow("more rows than stages") << 3 << 10 << 3;
    QTest::newRow("fewer rows than stages") << 5 << 3 << 3;
    QTest::newRow("more than 240 stages") << 300 << 300 << 240;
    QTest::newRow("no stages") << 0 << 2 << 0;
}

void TestRecords::fillProtocolo()
{
    QFETCH(int, numEstagios);
    QFETCH(int, rows);
    QFETCH(int, filled);
    TProtocolo p = FullProtocolo();
    ProtocoloRow row;
    row.NumEstagios = numEstagios;
    FillProtocolo(p, row, Stages(rows));
    QCOMPARE(p.NumEstagios, filled);
    for (int s = 1; s <= MaxEstagios; ++s)
        QVERIFY(p.Estagios[s] == (s <= filled ? Stage(s) : TEstagio{}));
}

// TipoErgometro and TipoEstagio take the first letter of the row's texts, 'C' from CICLO and 'F'
// from FIXO. An empty row leaves TipoErgometro a null QChar.
void TestRecords::fillProtocoloHeader()
{
    TProtocolo p;
    const ProtocoloRow row{12, "BALKE", "CICLO", "FIXO", 2, "kgfm", 120};
    FillProtocolo(p, row, Stages(2));
    QCOMPARE(p.Protocolo, 12);
    QCOMPARE(p.Nome, "BALKE");
    QCOMPARE(p.TipoErgometro, QChar(u'C'));
    QCOMPARE(p.TipoEstagio, QChar(u'F'));
    QCOMPARE(p.UnidCarga, "kgfm");
    QCOMPARE(p.DuracaoTotal, 120);

    FillProtocolo(p, ProtocoloRow{}, {});
    QVERIFY(p.TipoErgometro.isNull());
}

// A sample belongs to the stage whose end it reaches, so a sample at 60 s is still in stage 1. It
// moves at most one stage per sample: at 30 s, with stage 1 ending at 10 s, it goes only to stage
// 2.
void TestRecords::renumberedStages_data()
{
    QTest::addColumn<QList<int>>("ends");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("10 s samples, stages to 60 and 120")
        << QList<int>{60, 120} << Every10s(12) << QList<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    // Stages past the last one end at 0: each later sample counts one stage on.
    QTest::newRow("samples past the last stage")
        << QList<int>{60, 120} << Every10s(14) << QList<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 4};
    QTest::newRow("one stage per sample at most")
        << QList<int>{10, 20, 30, 40} << QList<int>{30, 60} << QList<int>{2, 3};
    QTest::newRow("no samples") << QList<int>{60} << QList<int>{} << QList<int>{};
}

void TestRecords::renumberedStages()
{
    QFETCH(QList<int>, ends);
    QFETCH(QList<int>, times);
    QFETCH(QList<int>, expected);
    QCOMPARE(RenumberedStages(StagesEnding(ends), times), expected);
}

QTEST_APPLESS_MAIN(TestRecords)
#include "test_records.moc"
