/*
 * Tests the functions that fill a TGrafico for the live acquisition graph, the threshold graph,
 * single-variable column graphs and the six report images. Each setup is checked for its shared
 * time axis, its drawing style and its ordered list of curve codes. Each curve is checked for its
 * title, number format, preset maximum and colour. The live graph takes its curves from
 * LiveGraphCurves, which LiveGraphCurvesFrom reads from a station settings file. Series arrays are
 * read from index 1, the first curve.
 */
#include "graphs/graphsetups.h"
#include "store/settings.h"
#include "support/files.h"
#include "support/stricttest.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Walks series 1 through count, so index 0 is never read and the codes come out in the order the
// curves were set.
QList<int> Codes(const TGrafico& graph)
{
    QList<int> codes;
    for (int s = 1; s <= graph.vertical.count; ++s)
        codes.append(graph.vertical.series[static_cast<std::size_t>(s)].code);
    return codes;
}

// All the setups share one time axis: a single horizontal series with code 1, titled Tempo, short
// name min and label divisor 60. Only the label format and the preset maximum vary between
// callers.
void CheckTimeAxis(const TGrafico& graph, const QString& labelFormat, double preset)
{
    QVERIFY(graph.inUse);
    QCOMPARE(graph.pointSource, QChar(u'C'));
    QCOMPARE(graph.horizontalQuantity, QChar(u'T'));
    QCOMPARE(graph.horizontal.count, 1);
    const TSerie& time = graph.horizontal.series[1];
    QCOMPARE(time.code, quint16(1));
    QCOMPARE(time.title, QStringLiteral("Tempo"));
    QCOMPARE(time.shortName, QStringLiteral("min"));
    QCOMPARE(time.labelDivisor, quint16(60));
    QCOMPARE(time.labelFormat, labelFormat);
    QCOMPARE(time.observedMax, preset);
}

} // namespace

class TestGraphSetups : public StrictTest
{
    Q_OBJECT

private slots:
    void liveGraph_data();
    void liveGraph();
    void liveCurvesFromTheSettings_data();
    void liveCurvesFromTheSettings();
    void thresholdGraph_data();
    void thresholdGraph();
    void columnGraph_data();
    void columnGraph();
    void columnGraphRefusesOtherCodes();
    void reportGraphs_data();
    void reportGraphs();
};

void TestGraphSetups::liveGraph_data()
{
    QTest::addColumn<bool>("ve4");
    QTest::addColumn<bool>("fc");
    QTest::addColumn<bool>("vo2");
    QTest::addColumn<bool>("fcMed");
    QTest::addColumn<QList<int>>("codes");

    // 8 and 10 appear in every row, with ve and veMed left as LiveGraphCurves starts them. The
    // mean heart rate, 32, goes right after FC, 13, and before 16. The last row shows that fcMed
    // adds nothing when fc is off.
    QTest::newRow("defaults") << false << true << false << false << QList<int>{8, 10, 13};
    QTest::newRow("all five") << true << true << true << false << QList<int>{8, 10, 11, 13, 16};
    QTest::newRow("with the mean heart rate")
        << true << true << true << true << QList<int>{8, 10, 11, 13, 32, 16};
    QTest::newRow("mean heart rate needs FC") << false << false << false << true << QList<int>{8, 10};
}

void TestGraphSetups::liveGraph()
{
    QFETCH(bool, ve4);
    QFETCH(bool, fc);
    QFETCH(bool, vo2);
    QFETCH(bool, fcMed);
    QFETCH(QList<int>, codes);

    LiveGraphCurves curves;
    curves.ve4 = ve4;
    curves.fc = fc;
    curves.vo2 = vo2;
    curves.fcMed = fcMed;
    auto graph = std::make_unique<TGrafico>();
    SetupLiveGraph(*graph, curves);

    CheckTimeAxis(*graph, QStringLiteral("%5.1f"), 900);
    QCOMPARE(graph->style, QStringLiteral("C1"));
    QCOMPARE(graph->title, QString());
    QCOMPARE(Codes(*graph), codes);
    QVERIFY(graph->legendShown);
    QCOMPARE(graph->legendRows, qint16(1));
    // The legend has one row and one column per curve, so the six-curve row expects six columns.
    QCOMPARE(int(graph->legendColumns), codes.size());

    // Each curve present is checked against its own fixed look. The live FC preset is 250, while
    // the threshold graph below uses 200.
    for (int s = 1; s <= graph->vertical.count; ++s) {
        const TSerie& serie = graph->vertical.series[static_cast<std::size_t>(s)];
        switch (serie.code) {
        case VarVE:
            QCOMPARE(serie.title, QStringLiteral("VE (l/min)"));
            QCOMPARE(serie.valueFormat, QStringLiteral("%6.1f"));
            QCOMPARE(serie.observedMax, 100.0);
            QCOMPARE(serie.colour, ColorRGB(0, 0, 160));
            break;
        case VarVEMed:
            QCOMPARE(serie.title, QStringLiteral("VE Média Min. (l/min)"));
            QCOMPARE(serie.shortName, QStringLiteral("VE Méd."));
            QCOMPARE(serie.colour, ColorRGB(0, 128, 255));
            break;
        case VarVE4:
            QCOMPARE(serie.valueFormat, QStringLiteral("%6.3f"));
            QCOMPARE(serie.observedMax, 10.0);
            break;
        case VarFC:
            QCOMPARE(serie.title, QStringLiteral("FC (bpm)"));
            QCOMPARE(serie.observedMax, 250.0);
            QCOMPARE(serie.colour, ColorRGB(255, 0, 0));
            break;
        case VarFCMed:
            QCOMPARE(serie.title, QStringLiteral("FC Med (bpm)"));
            QCOMPARE(serie.observedMax, 200.0);
            QCOMPARE(serie.colour, ColorRGB(72, 72, 255));
            break;
        case VarVO2RelCarga:
            QCOMPARE(serie.title, QStringLiteral("VO2 (ml.kg.min-1)"));
            QCOMPARE(serie.colour, ColorRGB(0, 128, 0));
            break;
        }
    }
}

