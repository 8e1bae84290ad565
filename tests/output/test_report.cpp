// The printed evaluation report: stored evaluations on a real database, the document written as
// PDF and read back by poppler (pdfinfo, pdftotext).

#include "core/version.h"
#include "exportfixture.h"
#include "output/exportsource.h"
#include "output/frmrelatorio.h"
#include "output/reportdocument.h"
#include "output/reportprint.h"
#include "output/reportvalues.h"
#include "pdfread.h"
#include "support/stricttest.h"
#include "support/windowshots.h"
#include "ui/portuguese.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

// A woman of 40, "SEDENTÁRIO", 60 kg, VO2max 35, HRmax 180 (as predicted by her age), the first
// threshold at 144 bpm on sample 3, the second on sample 5, the maximal load on sample 8.
void WomanOf40(TDados& d, EvaluationRowExtras& extras)
{
    // The values are chosen so the summary lines can be checked by hand: FCMaxAtingida equals
    // FCMaximaIdade (180), so the chronotropic deficit is 0,00 %, and the first threshold's 144
    // bpm is 144 / 180 = 80,00 % of the maximum.
    d.Idade = 40;
    d.Sexo = u'F';
    d.Individuo = QStringLiteral("SEDENTÁRIO");
    d.Peso = 60;
    d.VO2Maximo = 35;
    d.FCMaxAtingida = 180;
    extras.FCMaximaIdade = 180;
    d.FCLimiar1 = 144;
    d.FCLimiar1Amostra = 3;
    d.FCLimiarAmostra = 5;
    d.CargaMaxAmostra = 8;
    d.CargaMaxAtingida = 12.5;
    // Sample 3 holds 140 bpm, not the threshold's 144, so the summary shows "FC em LV1 : 144 bpm"
    // while "Limite Aeróbio 1" shows the sample's 140 bpm.
    d.Amostras[3].FC = 140;
    // Sample 5 is the second threshold; its fields are printed as they are stored, e.g. PFCMaxima
    // 85,50 % although 160 / 180 would be 88,9 %.
    TAmostra& lv2 = d.Amostras[5];
    lv2.FC = 160;
    lv2.VO2RelCarga = 28.4;
    // The absolute uptake matches the relative one for 60 kg: 28.4 × 60 / 1000 = 1.704, printed as
    // 1,70 l.min-1.
    lv2.VO2Absoluto = 1.704;
    lv2.PFCMaxima = 85.5;
    lv2.GastoEnergetico = 8.52;
    lv2.MET = 8.11;
    lv2.Carga = 12;
    // Shown only on a cycle ergometer, as "2,25 kgfm" in the LV2 load line.
    lv2.CargaKgfm = 2.25;
    lv2.Inclinacao = 4;
    // Sample 8 is CargaMaxAmostra, so the maximal load line reads "12,50 km/h 6,00 % Inclinação"
    // on a treadmill and "3,50 kgfm" on a cycle.
    d.Amostras[8].CargaKgfm = 3.5;
    d.Amostras[8].Inclinacao = 6;
}

// Extends ExportStation with protocol 1, a laboratory row carrying the footer and bottom margin,
// and a previewer hook that records what would be shown instead of opening a window.
struct ReportStation : ExportStation
{
    // Stays empty when PrintEvaluation fails before the preview.
    QStringList previewed; // titles of the reports the preview was asked to show
    // Set by a test before printing; while null, the previewer records closeEnabledInPreview as
    // false.
    QWidget* closeButton = nullptr;
    // Captured inside the previewer, so it tells whether "Fechar" was enabled at the moment of the
    // preview, not after printing returns.
    bool closeEnabledInPreview = true;

    // The margin is in millimetres (footerAndMargin compares 10 and 15 mm); an empty footer text
    // is a valid case tested by emptyFooter.
    ReportStation(const QString& rodape = QStringLiteral("RODAPE DO LABORATORIO"), double margem = 10)
    {
        // Every evaluation added with the default protocol relies on this row; missingProtocol
        // passes 7 to get a report without one.
        QVERIFY(
            dm->InsertRow(Table::Protocolos, {{"Protocolo", 1}, {"Nome", "RAMPA"}, {"TipoErgometro", "E"}}));
        QVERIFY(dm->SaveLaboratorio(
            {{"Nome", "LABORATORIO CENTRAL"}, {"RelMargemInf", margem}, {"RelRodape", rodape}}));
        // The lambda captures this, so the destructor must clear the hook before the station goes
        // away.
        SetReportPreviewer([this](const ReportDocument& document, QWidget*) {
            previewed.append(document.title());
            closeEnabledInPreview = closeButton && closeButton->isEnabled();
        });
    }
    ~ReportStation() { SetReportPreviewer({}); }

