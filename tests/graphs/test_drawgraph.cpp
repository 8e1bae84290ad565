/*
 * Exercises DrawGraph on in-memory bitmaps. Each test builds a TGrafico through Graph and AddSerie
 * or the graph setups, and feeds it synthetic samples whose times and values make scales, geometry
 * and pixel positions come out at round numbers. After drawing, it checks both the state the
 * drawing leaves in the graph (geometry, scales, labels, counters) and single pixels of the image.
 * Live tests often draw again and again while raising NumAmostras, because the graph keeps state
 * between calls (next sample, point counts, drawn flag) that later calls build on. Expected
 * coordinates mostly follow from a 42 px left margin and a plotRight six pixels short of the
 * width.
 */
#include "core/format.h"
#include "core/rounding.h"
#include "graphs/drawgraph.h"
#include "graphs/graphscale.h"
#include "graphs/graphsetups.h"
#include "graphtesting.h"
#include "support/stricttest.h"

#include <QTest>

using namespace graphtesting;

namespace {

// Colour of the VE series; pixels are compared against it through ToQColor, so it must stay
// distinct from black, white and the other series' colours.
const TColor VEColour = ColorRGB(0, 0, 160);
// FC series colour, distinct from VEColour so legend and scale-label checks can tell the two
// series apart.
const TColor FCColour = ColorRGB(255, 0, 0);

// One series of code 9 (a plain double) with these values at 60 s, 120 s, ...
std::unique_ptr<TDados> Values(const QList<double>& values)
{
    // k counts from 1, hence values[k - 1]; sample k lies at 60·k s, so {12.1, 57.3} puts DifVE
    // 12.1 at 60 s and 57.3 at 120 s.
    return Samples(static_cast<int>(values.size()), [&values](TAmostra& a, int k) {
        a.TempoTotal = 60 * k;
        a.DifVE = values[k - 1];
    });
}

} // namespace

// Qt Test fixture: each private slot is one test, and each *_data slot supplies the rows for the
// slot of the same name.
class TestDrawGraph : public StrictTest
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void emptyGraphShowsThePresets_data();
    void emptyGraphShowsThePresets();
    void verticalScale_data();
    void verticalScale();
    void symmetricScaleHasItsZeroLineInTheMiddle();
    void timeSpan_data();
    void timeSpan();
    void liveTimeAxisWidensAndRedraws();
    void frameGridAndCurvePixels();
    void styleC1PutsEachSeriesOnItsDivisionLine();
    void legendTitleIsCutToItsColumn();
    void veMeanIsJoinedOnlyAtWholeMinutes();
    void liveDrawingTouchesOnlyTheNewSegment();
    void clearedPlotGetsTheSeriesScalesBack();
    void fullRedrawRequestRedrawsEverything();
    void fullRedrawFollowsANewBitmapSize();
    void droppedSamplesRestartTheCurves();
    void reportGraphsAfterTheFirstKeepTheirTimeLabels();
    void graphWithoutCurvesShowsItsTimeAxis();
    void timeLabelsNeverTouch_data();
    void timeLabelsNeverTouch();
    void resetLevels();
};

void TestDrawGraph::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("legendRows");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("plotBottom");
    QTest::addColumn<int>("legendTop");

    // 950×423 with no title or legend: top 5, plotBottom 407 = 423 − 16, and legendTop stays 0
    // because no legend box is laid out.
    QTest::newRow("plain") << QSize(950, 423) << QString() << "L" << 0 << 5 << 407 << 0;
    // A title moves the top from 5 to 23, while plotBottom is still height − 16 (230 − 16 = 214).
    QTest::newRow("title") << QSize(350, 230) << "VE"
                           << "L" << 0 << 23 << 214 << 0;
    // C1 adds 16 px above the plot (top 21), and one legend row puts legendTop at 422, with
    // plotBottom 14 px above it at 408.
    QTest::newRow("C1, legend") << QSize(800, 450) << QString() << "C1" << 1 << 21 << 408 << 422;
    // Title and C1 together give top 5 + 18 + 16 = 39; four legend rows lower legendTop to 371, 17
    // px per extra row, and plotBottom again sits 14 px above it.
    QTest::newRow("title, C1, 4 rows") << QSize(800, 450) << "T"
                                       << "C1" << 4 << 39 << 357 << 371;
}

void TestDrawGraph::layout()
{
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, style);
    QFETCH(int, legendRows);
    QFETCH(int, top);
    QFETCH(int, plotBottom);
    QFETCH(int, legendTop);

    // One VE series with preset 100 is enough for the whole layout to be computed.
    auto graph = Graph(style, title);
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    // legendShown follows legendRows, so rows with 0 check the layout without a legend box.
    graph->legendShown = legendRows > 0;
    graph->legendRows = static_cast<qint16>(legendRows);
    graph->legendColumns = 1;
    QImage image = WhiteBitmap(size);
    // Drawing with no samples still lays the graph out; the geometry read afterwards comes from
    // this call.
    const auto none = Samples(0, {});
    DrawGraph(image, GraphMode::Live, *none, *graph, GraphOutput::Screen);

    const GraphGeometry& g = graph->geometry;
    // right and bottom are the last pixel column and row, left is a fixed 42 px margin and
    // plotRight sits 6 px short of the width.
    QCOMPARE(g.right, size.width() - 1);
    QCOMPARE(g.bottom, size.height() - 1);
    QCOMPARE(g.left, 42);
    QCOMPARE(g.plotRight, size.width() - 6);
    QCOMPARE(g.top, top);
    QCOMPARE(g.plotBottom, plotBottom);
    QCOMPARE(g.plotWidth, g.plotRight - 42);
    QCOMPARE(g.plotHeight, plotBottom - top);
    QCOMPARE(g.legendTop, legendTop);
    if (legendRows > 0) {
        QCOMPARE(g.legendLeft, 5);
        QCOMPARE(g.legendRight, size.width() - 6);
        QCOMPARE(g.legendBottom, size.height() - 6);
    }
    for (int i = 1; i <= 9; ++i) {
        QCOMPARE(g.gridY[static_cast<std::size_t>(i)], top + RoundHalfEven(i * (plotBottom - top) / 10.0));
        QCOMPARE(g.labelY[static_cast<std::size_t>(i)], g.gridY[static_cast<std::size_t>(i)] - 6);
    }
    // The top label sits on the top edge and the bottom one 12 px above plotBottom, so both stay
    // within the plot's height.
    QCOMPARE(g.labelY[0], top);
    QCOMPARE(g.labelY[10], plotBottom - 12);
    QCOMPARE(graph->labelX[0], 42);
}