void TestGraphSetups::liveCurvesFromTheSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("expected"); // ve, veMed, ve4, fc, vo2, fcMed

    // A missing file turns on VE, VE mean and FC. Keys change only what they name, and
    // AquisicaoFCMed=1 still gives no mean FC when GraficoFC=0 turns FC off.
    QTest::newRow("no keys") << QByteArray() << QList<bool>{true, true, false, true, false, false};
    QTest::newRow("every curve") << QByteArray("[Parametros]\nGraficoVE4=1\nGraficoVO2=1\nAquisicaoFCMed=1\n")
                                 << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("no FC, no mean FC")
        << QByteArray("[Parametros]\nGraficoVE=0\nGraficoFC=0\nAquisicaoFCMed=1\n")
        << QList<bool>{false, true, false, false, false, false};
}

void TestGraphSetups::liveCurvesFromTheSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aerion.conf"));
    // The empty row writes no file, so StationSettings reads from a path that does not exist.
    if (!file.isEmpty())
        QVERIFY(WriteFile(path, file));
    const LiveGraphCurves curves = LiveGraphCurvesFrom(StationSettings(path));
    QCOMPARE((QList<bool>{curves.ve, curves.veMed, curves.ve4, curves.fc, curves.vo2, curves.fcMed}),
             expected);
}

void TestGraphSetups::thresholdGraph_data()
{
    QTest::addColumn<bool>("ve4");
    QTest::addColumn<bool>("showFC");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<int>>("codes");

    // A single curve, 8 or 11, draws with style L, and adding FC, 13, switches the graph to C1. No
    // threshold graph shows a legend.
    QTest::newRow("VE") << false << false << "L" << QList<int>{8};
    QTest::newRow("VE4") << true << false << "L" << QList<int>{11};
    QTest::newRow("VE and FC") << false << true << "C1" << QList<int>{8, 13};
}

void TestGraphSetups::thresholdGraph()
{
    QFETCH(bool, ve4);
    QFETCH(bool, showFC);
    QFETCH(QString, style);
    QFETCH(QList<int>, codes);

    auto graph = std::make_unique<TGrafico>();
    SetupThresholdGraph(*graph, ve4, showFC);
    CheckTimeAxis(*graph, QStringLiteral("%5.1f"), 900);
    QCOMPARE(graph->style, style);
    QCOMPARE(Codes(*graph), codes);
    QVERIFY(!graph->legendShown);
    QCOMPARE(graph->title, QString());
    // With FC, it is the second curve, preset at 200.
    if (showFC)
        QCOMPARE(graph->vertical.series[2].observedMax, 200.0);
}

void TestGraphSetups::columnGraph_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("preset");
    QTest::addColumn<TColor>("colour");

    // Code 1 is titled in W for a cycle and in Km/h otherwise. Presets are 1.0 for most curves,
    // 100 for incline and percentages, and 0 for VE4. Curves without a colour of their own are
    // orange.
    const TColor orange = ColorRGB(255, 128, 0);
    QTest::newRow("load, cycle") << 1 << true << "Carga (W)"
                                 << "%6.1f" << 1.0 << orange;
    QTest::newRow("load, treadmill") << 1 << false << "Carga (Km/h)"
                                     << "%6.1f" << 1.0 << orange;
    QTest::newRow("incline") << 3 << false << "Inclinação (%)"
                             << "%6.0f" << 100.0 << orange;
    QTest::newRow("distance") << 5 << false << "Distância Percorrida na Esteira (m)"
                              << "%6.2f" << 1.0 << orange;
    QTest::newRow("VE") << 8 << false << "VE  (l/min)"
                        << "%6.1f" << 1.0 << ColorRGB(0, 0, 160);
    QTest::newRow("VE mean") << 10 << false << "VE Média Minuto "
                             << "%6.1f" << 1.0 << ColorRGB(0, 128, 255);
    QTest::newRow("VE4") << 11 << false << "VE4 "
                         << "%6.3f" << 0.0 << ColorRGB(128, 0, 128);
    QTest::newRow("FC") << 13 << false << "FC (bpm)"
                        << "%6.0f" << 1.0 << ColorRGB(255, 0, 0);
    QTest::newRow("FC difference") << 14 << false << "Diferença FC (bpm)"
                                   << "%6.0f" << 1.0 << orange;
    QTest::newRow("VO2 from the load") << 16 << false << "VO2 Relativo pela Carga (ml.kg.min-1)"
                                       << "%6.1f" << 1.0 << ColorRGB(0, 128, 0);
    QTest::newRow("VO2 absolute") << 19 << false << "VO2 Absoluto (l.min-1)"
                                  << "%6.2f" << 1.0 << orange;
    QTest::newRow("MET") << 25 << false << "MET "
                         << "%6.1f" << 1.0 << orange;
    QTest::newRow("% glycogen") << 26 << false << "% Glicogênio (%)"
                                << "%6.0f" << 100.0 << orange;
    QTest::newRow("% threshold FC") << 31 << false << "% FC Limiar (%)"
                                    << "%6.0f" << 100.0 << orange;
}