    // Stores evaluation n with the given number of samples, cycle choosing "CICLO" or "ESTEIRA";
    // adjust runs last so it can override any default set here, and passing nullptr leaves the
    // defaults alone.
    void add(int n, int samples, bool cycle, int protocolo = 1,
             const std::function<void(TDados&, EvaluationRowExtras&)>& adjust = WomanOf40)
    {
        auto dados = MakeEvaluation(n, 0);
        dados->Grupo = 1;
        dados->Avaliador = QStringLiteral("1");
        dados->FCRepouso = 62;
        dados->Gordura = 18.25;
        dados->NumAmostras = samples;
        // Samples are 1-based up to NumAmostras; the tests read sample k's time as 10·k seconds,
        // e.g. "00:10" for sample 1.
        for (int k = 1; k <= samples; ++k)
            FillSample(dados->Amostras[k], k);
        EvaluationRowExtras extras = MakeExtras();
        extras.Protocolo = protocolo;
        extras.TipoErgometro = cycle ? QStringLiteral("CICLO") : QStringLiteral("ESTEIRA");
        // The observation and the calibration index are kept in one field, split at '|'; the
        // report prints the index apart from the observation text.
        extras.Observacao = QStringLiteral("SEM QUEIXAS|0,027000");
        if (adjust)
            adjust(*dados, extras);
        // The table is refreshed after the append so PrepareReport and ReadExportSource find the
        // new row.
        QVERIFY(dm->StoreEvaluationRows(*dados, extras, EvaluationWrite::Append));
        QVERIFY(dm->refresh(Table::Avaliacoes));
    }

    // The report of evaluation n written as PDF; empty when it could not be made.
    QString pdf(int n)
    {
        // Logs the preparation error so a failing test shows why the PDF is missing.
        QString error;
        const std::unique_ptr<ReportDocument> document = PrepareReport(*dm, n, progress, error);
        if (!document) {
            qWarning() << error;
            return {};
        }
        // One file per evaluation number under the station's root; writing the same n again reuses
        // the path.
        const QString path = root.filePath(QStringLiteral("avaliacao%1.pdf").arg(n));
        return document->writePdf(path) ? path : QString();
    }

    // Returns nullptr when the evaluation cannot be read, which the tests check with QVERIFY
    // before dereferencing.
    std::shared_ptr<ExportSource> source(int n)
    {
        auto read = std::make_shared<ExportSource>();
        if (!ReadExportSource(*dm, n, *read))
            return nullptr;
        return read;
    }
};

} // namespace

class TestReport : public StrictTest
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void headerOnEveryPage();
    void summaryValues_data();
    void summaryValues();
    void estimatedVO2Max_data();
    void estimatedVO2Max();
    void divisorsOfZero();
    void thresholdsWithoutTheirSamples_data();
    void thresholdsWithoutTheirSamples();
    void longObservationEndsWithEllipsis_data();
    void longObservationEndsWithEllipsis();
    void ergometers_data();
    void ergometers();
    void footerAndMargin();
    void emptyFooter();
    void missingProtocol();
    void previewSavesPdf();
    void graphsAtPrintResolution();
};

// The counts follow 2 + ceil(samples / 36): 36 samples fill one table page (3 pages), 37 need a
// second (2 + 2 = 4), and 0 samples still leave the two pages before the table.
void TestReport::pages_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("pages");
    QTest::newRow("one table page full") << 36 << 3;
    QTest::newRow("one line more") << 37 << 4;
    QTest::newRow("no samples") << 0 << 2;
    QTest::newRow("two pages full") << 72 << 4;
}

void TestReport::pages()
{
    QFETCH(int, samples);
    QFETCH(int, pages);
    ReportStation station;
    // WomanOf40 writes up to sample 8, so it is applied only when that many samples exist.
    station.add(1, samples, false, 1, samples >= 8 ? WomanOf40 : nullptr);
    // The page count computed ahead must agree with what poppler finds in the written file.
    QCOMPARE(ReportPageCount(samples), pages);
    const QString pdf = station.pdf(1);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(PdfPages(pdf), pages);
    // Without samples there is no table page to look for a last line on.
    if (samples == 0)
        return;
    // The last sample is the last line of the last page.
    const QString last = PdfPageText(pdf, pages);
    // The last sample's time must be on the last page and no time past it, so no row is dropped or
    // invented at a page break.
    QVERIFY2(last.contains(TempoText(10 * samples)), qPrintable(last));
    QVERIFY(!last.contains(TempoText(10 * (samples + 1))));
}