void TestDrawGraph::emptyGraphShowsThePresets_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("timeMax");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<QStringList>("timeLabels");

    // Live labels show minutes with one decimal over a 15-division default axis; the report axis
    // is set to 600 s with "%5.0f", so whole minutes over 10 divisions.
    QTest::newRow("live") << int(GraphMode::Live) << 900.0 << 15
                          << QStringList{"0,0", "1,0", "2,0", "7,0", "14,0", "15,0"};
    QTest::newRow("report") << int(GraphMode::Report) << 600.0 << 10
                            << QStringList{"0", "1", "2", "7", "9", "10"};
}

void TestDrawGraph::emptyGraphShowsThePresets()
{
    QFETCH(int, mode);
    QFETCH(double, timeMax);
    QFETCH(int, divisions);
    QFETCH(QStringList, timeLabels);

    auto graph = Graph(QStringLiteral("L"));
    // Only the report graph gets an explicit time axis; the live row relies on the 900 s it gets
    // without one.
    if (GraphMode(mode) == GraphMode::Report)
        SetTimeAxis(*graph, QStringLiteral("%5.0f"), 600);
    AddSerie(*graph, VarVE, QStringLiteral("VE (l/min)"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    QImage image = TestImage();
    const auto none = Samples(0, {});
    DrawGraph(image, GraphMode(mode), *none, *graph, GraphOutput::Print);

    // Series are indexed from 1; horizontal.series[1] is the time axis.
    const TSerie& time = graph->horizontal.series[1];
    QCOMPARE(time.scaleMin, 0.0);
    QCOMPARE(time.scaleMax, timeMax);
    QCOMPARE(int(time.divisions), divisions);
    QCOMPARE(time.valuePerDivision, 60.0);
    // Checks the first three labels, an inner one and the last two, whose indices depend on the
    // row's division count.
    const QList<int> shown{0, 1, 2, 7, divisions - 1, divisions};
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(TimeLabel(*graph, shown[i]), timeLabels[i]);
    for (int i = 1; i < divisions; ++i)
        QCOMPARE(graph->labelX[static_cast<std::size_t>(i)], 42 + qRound(i * 902.0 / divisions));

    const TSerie& ve = graph->vertical.series[1];
    QCOMPARE(ve.scaleMin, 0.0);
    QCOMPARE(ve.scaleMax, 100.0);
    QCOMPARE(ve.valuePerDivision, 10.0);
    // ValueLabel counts from the top: label i is scaleMax − i·valuePerDivision, so label 3 of 0 to
    // 100 reads 70, printed width 6 with a decimal comma.
    QCOMPARE(ValueLabel(ve, 0), QStringLiteral(" 100,0"));
    QCOMPARE(ValueLabel(ve, 3), QStringLiteral("  70,0"));
    QCOMPARE(ValueLabel(ve, 10), QStringLiteral("   0,0"));

    // Frame, labels at their places, and no curve anywhere in the plot.
    QCOMPARE(image.pixel(42, 5), qRgb(0, 0, 0));
    // The frame's opposite corner, one pixel inside plotRight and plotBottom.
    QCOMPARE(image.pixel(943, 406), qRgb(0, 0, 0));
    QVERIFY(HasInk(image, QRect(1, 5, 40, 10), Qt::black));     // "100,0"
    QVERIFY(HasInk(image, QRect(1, 395, 40, 12), Qt::black));   // "0,0"
    QVERIFY(HasInk(image, QRect(900, 407, 44, 12), Qt::black)); // the last time label
    // Without samples no VE colour may appear anywhere inside the frame.
    QVERIFY(!HasInk(image, QRect(43, 6, 900, 400), ToQColor(VEColour)));
    // Only the report frames its picture.
    QCOMPARE(IsWhite(image.pixel(0, 0)), GraphMode(mode) != GraphMode::Report);
}

void TestDrawGraph::verticalScale_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("preset");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("perDivision");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("topLabel");
    QTest::addColumn<QString>("bottomLabel");

    // No samples: the scale runs from 0 to the preset, 10 per division.
    QTest::newRow("preset only") << "%6.1f" << 100.0 << QList<double>{} << 0.0 << 100.0 << 10.0 << 1
                                 << " 100,0"
                                 << "   0,0";
    // Values 12.1 to 57.3 with a preset of 1 give 11 to 58, so (58 − 11) / 10 = 4.7 per division;
    // a preset below the data plays no part.
    QTest::newRow("worked example") << "%6.1f" << 1.0 << QList<double>{12.1, 57.3} << 11.0 << 58.0 << 4.7 << 1
                                    << "  58,0"
                                    << "  11,0";
    // The preset 100 stays the maximum because the data stay under it, while the minimum follows
    // the lowest value: (100 − 20) / 10 = 8.
    QTest::newRow("values under the preset")
        << "%6.1f" << 100.0 << QList<double>{20, 35, 60} << 20.0 << 100.0 << 8.0 << 1 << " 100,0"
        << "  20,0";
    // A negative value moves the minimum below zero: −5 to 21, 26 / 10 = 2.6.
    QTest::newRow("shifted") << "%6.1f" << 0.0 << QList<double>{-5, 3, 20} << -5.0 << 21.0 << 2.6 << 1
                             << "  21,0"
                             << "  -5,0";
    // Symmetric: stored as 0 to 42 with the labels counted from the middle.
    QTest::newRow("symmetric") << "%6.1f" << 0.0 << QList<double>{-20.4, 0, 20.9} << 0.0 << 42.0 << 4.2 << 2
                               << "  21,0"
                               << " -21,0";
    // A format too coarse for the range would round top and bottom together: one unit is kept.
    QTest::newRow("coarse format") << "%6.0f" << 1.0 << QList<double>{2, 2} << 2.0 << 3.0 << 0.1 << 1
                                   << "     3"
                                   << "     2";
}

void TestDrawGraph::verticalScale()
{
    QFETCH(QString, format);
    QFETCH(double, preset);
    QFETCH(QList<double>, values);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, perDivision);
    QFETCH(int, kind);
    QFETCH(QString, topLabel);
    QFETCH(QString, bottomLabel);

    auto graph = Graph(QStringLiteral("L"));
    // The series reads DifVE, which Values fills; its short name is empty.
    AddSerie(*graph, VarDifVE, QStringLiteral("Serie"), QString(), format, preset, VEColour);
    QImage image = TestImage();
    // Viewer mode draws all the samples in one call.
    DrawGraph(image, GraphMode::Viewer, *Values(values), *graph, GraphOutput::Screen);

    const TSerie& s = graph->vertical.series[1];
    QCOMPARE(s.scaleMin, min);
    QCOMPARE(s.scaleMax, max);
    // Fuzzy comparison because the per-division value comes from a division, for instance 47 / 10.
    QVERIFY(qFuzzyCompare(s.valuePerDivision, perDivision));
    QCOMPARE(int(s.scaleKind), kind);
    // pixelsPerUnit must be finite in every row, including the one-unit range.
    QVERIFY(std::isfinite(s.pixelsPerUnit));
    QCOMPARE(ValueLabel(s, 0), topLabel);
    QCOMPARE(ValueLabel(s, 10), bottomLabel);
}