void TestGraphSetups::columnGraph()
{
    QFETCH(int, code);
    QFETCH(bool, cycle);
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(double, preset);
    QFETCH(TColor, colour);

    auto graph = std::make_unique<TGrafico>();
    // Returns true for a code it knows. The graph title must equal the curve's title and short
    // name joined by one space, so the double space in "VE  (l/min)" and the trailing one in "VE4
    // " are part of what is expected.
    QVERIFY(SetupColumnGraph(*graph, code, cycle));
    CheckTimeAxis(*graph, QStringLiteral("%5.1f"), 900);
    QCOMPARE(graph->style, QStringLiteral("L"));
    QCOMPARE(graph->title, title);
    QCOMPARE(Codes(*graph), QList<int>{code});
    const TSerie& s = graph->vertical.series[1];
    QCOMPARE(s.title + u' ' + s.shortName, title);
    QCOMPARE(s.valueFormat, format);
    QCOMPARE(s.observedMax, preset);
    QCOMPARE(s.colour, colour);
    QVERIFY(!graph->legendShown);
}

void TestGraphSetups::columnGraphRefusesOtherCodes()
{
    auto graph = std::make_unique<TGrafico>();
    QVERIFY(SetupColumnGraph(*graph, VarVE, false));
    // After a working VE setup, each of these codes returns false and leaves the single VE curve
    // as it was. This includes 32, which the live graph does use.
    for (const int code : {0, 32, 40}) {
        QVERIFY(!SetupColumnGraph(*graph, code, false));
        QCOMPARE(Codes(*graph), QList<int>{VarVE});
    }
}

void TestGraphSetups::reportGraphs_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("preset");
    QTest::addColumn<TColor>("colour");

    // Images 1 to 6 show codes 8, 11, 16, 13, 19 and 20. Here code 19 is teal (0, 128, 128), where
    // its column graph is orange.
    QTest::newRow("1") << 1 << 8 << "VE  (l/min)"
                       << "%6.1f" << 1.0 << ColorRGB(0, 0, 160);
    QTest::newRow("2") << 2 << 11 << "VE4 "
                       << "%6.3f" << 0.0 << ColorRGB(128, 0, 128);
    QTest::newRow("3") << 3 << 16 << "VO2 Relativo pela Carga (ml.kg.min-1)"
                       << "%6.1f" << 1.0 << ColorRGB(0, 128, 0);
    QTest::newRow("4") << 4 << 13 << "FC (bpm)"
                       << "%6.0f" << 1.0 << ColorRGB(255, 0, 0);
    QTest::newRow("5") << 5 << 19 << "VO2 Absoluto (l.min-1)"
                       << "%6.2f" << 1.0 << ColorRGB(0, 128, 128);
    QTest::newRow("6") << 6 << 20 << "Gasto Energético (kcal)"
                       << "%6.2f" << 1.0 << ColorRGB(255, 128, 0);
}

void TestGraphSetups::reportGraphs()
{
    QFETCH(int, image);
    QFETCH(int, code);
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(double, preset);
    QFETCH(TColor, colour);

    // Each graph follows the ones before it, as the report draws them.
    auto graph = std::make_unique<TGrafico>();
    // Runs the setups for image 1 up to the tested one on the same graph, so each setup must fully
    // replace what the earlier image left and must leave drawnOnce false.
    for (int i = 1; i <= image; ++i)
        SetupReportGraph(*graph, i);
    QCOMPARE(graph->style, QStringLiteral("L"));
    // Report axes label whole units with %5.0f, where the other setups use one decimal.
    QCOMPARE(graph->horizontal.series[1].labelFormat, QStringLiteral("%5.0f"));
    QCOMPARE(graph->horizontal.series[1].labelDivisor, quint16(60));
    QCOMPARE(graph->title, title);
    QCOMPARE(Codes(*graph), QList<int>{code});
    const TSerie& s = graph->vertical.series[1];
    QCOMPARE(s.valueFormat, format);
    QCOMPARE(s.observedMax, preset);
    QCOMPARE(s.colour, colour);
    QVERIFY(!graph->drawnOnce);
}

QTEST_MAIN(TestGraphSetups)
#include "test_graphsetups.moc"