void TestReport::headerOnEveryPage()
{
    // 40 samples give 2 + ceil(40 / 36) = 4 pages, each expected to repeat the header below,
    // including Gordura 18.25 printed as "18,3" and Peso as "60,0".
    ReportStation station;
    station.add(1, 40, false);
    const QString pdf = station.pdf(1);
    QCOMPARE(PdfPages(pdf), 4);
    for (int page = 1; page <= 4; ++page) {
        const QString text = PdfPageText(pdf, page);
        for (const QString& expected :
             {QStringLiteral("Relatório de Avaliação"),
              QStringLiteral("Norvale - Aerion ") + FileVersionText(),
              QStringLiteral("Pág.: %1 de 4").arg(page), QStringLiteral("LABORATORIO CENTRAL"),
              QStringLiteral("MARTA REIS"), QStringLiteral("ANA PAULA"), QStringLiteral("ANINHA"),
              QStringLiteral("FEMININO"), QStringLiteral("SUB-20"), QStringLiteral("SEM QUEIXAS"),
              QStringLiteral("0,027000"), QStringLiteral("14/03/2024"), QStringLiteral("RAMPA"),
              QStringLiteral("SEDENTÁRIO"), QStringLiteral("ESTEIRA"), QStringLiteral("18,3"),
              QStringLiteral("60,0")})
            QVERIFY2(text.contains(expected),
                     qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(expected)));
        // The calibration index is shown as "Í.C." only, not in the observation.
        QVERIFY(!LineWith(text, QStringLiteral("Observação")).contains(QStringLiteral("|")));
    }
    QVERIFY(PdfPageText(pdf, 2).contains(QStringLiteral("Pág.: 2 de 4")));

    // A long observation wraps over the band's width: every word is printed, on three lines.
    QStringList words;
    // 36 samples keep the report at 3 pages, so every page must carry the whole wrapped
    // observation.
    for (int i = 1; i <= 36; ++i)
        words.append(QStringLiteral("PALAVRA%1").arg(i));
    station.add(2, 36, false, 1, [&](TDados& d, EvaluationRowExtras& extras) {
        WomanOf40(d, extras);
        extras.Observacao = words.join(u' ') + QStringLiteral("|0,031000");
    });
    const QString wrapped = station.pdf(2);
    QCOMPARE(PdfPages(wrapped), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfPageText(wrapped, page);
        for (const QString& word : words)
            QVERIFY2(text.contains(word + u' ') || text.contains(word + u'\n'), qPrintable(word));
        QVERIFY(LineWith(text, QStringLiteral("PALAVRA1 ")).contains(QStringLiteral("Observação")));
        // The first and last words on different lines show the text was wrapped rather than run
        // off the band.
        QVERIFY(!LineWith(text, QStringLiteral("PALAVRA36")).contains(QStringLiteral("PALAVRA1 ")));
        QVERIFY(text.contains(QStringLiteral("0,031000")));
    }
    // When AERION_SHOTS_DIR is set the PDF is kept for looking at; otherwise nothing is copied.
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty())
        QFile::copy(wrapped, shots + "/report-observation.pdf");
}