void TestDrawGraph::symmetricScaleHasItsZeroLineInTheMiddle()
{
    auto graph = Graph(QStringLiteral("L"));
    AddSerie(*graph, VarDifVE, QStringLiteral("Serie"), QString(), QStringLiteral("%6.1f"), 0, VEColour);
    QImage image = TestImage();
    // Fourteen samples one minute apart, with the extremes first and last and zeros between, so
    // most of the curve lies on the zero line.
    const auto dados = Samples(14, [](TAmostra& a, int k) {
        a.TempoTotal = 60 * k;
        a.DifVE = k == 1 ? -20.4 : k == 14 ? 20.9 : 0;
    });
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);

    const TSerie& s = graph->vertical.series[1];
    // In the symmetric kind halfSpan holds the 21 that the labels count up and down from.
    QCOMPARE(s.halfSpan, 21.0);
    // Label 5, the middle of ten, reads zero.
    QCOMPARE(ValueLabel(s, 5), QStringLiteral("   0,0"));
    // 400 px for 42 units: zero lies 200 px below the top's inner edge, on the middle grid line.
    QCOMPARE(s.zeroOffset, 200.0);
    QCOMPARE(graph->geometry.gridY[5], 206);
    // Halfway across the plot the samples are zero, so the curve's colour lies on gridY[5].
    QCOMPARE(QColor(image.pixel(43 + 450, 206)), ToQColor(VEColour));
}

void TestDrawGraph::timeSpan_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("lastTime");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("divisions");

    // Kept as int because the data columns carry the enums as int.
    const int live = int(GraphMode::Live), viewer = int(GraphMode::Viewer), report = int(GraphMode::Report);
    const int screen = int(GraphOutput::Screen), print = int(GraphOutput::Print);
    // Exactly the 900 s default: axis unchanged.
    QTest::newRow("live 900") << live << screen << 900 << 900.0 << 15;
    // Five seconds past the default widens the live screen axis to 1200 s, still in 15 divisions
    // of 80 s.
    QTest::newRow("live 905") << live << screen << 905 << 1200.0 << 15;
    // At 7200 s and beyond, the live axis ends exactly at the last sample.
    QTest::newRow("live 7200") << live << screen << 7200 << 7200.0 << 15;
    QTest::newRow("live 7230") << live << screen << 7230 << 7230.0 << 15;
    // Print output only rounds up to the next tenth of a minute: 905 s becomes 906 s.
    QTest::newRow("live print 905") << live << print << 905 << 906.0 << 15;
    // The viewer keeps a 900 s minimum even for a 600 s test.
    QTest::newRow("viewer 600") << viewer << screen << 600 << 900.0 << 15;
    // 1200 s in 20 divisions of 60 s.
    QTest::newRow("viewer 1200") << viewer << screen << 1200 << 1200.0 << 20;
    // Always up to the next tenth of a minute, so the axis reaches the end of the test.
    QTest::newRow("viewer 1000") << viewer << screen << 1000 << 1002.0 << 17;
    // 3000 s also gets 20 divisions, of 150 s each.
    QTest::newRow("viewer 3000") << viewer << screen << 3000 << 3000.0 << 20;
    // The report's 600 s axis is enough for 600 s.
    QTest::newRow("report 600") << report << print << 600 << 600.0 << 10;
    // One second over 600 s takes the report to 900 s with 15 divisions.
    QTest::newRow("report 601") << report << print << 601 << 900.0 << 15;
    // 1000 s rounds up to 1002 s (16.7 minutes) in 17 divisions, as in the viewer.
    QTest::newRow("report 1000") << report << print << 1000 << 1002.0 << 17;
}

void TestDrawGraph::timeSpan()
{
    QFETCH(int, mode);
    QFETCH(int, output);
    QFETCH(int, lastTime);
    QFETCH(double, max);
    QFETCH(int, divisions);

    auto graph = Graph(QStringLiteral("L"));
    if (GraphMode(mode) == GraphMode::Report)
        SetTimeAxis(*graph, QStringLiteral("%5.0f"), 600);
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QString(), QStringLiteral("%6.1f"), 100, VEColour);
    QImage image = TestImage();
    // Two samples at 10 s and at lastTime; only the last time decides the axis.
    const auto dados = Samples(2, [lastTime](TAmostra& a, int k) { a.TempoTotal = k == 1 ? 10 : lastTime; });
    DrawGraph(image, GraphMode(mode), *dados, *graph, GraphOutput(output));

    const TSerie& time = graph->horizontal.series[1];
    QCOMPARE(time.scaleMax, max);
    QCOMPARE(int(time.divisions), divisions);
    // Whatever the row, the axis reaches the last sample.
    QVERIFY(time.scaleMax >= lastTime);
    // The last label is the axis end in minutes through the label format, trimmed: 1002 s gives
    // "16,7".
    QCOMPARE(TimeLabel(*graph, divisions), Format(time.labelFormat, max / 60).trimmed());
}