void TestReport::summaryValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("line");
    // Worked out by hand from the evaluation of WomanOf40.
    auto row = [](const char* label, const char* line) {
        QTest::newRow(label) << QString(label) << QString(line);
    };
    // E.g. 35 × 60 / 1000 = 2,10 l.min-1; the energy lines use 5 kcal per litre (2,10 × 5 = 10,50)
    // and MET divides by 3,5 (35 / 3,5 = 10,00).
    row("VO2 Máximo predito no Teste", "VO2 Máximo predito no Teste : 35,00 ml.kg.min-1 2,10 l.min-1");
    row("VO2 Máximo est. (Idade/Caract.)",
        "VO2 Máximo est. (Idade/Caract.) : 28,06 ml.kg.min-1 1,68 l.min-1");
    row("FC Máxima obtida no Teste", "FC Máxima obtida no Teste : 180 bpm");
    row("FC Máxima estima pela Idade", "FC Máxima estima pela Idade : 180 bpm");
    row("Gasto Energético no VO2 Máximo", "Gasto Energético no VO2 Máximo : 10,50 kcal.min-1");
    row("MET no VO2 Máximo", "MET no VO2 Máximo : 10,00 MET");
    // The deficit compares the estimated with the reached maximum: (28,06 − 35) / 28,06 = −24,73
    // %, negative because she exceeds her estimate.
    row("Deficit Aeróbio Funcional", "Deficit Aeróbio Funcional : -24,73 %");
    row("Deficit Cronotrópico", "Deficit Cronotrópico : 0,00 %");
    row("VO2 em LV1", "VO2 em LV1 : 25,20 ml.kg.min-1 1,51 l.min-1");
    row("FC em LV1", "FC em LV1 : 144 bpm");
    row("% FC Máxima em LV1", "% FC Máxima em LV1 : 80,00 %");
    // 25,20 / 35 = 72,00 %; the LV2 line below gives 28,40 / 35 = 81,14 %.
    row("% VO2 Máximo em LV1", "% VO2 Máximo em LV1 : 72,00 %");
    row("Gasto Energético em LV1", "Gasto Energético em LV1 : 7,56 kcal.min-1");
    row("MET em LV1", "MET em LV1 : 7,20 MET");
    row("VO2 em LV2", "VO2 em LV2 : 28,40 ml.kg.min-1 1,70 l.min-1");
    row("FC em LV2", "FC em LV2 : 160 bpm");
    row("% FC Máxima em LV2", "% FC Máxima em LV2 : 85,50 %");
    row("% VO2 Máximo em LV2", "% VO2 Máximo em LV2 : 81,14 %");
    row("Gasto Energético em LV2", "Gasto Energético em LV2 : 8,52 kcal.min-1");
    row("MET em LV2", "MET em LV2 : 8,11 MET");
    row("Carga em LV1", "Carga em LV1 : 10,20 km/h");
    // Only the LV2 and maximal load lines add the inclination; LV1 shows the speed alone.
    row("Carga em LV2", "Carga em LV2 : 12,00 km/h 4,00 % Inclinação");
    row("Carga Máxima Atingida", "Carga Máxima Atingida : 12,50 km/h 6,00 % Inclinação");
    row("Limite Aeróbio 1", "Limite Aeróbio 1 : 140 bpm Limite Aeróbio 2 : 160 bpm");
    row("Limite Anaeróbio 1", "Limite Anaeróbio 1 : 155 bpm Limite Anaeróbio 2 : 180 bpm");
    row("Recuperação Ativa 1", "Recuperação Ativa 1 : 112 bpm Recuperação Ativa 2 : 127 bpm");
}

void TestReport::summaryValues()
{
    QFETCH(QString, label);
    QFETCH(QString, line);
    ReportStation station;
    // 12 samples cover every sample WomanOf40 fills, and the whole line on page 1 is compared,
    // label included.
    station.add(1, 12, false);
    const QString pdf = station.pdf(1);
    QCOMPARE(LineWith(PdfPageText(pdf, 1), label), line);
}

void TestReport::estimatedVO2Max_data()
{
    QTest::addColumn<QString>("individuo");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<int>("idade");
    QTest::addColumn<double>("expected");
    QTest::newRow("athlete, any sex") << "ATLETA"
                                      << "F" << 20 << 86.5;
    QTest::newRow("cyclist") << "CICLISTA"
                             << "M" << 30 << 81.7;
    QTest::newRow("active man") << "ATIVO/ATLETA"
                                << "M" << 25 << 54.4;
    QTest::newRow("sedentary man") << "SEDENTÁRIO"
                                   << "M" << 40 << 40.0;
    QTest::newRow("active woman") << "ATIVO/ATLETA"
                                  << "F" << 50 << 27.3;
    QTest::newRow("sedentary woman") << "SEDENTÁRIO"
                                     << "F" << 40 << 28.06;
}

void TestReport::estimatedVO2Max()
{
    QFETCH(QString, individuo);
    QFETCH(QString, sexo);
    QFETCH(int, idade);
    QFETCH(double, expected);
    // The tolerance only absorbs floating-point noise; the table values are expected exactly.
    QVERIFY(std::abs(EstimatedVO2Max(individuo, sexo, idade) - expected) < 1e-9);
}

// Zero maxima and missing threshold samples would be divisors of zero; every summary value and the
// printed page must stay free of "inf" and "nan".
void TestReport::divisorsOfZero()
{
    // Saved without a test maximum, an age-predicted maximum, a VO2max or threshold samples.
    ReportStation station;
    station.add(1, 3, true, 1, [](TDados& d, EvaluationRowExtras& extras) {
        d.Idade = 40;
        d.Sexo = u'F';
        d.Individuo = QStringLiteral("SEDENTÁRIO");
        d.VO2Maximo = 0;
        d.FCMaxAtingida = 0;
        extras.FCMaximaIdade = 0;
        d.FCLimiar1 = 150;
        d.FCLimiar1Amostra = 0;
        d.FCLimiarAmostra = 0;
        d.CargaMaxAmostra = 99; // past the samples
    });
    const auto source = station.source(1);
    QVERIFY(source);
    const QHash<QString, QString> values = ReportSummaryValues(*source);
    for (auto it = values.begin(); it != values.end(); ++it)
        QVERIFY2(!it.value().contains(QStringLiteral("inf"), Qt::CaseInsensitive) &&
                     !it.value().contains(QStringLiteral("nan"), Qt::CaseInsensitive),
                 qPrintable(it.key() + ": " + it.value()));
    // Values are padded for the layout, hence the trim; each of these needs a sample or a maximum
    // and falls back to 0,00.
    for (const char* key : {"cppFCMaximaLV1", "cpVO2LV1Rel", "cppVO2MaximoLV1", "cpDeficitCronotropico",
                            "cpVO2LV2Rel", "cpCargaKgfmMax"})
        QCOMPARE(values.value(key).trimmed(), QStringLiteral("0,00"));
    // The first threshold's rate stands without its sample.
    QCOMPARE(values.value("cpLimiteAerobio1"), QStringLiteral("150"));
    const QString page = PdfPageText(station.pdf(1), 1);
    QVERIFY(!page.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    QVERIFY(!page.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

using Values = QHash<QString, QString>;

// The expected map lists only the keys each row cares about; other values are not compared.
void TestReport::thresholdsWithoutTheirSamples_data()
{
    QTest::addColumn<int>("fcLimiar1");
    QTest::addColumn<int>("fcLimiar1Amostra");
    QTest::addColumn<int>("fcLimiar");
    QTest::addColumn<int>("fcLimiarAmostra");
    QTest::addColumn<Values>("expected"); // trimmed

    // The prefilled thresholds confirmed without a pick: rates without samples. The rates and
    // zones come from the thresholds' rates, what needs the samples shows 0,00 (HRmax 180).
    QTest::newRow("confirmed without a pick") << 92 << 0 << 108 << 0
                                              << Values{{"cpFCLV1", "92"},
                                                        {"cpFCLV2", "108"},
                                                        {"cppFCMaximaLV2", "60,00"},
                                                        {"cpLimiteAerobio1", "92"},
                                                        {"cpLimiteAerobio2", "108"},
                                                        {"cpLimiteAnaerobio1", "105"},
                                                        {"cpLimiteAnaerobio2", "180"},
                                                        {"cpRecuperacaoAtiva1", "76"},
                                                        {"cpRecuperacaoAtiva2", "85"},
                                                        {"cpVO2LV2Rel", "0,00"},
                                                        {"cpCargaLV2", "0,00"},
                                                        {"cppFCMaximaLV1", "51,11"}};
    // Picked samples give their own rates (sample 3 has 140 bpm, sample 5 160 bpm).
    QTest::newRow("picked") << 144 << 3 << 150 << 5
                            << Values{{"cpFCLV2", "160"},
                                      {"cpLimiteAerobio1", "140"},
                                      {"cpLimiteAerobio2", "160"},
                                      {"cpRecuperacaoAtiva2", "127"},
                                      {"cpVO2LV2Rel", "28,40"}};
    // No rate known at all: nothing, never 0 or -1 bpm, and no oxygen uptake below zero.
    QTest::newRow("no thresholds") << 0 << 0 << 0 << 0
                                   << Values{{"cpFCLV1", ""},
                                             {"cpFCLV2", ""},
                                             {"cpLimiteAerobio1", ""},
                                             {"cpLimiteAerobio2", ""},
                                             {"cpLimiteAnaerobio1", ""},
                                             {"cpRecuperacaoAtiva1", ""},
                                             {"cpRecuperacaoAtiva2", ""},
                                             {"cpVO2LV1Rel", "0,00"},
                                             {"cpMETLV1", "0,00"}};
}

void TestReport::thresholdsWithoutTheirSamples()
{
    QFETCH(int, fcLimiar1);
    QFETCH(int, fcLimiar1Amostra);
    QFETCH(int, fcLimiar);
    QFETCH(int, fcLimiarAmostra);
    QFETCH(Values, expected);
    ReportStation station;
    station.add(1, 12, false, 1, [&](TDados& d, EvaluationRowExtras& extras) {
        WomanOf40(d, extras);
        d.FCLimiar1 = fcLimiar1;
        d.FCLimiar1Amostra = fcLimiar1Amostra;
        d.FCLimiar = fcLimiar;
        d.FCLimiarAmostra = fcLimiarAmostra;
    });
    // The summary values are checked from the source and then the same evaluation is checked on
    // paper.
    const auto source = station.source(1);
    QVERIFY(source);
    const Values values = ReportSummaryValues(*source);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(values.value(it.key()).trimmed(), it.value());

    // On paper, no heart rate below zero.
    const QString page = PdfPageText(station.pdf(1), 1);
    // A '-' on these lines would mean a negative rate came from a zero threshold.
    for (const char* label :
         {"FC em LV1", "FC em LV2", "Limite Aeróbio 1", "Limite Anaeróbio 1", "Recuperação Ativa 1"})
        QVERIFY2(!LineWith(page, QString::fromUtf8(label)).contains(QStringLiteral("-")), label);
    // Only the row with thresholds 92 and 108 checks the printed recovery line against its worked
    // values.
    if (fcLimiar == 108)
        QCOMPARE(LineWith(page, QStringLiteral("Recuperação Ativa 1")),
                 QStringLiteral("Recuperação Ativa 1 : 76 bpm Recuperação Ativa 2 : 85 bpm"));
}

// Each row gives a word that must appear on the last line shown and one that must be cut off.
void TestReport::longObservationEndsWithEllipsis_data()
{
    QTest::addColumn<QString>("observation");
    QTest::addColumn<QString>("lastLine"); // a word of the last line shown
    QTest::addColumn<QString>("leftOut");  // a word not shown; none when all is shown
    QStringList words;
    for (int i = 1; i <= 150; ++i)
        words.append(QStringLiteral("PALAVRA%1").arg(i));
    // 150 words overflow the four lines well before the end, so PALAVRA20 is still shown and
    // PALAVRA150 is not.
    QTest::newRow("many words") << words.join(u' ') << "PALAVRA20"
                                << "PALAVRA150";
    QTest::newRow("six lines") << "LINHA1\nLINHA2\nLINHA3\nLINHA4\nLINHA5\nLINHA6"
                               << "LINHA4"
                               << "LINHA5";
    // Exactly four lines fit, so nothing is cut and no ellipsis is expected.
    QTest::newRow("four lines") << "LINHA1\nLINHA2\nLINHA3\nLINHA4"
                                << "LINHA4" << QString();
}

// The observation shows at most four lines; when text is left out, the last line says so.
void TestReport::longObservationEndsWithEllipsis()
{
    QFETCH(QString, observation);
    QFETCH(QString, lastLine);
    QFETCH(QString, leftOut);
    ReportStation station;
    station.add(1, 12, false, 1, [&](TDados& d, EvaluationRowExtras& extras) {
        WomanOf40(d, extras);
        extras.Observacao = observation + QStringLiteral("|0,027000");
    });
    const QString pdf = station.pdf(1);
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty())
        QFile::copy(pdf, shots + "/report-observation-" + QTest::currentDataTag() + ".pdf");
    const QString page = PdfPageText(pdf, 1);
    // On failure the message shows 600 characters from the observation label onward.
    QVERIFY2(page.contains(lastLine), qPrintable(page.mid(page.indexOf("Observação"), 600)));
    if (leftOut.isEmpty()) {
        QVERIFY(!page.contains(QStringLiteral("…")));
        return;
    }
    QVERIFY(!page.contains(leftOut));
    // A single ellipsis: the cut is marked once, at the end of the fourth line.
    QCOMPARE(page.count(QStringLiteral("…")), 1);
    // The mark ends the last line shown.
    const QString last = LineWith(page, QStringLiteral("…"));
    QVERIFY2(last.endsWith(QStringLiteral("…")), qPrintable(last));
    // The calibration index line is printed separately and must not receive the mark.
    QVERIFY(!LineWith(page, QStringLiteral("Í.C.")).contains(QStringLiteral("…")));
}

void TestReport::ergometers_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("loadUnit");
    QTest::addColumn<QStringList>("tableTitles");
    QTest::addColumn<QString>("firstLine"); // sample 1 in the table
    // The table's column titles and the third field of sample 1 differ by ergometer, while the
    // other columns are the same.
    QTest::newRow("treadmill") << false << "km/h" << QStringList{"Inclinação", "(km/h)", "(%)"}
                               << "00:10 1,0 3,00 101 8,0 16,0 19,00 20,00 25,0 45,7";
    QTest::newRow("cycle") << true << "watts" << QStringList{"(watts)", "(kgfm)"}
                           << "00:10 1,0 2,0 101 8,0 16,0 19,00 20,00 25,0 45,7";
}

void TestReport::ergometers()
{
    QFETCH(bool, cycle);
    QFETCH(QString, loadUnit);
    QFETCH(QStringList, tableTitles);
    QFETCH(QString, firstLine);
    ReportStation station;
    station.add(1, 12, cycle);
    const QString pdf = station.pdf(1);
    const QString summary = PdfPageText(pdf, 1);
    QVERIFY(LineWith(summary, QStringLiteral("Carga em LV2")).contains(loadUnit));
    // On a cycle, kgfm appears on the LV1, LV2 and maximal load lines (1,91, 2,25, 3,50); on a
    // treadmill, the inclination appears only on the LV2 and maximal load lines.
    QCOMPARE(summary.count(QStringLiteral("kgfm")), cycle ? 3 : 0);
    QCOMPARE(summary.count(QStringLiteral("% Inclinação")), cycle ? 0 : 2);
    if (cycle) {
        QVERIFY(summary.contains(QStringLiteral("1,91 kgfm")));
        QVERIFY(summary.contains(QStringLiteral("2,25 kgfm")));
        QVERIFY(summary.contains(QStringLiteral("3,50 kgfm")));
    }
    // With 12 samples the table is page 3, after the two pages before it.
    const QString table = PdfPageText(pdf, 3);
    for (const QString& title : tableTitles)
        QVERIFY2(table.contains(title), qPrintable(title));
    QCOMPARE(LineWith(table, QStringLiteral("00:10")), firstLine);
    if (const QString shots = qEnvironmentVariable("AERION_SHOTS_DIR"); !shots.isEmpty())
        QFile::copy(pdf, shots + (cycle ? "/report-cycle.pdf" : "/report-treadmill.pdf"));
}

// tops[0] holds the 10 mm footer's top, tops[1] the 15 mm one, indexed by the bool margem == 15.0.
void TestReport::footerAndMargin()
{
    // The footer sits above the bottom margin: 15 mm lifts it by 5 mm (14,17 points).
    std::optional<double> tops[2];
    for (const double margem : {10.0, 15.0}) {
        ReportStation station(QStringLiteral("RODAPE"), margem);
        station.add(1, 40, false);
        const QString pdf = station.pdf(1);
        // Pages 1, 3 and 4 must show the footer at the same height as page 1, within half a point;
        // page 2 must have none.
        for (int page : {1, 3, 4}) {
            const std::optional<double> top = PdfWordTop(pdf, page, QStringLiteral("RODAPE"));
            QVERIFY2(top, qPrintable(QStringLiteral("page %1").arg(page)));
            if (page == 1)
                tops[margem == 15.0] = top;
            else
                QVERIFY(std::abs(*top - *tops[margem == 15.0]) < 0.5);
        }
        QVERIFY(!PdfWordTop(pdf, 2, QStringLiteral("RODAPE")));
    }
    // PdfWordTop grows downward, so the 10 mm footer lies lower: 5 / 25.4 × 72 = 14,17 points
    // apart.
    QVERIFY(std::abs(*tops[0] - *tops[1] - 5 / 25.4 * 72) < 0.5);
    // Near the paper's foot: A4 is 841.9 points high, the footer is 20 report pixels above 10 mm.
    QVERIFY(*tops[0] > 841.9 - 28.35 - 20 * 0.75 - 2 && *tops[0] < 841.9 - 28.35);
}

void TestReport::emptyFooter()
{
    // An empty QString replaces the default footer text, so no "RODAPE" word may appear.
    ReportStation station(QString(), 15);
    station.add(1, 12, false);
    const QString pdf = station.pdf(1);
    QCOMPARE(PdfPages(pdf), 3);
    QVERIFY(!PdfPageText(pdf, 1).contains(QStringLiteral("RODAPE")));
}

// Protocol 7 is not stored yet, so printing must fail with one error message, open no preview and
// leave "Fechar" enabled.
void TestReport::missingProtocol()
{
    ReportStation station;
    station.add(1, 12, false, 7);
    QPushButton fechar;
    // Cleared so the first recorded call belongs to this print.
    station.progress.calls.clear();
    PrintEvaluation(*station.dm, 1, nullptr, &fechar);
    QCOMPARE(station.messages.messages().size(), 1);
    const ui::Message& message = station.messages.messages().first();
    QCOMPARE(station.messages.takeText(),
             QStringLiteral("Erro ao gerar Relatório. Protocolo não encontrado!"));
    QCOMPARE(message.caption, QStringLiteral("Erro"));
    QCOMPARE(message.icon, ui::MessageIcon::Error);
    QVERIFY(station.previewed.isEmpty());
    QVERIFY(fechar.isEnabled());
    QCOMPARE(station.progress.calls.first(), QStringLiteral("caption:Gerando Relatório..."));
    QCOMPARE(station.progress.calls.last(), QStringLiteral("close"));

    // With its protocol the same evaluation is previewed ("Fechar" off meanwhile), the bar going
    // to 100 on the way.
    QVERIFY(station.dm->InsertRow(Table::Protocolos,
                                  {{"Protocolo", 7}, {"Nome", "RAMPA 7"}, {"TipoErgometro", "E"}}));
    // closeButton is set only now, so the previewer checks that "Fechar" is disabled while the
    // preview is open.
    station.progress.calls.clear();
    station.closeButton = &fechar;
    PrintEvaluation(*station.dm, 1, nullptr, &fechar);
    QCOMPARE(station.previewed, QStringList{QStringLiteral("Aerion - Avaliação1")});
    QVERIFY(!station.closeEnabledInPreview);
    // Still the one message from the failed attempt: the successful print adds none.
    QCOMPARE(station.messages.messages().size(), 1);
    QVERIFY(station.progress.calls.contains(QStringLiteral("position:100")));
    QCOMPARE(station.progress.calls.last(), QStringLiteral("close"));
    QVERIFY(fechar.isEnabled());
}

// The preview's own "Salvar PDF" action must propose the reports folder and a name built from the
// evaluation number, and write a full report to the chosen path.
void TestReport::previewSavesPdf()
{
    ReportStation station;
    station.add(3, 12, true);
    QString error;
    const std::unique_ptr<ReportDocument> document = PrepareReport(*station.dm, 3, station.progress, error);
    QVERIFY(document);
    // Installed before the preview is built so Qt's toolbar texts come out in Portuguese.
    QVERIFY(ui::InstallPortuguese(*QCoreApplication::instance()));
    TfrmRelatorio preview(*document);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Aerion - Avaliação3"));
    QStringList actions;
    for (const QAction* action : preview.findChild<QToolBar*>()->actions())
        actions.append(action->text());
    // Qt's own buttons in Portuguese, ours beside them.
    for (const char* text : {"Imprimir", "Configuração da página", "Próxima página", "Salvar PDF"})
        QVERIFY2(actions.contains(QString::fromUtf8(text)), qPrintable(actions.join(", ")));
    CheckLayoutAndSave(preview, QStringLiteral("frmrelatorio"));
    // A layout failure makes the save steps meaningless, so the test stops there.
    if (QTest::currentTestFailed())
        return;
    const QString target = station.root.filePath(QStringLiteral("escolhido.pdf"));
    // The answer the save dialog will give; saveRequests records what it was asked.
    station.saveAnswers = {target};
    preview.btSalvarPDF()->trigger();
    QCOMPARE(station.saveRequests.size(), 1);
    QCOMPARE(station.saveRequests.first().folder,
             station.paths.documentsFolder + QStringLiteral("Relatorios/"));
    // The reports folder exists by the time the dialog is asked.
    QVERIFY(QFileInfo(station.saveRequests.first().folder).isDir());
    QCOMPARE(station.saveRequests.first().fileName, QStringLiteral("Avaliação 3.pdf"));
    QCOMPARE(PdfPages(target), 3);
    QVERIFY(PdfPageText(target, 1).contains(QStringLiteral("CICLO")));
}

// Graphs drawn at scale 1 and at ReportGraphScale keep the same logical size, 350 × 230, only with
// more device pixels.
void TestReport::graphsAtPrintResolution()
{
    // Drawn on more device pixels with the same layout: the border of report mode runs round
    // the whole picture at every scale.
    auto dados = MakeEvaluation(1, 200);
    for (const int scale : {1, ReportGraphScale}) {
        const std::array<QImage, 6> graphs = DrawReportGraphs(*dados, scale);
        for (const QImage& graph : graphs) {
            QCOMPARE(graph.size(), QSize(350, 230) * scale);
            // The device pixel ratio equals the scale, so painting in logical units gives the same
            // layout at any scale.
            QCOMPARE(graph.devicePixelRatio(), double(scale));
            QCOMPARE(graph.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(graph.pixelColor(graph.width() - 1, graph.height() - 1), QColor(Qt::black));
            // At scale s the border is s device pixels wide, so pixel (s, s) is the first inside
            // it and must be white.
            QCOMPARE(graph.pixelColor(scale, scale), QColor(Qt::white));
        }
    }
}

// The test class is declared with Q_OBJECT in this file, so the moc output is included after it.
QTEST_MAIN(TestReport)
#include "test_report.moc"