void TestDrawGraph::liveTimeAxisWidensAndRedraws()
{
    auto graph = Graph(QStringLiteral("L"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QString(), QStringLiteral("%6.1f"), 100, VEColour);
    QImage image = TestImage();
    // 180 samples 5 s apart end at 900 s; the 181st at 905 s is held back for the second stage.
    auto dados = Samples(181, [](TAmostra& a, int k) {
        a.TempoTotal = k <= 180 ? 5 * k : 905;
        a.VE = k == 1 ? 0 : 50; // a scale from 0 to 100
    });
    const int last = dados->NumAmostras;
    // Draws after each new sample, as during acquisition; stopping before the last sample keeps
    // the 900 s axis.
    for (int k = 1; k < last; ++k) {
        dados->NumAmostras = k;
        DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    }
    // 900 s at 1 px per second, 4 px per unit: the curve at 50 (y 205) runs to the right edge.
    QCOMPARE(graph->horizontal.series[1].scaleMax, 900.0);
    QCOMPARE(QColor(image.pixel(900, 205)), ToQColor(VEColour));

    // Revealing sample 181 crosses 900 s and forces the axis to 1200 s.
    dados->NumAmostras = last;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const TSerie& time = graph->horizontal.series[1];
    QCOMPARE(time.scaleMax, 1200.0);
    QCOMPARE(int(time.divisions), 15);
    // 1200 / 15 = 80 s per division, so the labels step by 1,33 minutes: "1,3", "2,7", "4,0" and
    // so on.
    QCOMPARE(time.valuePerDivision, 80.0);
    const QStringList expected{"0,0",  "1,3",  "2,7",  "4,0",  "5,3",  "6,7",  "8,0",  "9,3",
                               "10,7", "12,0", "13,3", "14,7", "16,0", "17,3", "18,7", "20,0"};
    for (int i = 0; i <= 15; ++i)
        QCOMPARE(TimeLabel(*graph, i), expected[i]);
    // The whole curve was drawn again at 0.75 px per second: it now ends near x 43 + 679.
    QCOMPARE(QColor(image.pixel(43 + 590, 205)), ToQColor(VEColour));
    // The old curve reached the right edge; no trace of it remains past the new end, so the plot
    // was cleared before the redraw.
    QVERIFY(!HasInk(image, QRect(43 + 682, 204, 200, 3), ToQColor(VEColour)));
}

void TestDrawGraph::frameGridAndCurvePixels()
{
    auto graph = Graph(QStringLiteral("L"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QString(), QStringLiteral("%6.1f"), 100, VEColour);
    QImage image = TestImage();
    // Eight samples 100 s apart: VE 0 at 100 s, then 50 from 200 s to 800 s.
    const auto dados = Samples(8, [](TAmostra& a, int k) {
        a.TempoTotal = 100 * k;
        a.VE = k == 1 ? 0 : 50;
    });
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const GraphGeometry& g = graph->geometry;

    // Frame from (left, top) to (plotRight - 1, plotBottom - 1).
    for (const QPoint p : {QPoint(42, 5), QPoint(943, 5), QPoint(42, 406), QPoint(943, 406), QPoint(500, 5),
                           QPoint(500, 406), QPoint(42, 200), QPoint(943, 200)})
        QCOMPARE(image.pixel(p), qRgb(0, 0, 0));
    // Just inside the frame's corner stays white.
    QVERIFY(IsWhite(image.pixel(44, 6)));

    // The lowest grid line starts with a black pixel, then three white ones, and so on.
    const int y9 = g.gridY[9];
    for (int x = 44; x <= 60; ++x)
        QCOMPARE(image.pixel(x, y9), (x - 44) % 4 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Each dotted line keeps the one-in-four rhythm (the count runs on from line to line).
    const int x1 = graph->labelX[1];
    // A four-pixel window slides down the first division line; each window must hold exactly one
    // black dot, and y + 3 <= 405 keeps it inside the frame.
    for (int y = 7; y + 3 <= 405; ++y) {
        // Windows that reach row 205 are skipped, because the curve's pixel replaces a dot there.
        if (y + 3 >= 205 && y <= 205)
            continue; // the curve crosses there
        int black = 0;
        for (int j = 0; j < 4; ++j)
            black += image.pixel(x1, y + j) == qRgb(0, 0, 0);
        QCOMPARE(black, 1);
    }

    // The curve, one pixel thick: 0 at the bottom's inner edge (y 405) from the left inner edge
    // to 100 s (x 143), up to 50 (y 405 - 200 at 4 px per unit) at 200 s (x 243), then on to 800 s.
    for (const int x : {43, 100, 140})
        QCOMPARE(QColor(image.pixel(x, 405)), ToQColor(VEColour));
    for (const int x : {250, 300, 500, 843})
        QCOMPARE(QColor(image.pixel(x, 205)), ToQColor(VEColour));
    // One pixel thick: rows 204 and 207 are white above and below the curve, and row 206 is the
    // middle grid line.
    QVERIFY(IsWhite(image.pixel(300, 204)));
    QVERIFY(IsWhite(image.pixel(300, 207)));
    // The curve stops at 800 s (x 843) and does not run on to the right edge.
    QVERIFY(!HasInk(image, QRect(846, 204, 90, 3), ToQColor(VEColour)));
}

void TestDrawGraph::styleC1PutsEachSeriesOnItsDivisionLine()
{
    // SetupLiveGraph fills an empty TGrafico; with ve4 and vo2 switched on it holds five vertical
    // series.
    auto graph = std::make_unique<TGrafico>();
    LiveGraphCurves all;
    all.ve4 = true;
    all.vo2 = true;
    SetupLiveGraph(*graph, all);
    QCOMPARE(graph->vertical.count, 5);
    QImage image = WhiteBitmap({800, 450});
    // Thirty samples 10 s apart, each series with its own rising values; VEMed is nonzero only at
    // every sixth sample.
    const auto dados = Samples(30, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = 30 + k;
        a.VEMed = k % 6 == 0 ? 30 + k : 0;
        a.VE4 = 0.1 * k;
        a.FC = static_cast<quint16>(100 + k);
        a.VO2RelCarga = 20 + k;
    });
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const GraphGeometry& g = graph->geometry;
    // Vertical middle of the plot, used to sample the left frame line.
    const int middle = (g.top + g.plotBottom) / 2;

    auto colour = [&](int slot) {
        return ToQColor(graph->vertical.series[static_cast<std::size_t>(slot)].colour);
    };
    // The first series owns the left frame line, drawn in its colour.
    QCOMPARE(QColor(image.pixel(g.left, middle + 3)), colour(1));
    for (int i = 1; i <= 4; ++i) {
        const int x = graph->labelX[static_cast<std::size_t>(i)];
        QCOMPARE(QColor(image.pixel(x, g.top + 1)), colour(i + 1));
        QCOMPARE(QColor(image.pixel(x, g.plotBottom - 1)), colour(i + 1));
        // Top and bottom values to the left of the line, the name above the plot.
        QVERIFY(HasInk(image, QRect(x - 40, g.top, 38, 10), colour(i + 1)));
        QVERIFY(HasInk(image, QRect(x - 40, g.plotBottom - 12, 38, 10), colour(i + 1)));
        QVERIFY(HasInk(image, QRect(x - 60, g.top - 16, 58, 13), colour(i + 1)));
    }
    // The fifth division line is an ordinary dotted one again.
    const int x5 = graph->labelX[5];
    QVERIFY(!HasInk(image, QRect(x5, g.top + 2, 1, 20), colour(5)));
    QVERIFY(HasInk(image, QRect(x5, g.top + 2, 1, 4), Qt::black));
    // The first series' labels in its own colour, its name above them.
    QVERIFY(HasInk(image, QRect(1, g.top, 40, 10), colour(1)));
    QVERIFY(HasInk(image, QRect(1, g.top - 16, 40, 13), colour(1)));
}

void TestDrawGraph::legendTitleIsCutToItsColumn()
{
    auto graph = Graph(QStringLiteral("C1"));
    AddSerie(*graph, VarVE, QStringLiteral("VE (l/min) com um título que não cabe de jeito nenhum na coluna"),
             QStringLiteral("VE"), QStringLiteral("%6.1f"), 100, VEColour);
    AddSerie(*graph, VarFC, QStringLiteral("FC (bpm)"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 250,
             FCColour);
    graph->legendShown = true;
    graph->legendRows = 1;
    graph->legendColumns = 5;
    QImage image = WhiteBitmap({800, 450});
    const auto none = Samples(0, {});
    DrawGraph(image, GraphMode::Live, *none, *graph, GraphOutput::Print);

    // Columns of (799 - 20) / 5 = 155 px; a title starts at 20 and may take 155 - 15 px.
    const int rowTop = graph->geometry.legendTop + 3;
    // The long title has ink up to x 160 (20 + 140) and stops there, since x 161 to 164 stay
    // white.
    QVERIFY(HasInk(image, QRect(120, rowTop, 40, 16), Qt::black));
    QVERIFY(AllWhite(image, QRect(161, rowTop, 4, 16)));
    // The next column: the square in the series' colour from x 165, the title from x 175.
    QCOMPARE(QColor(image.pixel(167, graph->geometry.legendTop + 12)), ToQColor(FCColour));
    QVERIFY(HasInk(image, QRect(175, rowTop, 40, 16), Qt::black));
    // The legend box is framed.
    QCOMPARE(image.pixel(5, graph->geometry.legendTop), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(794, 444), qRgb(0, 0, 0));
}

void TestDrawGraph::veMeanIsJoinedOnlyAtWholeMinutes()
{
    // VE rises from 41 to 70 over 5 minutes (scale 40 to 100, 400 px for 60 units); its mean of the
    // minute is 50, 60, 70, 80 and 90 at the whole minutes and 0 between them.
    auto graph = Graph(QStringLiteral("C1"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    const TColor meanColour = ColorRGB(0, 128, 255);
    AddSerie(*graph, VarVEMed, QStringLiteral("VE Méd."), QStringLiteral("VE Méd."), QStringLiteral("%6.1f"),
             100, meanColour);
    QImage image = WhiteBitmap({950, 439});
    auto dados = Samples(30, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = 40 + k;
        // VEMed is nonzero only at whole minutes: t 60 gives 40 + 10 = 50, t 300 gives 90.
        a.VEMed = a.TempoTotal % 60 == 0 ? 40 + a.TempoTotal / 6 : 0;
    });
    const int count = dados->NumAmostras;
    // Drawn one sample at a time, so the mean has to be joined across the zero samples between
    // minutes.
    for (int k = 1; k <= count; ++k) {
        dados->NumAmostras = k;
        DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    }
    const TSerie& mean = graph->vertical.series[2];
    // VE starts at 41, which gives a minimum of 40, and the maximum 70 stays under the preset 100.
    QCOMPARE(mean.scaleMin, 40.0);
    QCOMPARE(mean.scaleMax, 100.0);
    const GraphGeometry& g = graph->geometry;
    QCOMPARE(g.plotBottom, 423);

    // Half-way between minutes 1 and 2 the line joining 50 and 60 is at 55: y 421 - 15 x 400 / 60.
    const int x90 = 43 + 90;
    // The window 320 to 322 holds y 321, and nothing of the mean lies below it down to the bottom
    // edge, so the zeros between minutes were not plotted.
    QVERIFY(HasInk(image, QRect(x90, 320, 1, 3), ToQColor(meanColour)));
    QVERIFY(!HasInk(image, QRect(x90, 330, 1, 93), ToQColor(meanColour)));
    // The line from the left edge to the first minute starts inside the frame.
    QVERIFY(!HasInk(image, QRect(0, g.plotBottom, 950, 16), ToQColor(meanColour)));
}

void TestDrawGraph::liveDrawingTouchesOnlyTheNewSegment()
{
    auto graph = Graph(QStringLiteral("C1"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    AddSerie(*graph, VarVEMed, QStringLiteral("VE Méd."), QStringLiteral("VE Méd."), QStringLiteral("%6.1f"),
             100, ColorRGB(0, 128, 255));
    AddSerie(*graph, VarFC, QStringLiteral("FC"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 250,
             FCColour);
    QImage image = WhiteBitmap({950, 439});
    auto dados = Samples(51, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = k == 1 ? 40 : k < 51 ? 41 + k % 7 : 60; // the last is a new maximum inside the scale
        // The mean is nonzero at whole minutes only, the last at 540 s, before the 510 s of sample
        // 51.
        a.VEMed = k % 6 == 0 ? 44 : 0;
        a.FC = static_cast<quint16>(k == 1 ? 100 : 101 + k % 5);
    });
    // Fifty samples drawn one by one, up to 500 s.
    for (int k = 1; k <= 50; ++k) {
        dados->NumAmostras = k;
        DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    }
    // Copy of the picture before the 51st sample, to find which pixels that sample changes.
    const QImage before = image;
    dados->NumAmostras = 51;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);

    // Only the pixels between 500 s and 510 s (x 543 to 553) change: the mean of the minute has
    // nothing new before 540 s, and FC after it goes on from 500 s.
    const QRect changed = Difference(before, image);
    QVERIFY(!changed.isEmpty());
    // The window 541 to 555 leaves 2 px either side of the 543 to 553 segment.
    QVERIFY2(changed.left() >= 541 && changed.right() <= 555,
             qPrintable(QStringLiteral("changed %1..%2").arg(changed.left()).arg(changed.right())));
    // nextSample is one past the last sample read: 52 after 51 samples.
    QCOMPARE(graph->horizontal.series[1].nextSample, 52);
    // FC's curve holds all 51 points, read one at a time.
    QCOMPARE(graph->vertical.series[3].pointCount, 51);
}

void TestDrawGraph::clearedPlotGetsTheSeriesScalesBack()
{
    auto graph = Graph(QStringLiteral("C1"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    AddSerie(*graph, VarFC, QStringLiteral("FC"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 250,
             FCColour);
    QImage image = WhiteBitmap({950, 439});
    auto dados = Samples(21, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = k < 21 ? 41 + k % 5 : 110; // the last one widens VE's scale, not FC's
        a.FC = 120;
    });
    // Sample 21 brings VE 110, above its preset of 100, so the plot has to be drawn again as a
    // whole.
    for (int k = 1; k <= 21; ++k) {
        dados->NumAmostras = k;
        DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    }
    // The plot was cleared for the whole curves; FC's own scale inside it is there again.
    QCOMPARE(graph->vertical.series[1].scaleMax, 110.0);
    const int x1 = graph->labelX[1];
    const GraphGeometry& g = graph->geometry;
    QVERIFY(HasInk(image, QRect(x1 - 40, g.top + 1, 38, 9), ToQColor(FCColour)));
    QVERIFY(HasInk(image, QRect(x1 - 40, g.plotBottom - 12, 38, 10), ToQColor(FCColour)));
}

void TestDrawGraph::fullRedrawRequestRedrawsEverything()
{
    auto graph = Graph(QStringLiteral("C1"), QStringLiteral("Teste"));
    AddSerie(*graph, VarVE, QStringLiteral("VE (l/min)"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    AddSerie(*graph, VarFC, QStringLiteral("FC (bpm)"), QStringLiteral("FC"), QStringLiteral("%6.0f"), 250,
             FCColour);
    graph->legendShown = true;
    graph->legendRows = 1;
    graph->legendColumns = 2;
    QImage image = WhiteBitmap({800, 450});
    auto dados = Samples(11, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = 50;
        a.FC = 120;
    });
    // The first picture uses only 10 of the 11 samples, up to 100 s.
    dados->NumAmostras = 10;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const QImage first = image;

    // Blanking the image leaves nothing from the first picture; fullRedraw alone must bring back
    // the title, names, legend and frame.
    image.fill(Qt::white);
    graph->fullRedraw = true;
    dados->NumAmostras = 11;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    // The request is consumed by the draw, and drawnOnce is set.
    QVERIFY(!graph->fullRedraw);
    QVERIFY(graph->drawnOnce);

    const GraphGeometry& g = graph->geometry;
    QVERIFY(HasInk(image, QRect(350, 5, 100, 15), Qt::black));                                    // title
    QVERIFY(HasInk(image, QRect(1, g.top - 16, 40, 13), ToQColor(VEColour)));                     // "VE"
    QVERIFY(HasInk(image, QRect(graph->labelX[1] - 30, g.top - 16, 28, 13), ToQColor(FCColour))); // "FC"
    QCOMPARE(image.pixel(g.legendLeft, g.legendTop), qRgb(0, 0, 0)); // legend frame
    QCOMPARE(image.pixel(g.legendRight, g.legendBottom), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(g.plotRight - 1, g.plotBottom - 1), qRgb(0, 0, 0)); // plot frame
    // Everything of the first picture is back outside the new segment.
    const QRect changed = Difference(first, image);
    QVERIFY(!changed.isEmpty());
    // The new segment, 100 s to 110 s, starts at 43 + 100·750/900 = 126 in integer arithmetic;
    // with 2 px slack, nothing left of it may differ from the first picture.
    QVERIFY(changed.left() >= 43 + 100 * 750 / 900 - 2);
}

void TestDrawGraph::fullRedrawFollowsANewBitmapSize()
{
    auto graph = Graph(QStringLiteral("L"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QString(), QStringLiteral("%6.1f"), 100, VEColour);
    QImage image = TestImage();
    auto dados = Samples(3, [](TAmostra& a, int k) {
        a.TempoTotal = 100 * k;
        a.VE = k == 1 ? 0 : 50;
    });
    // The first draw on the test image reads only one sample.
    dados->NumAmostras = 1;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);

    // Replacing the bitmap alone keeps the old geometry; the fullRedraw request makes the next
    // draw lay the graph out for 500×223.
    image = WhiteBitmap({500, 223});
    graph->fullRedraw = true;
    dados->NumAmostras = 3;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const GraphGeometry& g = graph->geometry;
    QCOMPARE(g.right, 499);
    // 223 − 16 = 207.
    QCOMPARE(g.plotBottom, 207);
    // Plot width 494 − 42 = 452 in 15 divisions.
    QCOMPARE(graph->labelX[1], 42 + qRound(452 / 15.0));
    // 200 inner pixels for the 0 to 100 scale give 2 px per unit.
    QCOMPARE(graph->vertical.series[1].pixelsPerUnit, 2.0);
    // 450 pixels for the 900 s axis.
    QCOMPARE(graph->horizontal.series[1].pixelsPerUnit, 450 / 900.0);
    QCOMPARE(image.pixel(493, 206), qRgb(0, 0, 0));
    // Value 50 at 2 px per unit: y 207 - 2 - 100; 200 to 300 s at 0.5 px per second: x 143 to 193.
    QCOMPARE(QColor(image.pixel(170, 105)), ToQColor(VEColour));
}

void TestDrawGraph::droppedSamplesRestartTheCurves()
{
    auto graph = Graph(QStringLiteral("L"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QString(), QStringLiteral("%6.1f"), 100, VEColour);
    QImage image = TestImage();
    auto dados = Samples(20, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = k;
    });
    // All 20 samples read in one call.
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    QCOMPARE(graph->vertical.series[1].pointCount, 20);

    // Drawing again without new samples reads nothing.
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    QCOMPARE(graph->vertical.series[1].pointCount, 20);

    // The sample count drops below what was already read.
    dados->NumAmostras = 12;
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const TSerie& ve = graph->vertical.series[1];
    // The curves restart from the first sample: 12 points, and the time axis reads on from sample
    // 13.
    QCOMPARE(ve.pointCount, 12);
    QCOMPARE(graph->horizontal.series[1].pointCount, 12);
    QCOMPARE(graph->horizontal.series[1].nextSample, 13);
    // values is indexed from 1: values[12] is the twelfth sample's VE, and values[13] is cleared.
    QCOMPARE(ve.values[12], 12.0);
    QCOMPARE(ve.values[13], 0.0);
}

void TestDrawGraph::reportGraphsAfterTheFirstKeepTheirTimeLabels()
{
    // VE4's scale (0 to 0.7) lies inside VE's (0 to 50): no scale grows for the second graph.
    const auto dados = Samples(50, [](TAmostra& a, int k) {
        a.TempoTotal = 12 * k;
        a.VE = k;
        a.VE4 = std::pow(a.VE, 4) / 1e7;
    });
    auto graph = std::make_unique<TGrafico>();
    // DrawReportGraph lays out report graph number 1 on the given TGrafico and returns its
    // picture.
    const QImage ve = DrawReportGraph(*graph, *dados, 1);
    QCOMPARE(graph->vertical.series[1].scaleMax, 50.0);
    // The second report graph reuses the same TGrafico, so its state must not carry over from
    // graph 1.
    const QImage ve4 = DrawReportGraph(*graph, *dados, 2);
    QVERIFY(graph->vertical.series[1].scaleMax < 1);
    QCOMPARE(graph->title, QStringLiteral("VE4 "));

    for (const QImage* image : {&ve, &ve4}) {
        QCOMPARE(image->size(), QSize(350, 230));
        const GraphGeometry& g = graph->geometry;
        // Both pictures have time labels under the plot, not just the first.
        QVERIFY(HasInk(*image, QRect(1, g.plotBottom, g.plotRight, 12), Qt::black)); // time labels
        QVERIFY(HasInk(*image, QRect(100, 5, 150, 15), Qt::black));                  // title
        QCOMPARE(image->pixel(0, 0), qRgb(0, 0, 0));                                 // border
        QCOMPARE(image->pixel(349, 229), qRgb(0, 0, 0));
    }
}

void TestDrawGraph::graphWithoutCurvesShowsItsTimeAxis()
{
    // Every live curve switched off by hand in the configuration file.
    auto graph = std::make_unique<TGrafico>();
    // All six curve flags are false, so no vertical series is set up.
    SetupLiveGraph(*graph, LiveGraphCurves{false, false, false, false, false, false});
    QImage image = WhiteBitmap({800, 450});
    const auto dados = Samples(5, [](TAmostra& a, int k) { a.TempoTotal = 10 * k; });
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);
    const GraphGeometry& g = graph->geometry;
    // The layout still reserves the strip for the time axis, and its labels are drawn in it.
    QCOMPARE(g.plotBottom, 408);
    QVERIFY(HasInk(image, QRect(1, g.plotBottom, g.plotRight, 12), Qt::black));
    // With no series, no time points are stored.
    QCOMPARE(graph->horizontal.series[1].pointCount, 0);
}

void TestDrawGraph::timeLabelsNeverTouch_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("seconds"); // the test's length
    QTest::addColumn<QSize>("size");
    // Report 2 showed "2425" at the end of a 25-minute test, the browser "1368,01440,0" after a
    // whole day.
    QTest::newRow("report, 25 minutes") << int(GraphMode::Report) << 1500 << QSize(350, 230);
    QTest::newRow("browser, 24 hours") << int(GraphMode::Viewer) << 86400 << QSize(700, 400);
}

// Each time label is drawn in the strip under the plot only when a blank separates it from the
// one before it and from the last one, which closes the axis and is always drawn.
void TestDrawGraph::timeLabelsNeverTouch()
{
    QFETCH(int, mode);
    QFETCH(int, seconds);
    QFETCH(QSize, size);
    auto graph = std::make_unique<TGrafico>();
    // Report graph 1 in one row, a VE column graph for the viewer in the other; SetupColumnGraph
    // must succeed.
    if (GraphMode(mode) == GraphMode::Report)
        SetupReportGraph(*graph, 1);
    else
        QVERIFY(SetupColumnGraph(*graph, VarVE, false));
    // One sample every 5 s over the whole length, with VE cycling from 20 to 59.
    const auto dados = Samples(seconds / 5, [](TAmostra& a, int k) {
        a.TempoTotal = 5 * k;
        a.VE = 20 + k % 40;
    });
    QImage image = WhiteBitmap(size);
    DrawGraph(image, GraphMode(mode), *dados, *graph, GraphOutput::Screen);
    // When the environment variable names a directory, the picture is also saved there; the checks
    // below do not depend on it.
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty())
        image.save(shots + QStringLiteral("/graph-time-labels-%1.png").arg(seconds));

    const GraphGeometry& g = graph->geometry;
    const int n = graph->horizontal.series[1].divisions;
    // Label widths are measured with a 9 px Courier New font.
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(9);
    const QFontMetrics metrics(font);
    const QString last = TimeLabel(*graph, n);
    // The last label is right-aligned to plotRight.
    const int lastLeft = g.plotRight - metrics.horizontalAdvance(last);
    const QRect strip(0, g.plotBottom, size.width(), 12);
    // Drawn where it belongs, the label before the last would run into it.
    const int beforeLast = graph->labelX[static_cast<std::size_t>(n - 1)];
    // Precondition: centred on its line, the next-to-last label would overlap the last one, so the
    // checks below only pass if it was left out.
    QVERIFY(beforeLast + metrics.horizontalAdvance(TimeLabel(*graph, n - 1)) / 2 > lastLeft);
    // The last label is there, with a blank before it; so is the first.
    QVERIFY(HasInk(image, QRect(lastLeft, strip.top(), g.plotRight - lastLeft, strip.height()), Qt::black));
    // The two columns before the last label are blank; on failure both labels are shown.
    QVERIFY2(AllWhite(image, QRect(lastLeft - 2, strip.top(), 2, strip.height())),
             qPrintable(TimeLabel(*graph, n - 1) + " " + last));
    // The first label is drawn around the left frame line.
    QVERIFY(HasInk(image, QRect(g.left - 3, strip.top(), 6, strip.height()), Qt::black));
}

void TestDrawGraph::resetLevels()
{
    auto graph = Graph(QStringLiteral("C1"), QStringLiteral("T"));
    AddSerie(*graph, VarVE, QStringLiteral("VE"), QStringLiteral("VE"), QStringLiteral("%6.1f"), 100,
             VEColour);
    QImage image = TestImage();
    const auto dados = Samples(10, [](TAmostra& a, int k) {
        a.TempoTotal = 10 * k;
        a.VE = 20 + k;
    });
    DrawGraph(image, GraphMode::Live, *dados, *graph, GraphOutput::Screen);

    // Level 4 over indices 3 to 4 clears only those values; indices 2 and 5 keep VE 22 and 25, and
    // the point count stays 10.
    ResetGraph(4, 3, 4, *graph);
    const TSerie& ve = graph->vertical.series[1];
    QCOMPARE(ve.values[2], 22.0);
    QCOMPARE(ve.values[3], 0.0);
    QCOMPARE(ve.values[5], 25.0);
    QCOMPARE(ve.pointCount, 10);

    // Level 3 forgets what was read but keeps the description and the scales.
    ResetGraph(3, 0, MaxPontos, *graph);
    QVERIFY(!graph->drawnOnce);
    QCOMPARE(ve.pointCount, 0);
    // Observed minimum and maximum return to 9999 and 0, so values read afterwards replace both.
    QCOMPARE(ve.observedMin, 9999.0);
    QCOMPARE(ve.observedMax, 0.0);
    // Reading starts again at sample 1.
    QCOMPARE(graph->horizontal.series[1].nextSample, 1);
    QCOMPARE(ve.scaleMax, 100.0);
    QCOMPARE(ve.code, quint16(VarVE));
    QCOMPARE(graph->style, QStringLiteral("C1"));

    // Level 1 clears the description and every series.
    ResetGraph(1, 0, MaxPontos, *graph);
    QCOMPARE(graph->style, QString());
    QCOMPARE(graph->title, QString());
    QCOMPARE(graph->vertical.count, 0);
    // ve still refers to series[1], whose fields are reset in place.
    QCOMPARE(ve.code, quint16(0));
    QCOMPARE(ve.colour, ColorNone);
    QCOMPARE(ve.labelDivisor, quint16(1));
    QCOMPARE(graph->geometry.plotWidth, 0);
    // rescaled is set after a level-1 reset.
    QVERIFY(graph->rescaled);
}

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDrawGraph)
#include "test_drawgraph.moc"
