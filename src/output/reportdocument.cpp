/*
 * Lays out and paints the printed evaluation report on A4 pages, in report pixels of 96 to the
 * inch, which print scales to the printer's resolution. ReportDocument holds the export source and
 * the prepared input (logos, graphs, laboratory, version, print time). Each paintPage builds a
 * short-lived Painter that draws one page: the shared header, then the summary values on page 1,
 * the graph images on page 2, and a slice of the sample table on each page from 3 on. writePdf
 * prints into a hidden scratch file beside the target, checks that the file ends as a PDF, and
 * moves it over the target.
 */
#include "output/reportdocument.h"

#include "core/format.h"
#include "output/exportsource.h"
#include "output/reportvalues.h"
#include "store/backupfiles.h"
#include "store/evaluationrows.h"
#include "store/fields.h"
#include "store/modelrows.h"
#include "ui/fonts.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>

namespace {

// Report pixels are screen pixels of 96 to the inch.
constexpr double PixelsPerMm = 96 / 25.4;
// A4 in report pixels: 210 mm × 96/25.4 ≈ 793.7 wide, 297 mm ≈ 1122.5 tall.
constexpr double PaperWidth = 210 * PixelsPerMm;
constexpr double PaperHeight = 297 * PixelsPerMm;
constexpr double BandWidth = 718;
// The band is centred across the paper: (793.7 − 718) / 2 ≈ 37.8 px on each side.
constexpr double LeftEdge = (PaperWidth - BandWidth) / 2;
constexpr double TopEdge = 10 * PixelsPerMm;
constexpr double DefaultMarginMm = 10;

constexpr double RuleHeight = 2;
constexpr double LogoWidth = 110;
constexpr double LogoHeight = 65;
constexpr double DataRowHeight = 14;
constexpr double ObservationWidth = 630;
constexpr int ObservationMaxLines = 4;
constexpr double SummaryRowHeight = 18;
constexpr double SampleRowHeight = 15;
constexpr double FooterHeight = 20;

// The sample table's ten columns (the eighth is wider) and where the graphs sit.
constexpr std::array<double, 10> ColumnWidths{67, 67, 67, 67, 67, 67, 67, 74, 67, 67};
// Two graphs per row: the first spans 4 to 354 and the second 364 to 714, inside the 718 band; the
// rows start 244 apart for images 230 high.
constexpr double GraphWidth = 350;
constexpr double GraphHeight = 230;
constexpr std::array<QPointF, 6> GraphPlaces{QPointF(4, 7),     QPointF(364, 7), QPointF(4, 251),
                                             QPointF(364, 251), QPointF(4, 495), QPointF(364, 495)};

QFont TextFont()
{
    return ui::ArialPixels(11, false);
}
QFont BoldFont()
{
    return ui::ArialPixels(11, true);
}

FieldDef SampleField(const QString& name)
{
    // The field list is loaded once. An unknown name gets a FieldDef with only its name set, so
    // its values are formatted with that definition's defaults.
    static const QList<FieldDef> fields = ModelFields(Table::AvaliacoesDados);
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const FieldDef& field) { return field.name == name; });
    if (found != fields.end())
        return *found;
    FieldDef field;
    field.name = name;
    return field;
}

// A full disk cuts the file without the printer noticing: a whole PDF ends with its trailer.
bool EndsAsPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the last 64 bytes (the whole file when shorter) are searched; a file that cannot be
    // opened counts as not a PDF.
    file.seek(std::max<qint64>(0, file.size() - 64));
    return file.readAll().contains("%%EOF");
}

} // namespace

// Paints one page: positions are report pixels from the band's top left corner.
class ReportDocument::Painter
{
public:
    // Holds references only, so the QPainter, source and input must outlive it; in the code shown
    // it lives for a single page call.
    Painter(QPainter& painter, const ExportSource& source, const ReportInput& input, int pageCount)
        : p_(painter), source_(source), input_(input), pageCount_(pageCount)
    {}

    void page(int number)
    {
        // Saved and restored so that the band translation and render hints do not carry into the
        // next page painted on the same QPainter.
        p_.save();
        p_.translate(LeftEdge, TopEdge);
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setRenderHint(QPainter::TextAntialiasing, true);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const double top = header(number);
        // Page 1 is the summary, page 2 the graphs, and pages 3 on the table, with number − 3 as
        // the zero-based table page (page 4 draws table page 1).
        if (number == 1)
            summary(top);
        else if (number == 2)
            graphs(top);
        else
            samples(top, number - 3);
        p_.restore();
    }

private:
    // --- Text and rules ---------------------------------------------------------------------------
    void setFont(const QFont& font)
    {
        p_.setFont(font);
        // The text helpers dereference metrics_, so a new Painter must call setFont before drawing
        // any text, and the metrics must follow the font set last.
        metrics_.emplace(font);
    }
    double width(const QString& text) const { return metrics_->horizontalAdvance(text); }
    void text(double x, double y, const QString& text)
    {
        // A point passed to drawText is the baseline; adding the ascent makes y the top of the
        // text line.
        p_.drawText(QPointF(x, y + metrics_->ascent()), text);
    }
    void textRight(double right, double y, const QString& text) { this->text(right - width(text), y, text); }
    void textCentred(double left, double right, double y, const QString& text)
    {
        // For example, between 0 and 718 a text 200 wide starts at x 259.
        this->text((left + right - width(text)) / 2, y, text);
    }
    // A field's text cut to the width it has, so that neighbours never overlap.
    void textFitted(double x, double y, double room, const QString& value)
    {
        text(x, y, metrics_->elidedText(value, Qt::ElideRight, room));
    }
    void rule(double y, double left = 0, double right = BandWidth)
    {
        // Rules are filled rectangles 2 px high, not pen lines, so their thickness does not depend
        // on the pen.
        p_.fillRect(QRectF(left, y, right - left, RuleHeight), Qt::black);
    }

    QString shown(const char* field) const { return source_.shownText(QLatin1String(field)).trimmed(); }

    // --- Page header --------------------------------------------------------------------------------
    // Draws the header and returns where the page's body starts.
    double header(int number)
    {
        p_.setPen(Qt::black);
        rule(0);
        // The first page uses the summary logo and every other page the page logo.
        logo(number == 1 ? input_.summaryLogo : input_.pageLogo);

        setFont(ui::ArialPixels(16, true));
        textCentred(0, BandWidth, 12, QStringLiteral("Relatório de Avaliação"));

        setFont(TextFont());
        textRight(BandWidth, 6, QStringLiteral("Norvale - Aerion ") + input_.version);
        textRight(BandWidth, 20, input_.printedAt.toString(QStringLiteral("dd/MM/yyyy")));
        textRight(BandWidth, 34, input_.printedAt.toString(QStringLiteral("hh:mm:ss")));

        const double line2 = 52;
        labelled(120, 66, line2, QStringLiteral("Laboratório"), input_.laboratorio.nome, 200);
        labelled(400, 56, line2, QStringLiteral("Avaliador"), shown("NomeAvaliador"), 160);
        setFont(TextFont());
        textRight(BandWidth, line2, QStringLiteral("Pág.: %1 de %2").arg(number).arg(pageCount_));
        rule(LogoHeight + 6);

        // Data rows start at 65 + 12 = 77 and step by 14, so row(7) is 175 and the observation's
        // row(8) is 189.
        const double top = LogoHeight + 12;
        auto row = [top](int i) { return top + i * DataRowHeight; };
        const double left = 0, middle = 250, right = 522;
        // Each value may use the width up to the next column.
        const double leftRoom = middle - 90 - 6, middleRoom = right - middle - 100 - 6,
                     rightRoom = BandWidth - right - 96;
        labelled(left, 84, row(0), QStringLiteral("Avaliação"), shown("Avaliacao"), leftRoom);
        labelled(left, 84, row(1), QStringLiteral("Avaliado"), shown("Avaliado"), leftRoom);
        labelled(left, 84, row(2), QStringLiteral("Idade"), shown("Idade"), leftRoom);
        labelled(left, 84, row(3), QStringLiteral("Modalidade"), shown("Modalidade"), leftRoom);
        labelled(left, 84, row(4), QStringLiteral("Grupo"), shown("Grupo"), leftRoom);
        labelled(left, 84, row(5), QStringLiteral("Temporada"), shown("Temporada"), leftRoom);
        labelled(left, 84, row(6), QStringLiteral("Tipo do Teste"), shown("TipoTeste"), leftRoom);
        labelled(left, 84, row(7), QStringLiteral("Protocolo"),
                 shown("Protocolo") + QStringLiteral("  ") + shown("NomeProtocolo"), leftRoom);

        labelled(middle, 94, row(0), QStringLiteral("Realizada em"), shown("Data"), middleRoom);
        labelled(middle, 94, row(1), QStringLiteral("Nome"), shown("NomeAvaliado"), middleRoom);
        labelled(middle, 94, row(2), QStringLiteral("Sexo"), shown("Sexo"), middleRoom);
        labelled(middle, 94, row(3), QStringLiteral("Posição"), shown("Posicao"), middleRoom);
        labelled(middle, 94, row(4), QStringLiteral("Grupo"), shown("NomeGrupo"), middleRoom);
        labelled(middle, 94, row(5), QStringLiteral("Nível de Aptidão"), shown("Individuo"), middleRoom);
        labelled(middle, 94, row(6), QStringLiteral("Tipo Ergômetro"), shown("TipoErgometro"), middleRoom);
        labelled(middle, 94, row(7), QStringLiteral("Í.C."), source_.calibrationIndex().trimmed(),
                 middleRoom);

        labelled(right, 90, row(0), QStringLiteral("Apelido"), shown("Apelido"), rightRoom);
        labelled(right, 90, row(1), QStringLiteral("Peso"), shown("Peso"), rightRoom);
        labelled(right, 90, row(2), QStringLiteral("Altura"), shown("Altura"), rightRoom);
        labelled(right, 90, row(3), QStringLiteral("FC Repouso"), shown("FCRepouso"), rightRoom);
        labelled(right, 90, row(4), QStringLiteral("% Gordura"), shown("Gordura"), rightRoom);
        labelled(right, 90, row(5), QStringLiteral("Aquisição da FC"), shown("AquisicaoFC"), rightRoom);

        const double observationTop = row(8);
        // An empty value draws only the label and colon; the observation itself is drawn below as
        // wrapped text.
        labelled(left, 84, observationTop, QStringLiteral("Observação"), QString(), 0);
        setFont(BoldFont());
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QString observation = shown("Observacao");
        const double lineHeight = metrics_->lineSpacing();
        const double needed =
            metrics_->boundingRect(QRectF(0, 0, ObservationWidth, 1e5), flags, observation).height();
        // The block is at least one line and at most four lines high, however long the observation
        // wraps.
        const double height = std::clamp(needed, lineHeight, ObservationMaxLines * lineHeight);
        p_.drawText(QRectF(90, observationTop, ObservationWidth, height), flags, observation);

        // A one-line observation shorter than a data row still reserves 14 px: with a 13 px block
        // the rule sits at 189 + 14 + 2 = 205 and the body starts at 213.
        const double ruleTop = observationTop + std::max(height, DataRowHeight) + 2;
        rule(ruleTop);
        return ruleTop + RuleHeight + 6;
    }

    // "Label", then ":" at its own place, then the value in bold, cut to `room`.
    void labelled(double x, double colon, double y, const QString& label, const QString& value, double room)
    {
        setFont(TextFont());
        text(x, y, label);
        text(x + colon, y, QStringLiteral(":"));
        if (value.isEmpty())
            return;
        setFont(BoldFont());
        textFitted(x + colon + 6, y, room, value);
    }

    void logo(const QImage& image)
    {
        if (image.isNull())
            return;
        // Scaled to fit 110 × 65 with its aspect kept: a 220 × 65 image becomes 110 × 32.5 and is
        // centred vertically below the 4 px offset.
        const QSizeF size = QSizeF(image.size()).scaled(LogoWidth, LogoHeight, Qt::KeepAspectRatio);
        const QRectF place((LogoWidth - size.width()) / 2, 4 + (LogoHeight - size.height()) / 2, size.width(),
                           size.height());
        p_.drawImage(place, image);
    }

    // --- Footer --------------------------------------------------------------------------------------
    // The laboratory's footer above the bottom margin; nothing at all when it has no text.
    void footer()
    {
        if (input_.laboratorio.rodape.isEmpty())
            return;
        // Measured from the band origin, so TopEdge is subtracted: with a 10 mm bottom margin the
        // bottom is about 1122.5 − 37.8 − 37.8 ≈ 1047 and the rule sits 20 px above it.
        const double bottom = PaperHeight - TopEdge - input_.laboratorio.margemInf * PixelsPerMm;
        const double top = bottom - FooterHeight;
        rule(top);
        setFont(TextFont());
        textCentred(0, BandWidth, top + 5,
                    metrics_->elidedText(input_.laboratorio.rodape, Qt::ElideRight, BandWidth));
    }

    // --- Report 1: the summary ---------------------------------------------------------------------
    struct Row
    {
        QString label;
        QString value1, unit1, value2, unit2;
    };

    void summary(double top)
    {
        // Missing keys read as empty strings through get.
        const QHash<QString, QString> v = ReportSummaryValues(source_);
        auto get = [&](const char* key) { return v.value(QLatin1String(key)); };
        const QString rel = QStringLiteral("ml.kg.min-1"), abs = QStringLiteral("l.min-1"),
                      bpm = QStringLiteral("bpm"), kcal = QStringLiteral("kcal.min-1"),
                      met = QStringLiteral("MET"), pct = QStringLiteral("%"),
                      incline = QStringLiteral("% Inclinação");
        // Inclination and kgfm values that do not apply to this ergometer are absent and not drawn.
        auto optional = [&](const char* key, const QString& unit) {
            // The empty unit returned for a missing key is what makes the loop below leave that
            // row blank.
            return v.contains(QLatin1String(key)) ? unit : QString();
        };
        // The same six rows for either threshold, their captions named after it ("cpFCLV1").
        auto thresholdRows = [&](const QString& lv) {
            // With "LV1", the pattern "cpFC%1" reads the key "cpFCLV1".
            auto at = [&](const QString& pattern) { return v.value(pattern.arg(lv)); };
            return std::vector<Row>{
                {"VO2 em " + lv, at("cpVO2%1Rel"), rel, at("cpVO2%1Abs"), abs},
                {"FC em " + lv, at("cpFC%1"), bpm, {}, {}},
                {"% FC Máxima em " + lv, at("cppFCMaxima%1"), pct, {}, {}},
                {"% VO2 Máximo em " + lv, at("cppVO2Maximo%1"), pct, {}, {}},
                {"Gasto Energético em " + lv, at("cpGastoEnergetico%1"), kcal, {}, {}},
                {"MET em " + lv, at("cpMET%1"), met, {}, {}},
            };
        };
        // Five groups, each closed by its own rule: the maximum values, the two threshold sets,
        // the loads with inclination, and the loads in kgfm.
        const std::array<std::vector<Row>, 5> groups{{
            {{"VO2 Máximo predito no Teste", get("cpVO2MaximoRel"), rel, get("cpVO2MaximoAbs"), abs},
             {"VO2 Máximo est. (Idade/Caract.)", get("cpVO2MaximoEstimadoRel"), rel,
              get("cpVO2MaximoEstimadoAbs"), abs},
             {"FC Máxima obtida no Teste", get("cpFCMaxima"), bpm, {}, {}},
             {"FC Máxima estima pela Idade", get("cpFCMaximaIdade"), bpm, {}, {}},
             {"Gasto Energético no VO2 Máximo", get("cpGastoEnergeticoVO2"), kcal, {}, {}},
             {"MET no VO2 Máximo", get("cpMETVO2"), met, {}, {}},
             {"Deficit Aeróbio Funcional", get("cpDeficitFuncional"), pct, {}, {}},
             {"Deficit Cronotrópico", get("cpDeficitCronotropico"), pct, {}, {}}},
            thresholdRows(QStringLiteral("LV1")),
            thresholdRows(QStringLiteral("LV2")),
            {{"Carga em LV1", get("cpCargaLV1"), get("cpUnidCargaLV1"), get("cpInclinacaoLV1"),
              optional("cpInclinacaoLV1", incline)},
             {"Carga em LV2", get("cpCargaLV2"), get("cpUnidCargaLv2"), get("cpInclinacaoLV2"),
              optional("cpInclinacaoLV2", incline)},
             {"Carga Máxima Atingida", get("cpCargaMax"), get("cpUnidCargaMax"), get("cpInclinacaoMax"),
              optional("cpInclinacaoMax", incline)}},
            {{"Carga em LV1", get("cpCargaKgfmLV1"), optional("cpCargaKgfmLV1", "kgfm"), {}, {}},
             {"Carga em LV2", get("cpCargaKgfmLV2"), optional("cpCargaKgfmLV2", "kgfm"), {}, {}},
             {"Carga Máxima Atingida", get("cpCargaKgfmMax"), optional("cpCargaKgfmMax", "kgfm"), {}, {}}},
        }};

        double y = top;
        for (const std::vector<Row>& group : groups) {
            bool shown = false;
            for (const Row& row : group) {
                // A row whose value does not apply (kgfm on a treadmill) keeps its place, blank.
                if (!row.unit1.isEmpty()) {
                    summaryRow(y, row);
                    shown = true;
                }
                // The row's height is added even when it is skipped, so the rows after it keep
                // their positions.
                y += SummaryRowHeight;
            }
            // A group with nothing drawn gets no rule, but its spacing is still added.
            if (shown)
                rule(y);
            y += RuleHeight + 6;
        }
        // Three rows of two zones each, starting right below the last group.
        zoneRow(y, "Limite Aeróbio 1", get("cpLimiteAerobio1"), "Limite Aeróbio 2", get("cpLimiteAerobio2"));
        zoneRow(y + SummaryRowHeight, "Limite Anaeróbio 1", get("cpLimiteAnaerobio1"), "Limite Anaeróbio 2",
                get("cpLimiteAnaerobio2"));
        zoneRow(y + 2 * SummaryRowHeight, "Recuperação Ativa 1", get("cpRecuperacaoAtiva1"),
                "Recuperação Ativa 2", get("cpRecuperacaoAtiva2"));
        footer();
    }

    void summaryRow(double y, const Row& row)
    {
        setFont(TextFont());
        text(20, y, row.label);
        text(250, y, QStringLiteral(":"));
        setFont(BoldFont());
        // The value is right-aligned at 340 and its unit starts 8 px later at 348; the second pair
        // uses 510 and 518 the same way.
        textRight(340, y, row.value1.trimmed());
        setFont(TextFont());
        text(348, y, row.unit1);
        // Only rows with a second unit, such as the VO2 rows with relative and absolute values,
        // draw a second value.
        if (row.unit2.isEmpty())
            return;
        setFont(BoldFont());
        textRight(510, y, row.value2.trimmed());
        setFont(TextFont());
        text(518, y, row.unit2);
    }

    void zoneRow(double y, const char* label1, const QString& value1, const char* label2,
                 const QString& value2)
    {
        // Each column draws its label at x, the colon at x + 150, the value right-aligned at x +
        // 210 and "bpm" at x + 218, for columns at 20 and 380.
        for (const auto& [x, label, value] :
             {std::tuple{20.0, label1, value1}, std::tuple{380.0, label2, value2}}) {
            setFont(TextFont());
            text(x, y, QString::fromUtf8(label));
            text(x + 150, y, QStringLiteral(":"));
            setFont(BoldFont());
            textRight(x + 210, y, value.trimmed());
            setFont(TextFont());
            text(x + 218, y, QStringLiteral("bpm"));
        }
    }

    // --- Report 2: the graphs ------------------------------------------------------------------------
    void graphs(double top)
    {
        for (std::size_t i = 0; i < input_.graphs.size(); ++i) {
            // Image i goes to place i; a null image leaves its slot empty and does not move the
            // others.
            if (input_.graphs[i].isNull())
                continue;
            const QPointF at = GraphPlaces[i] + QPointF(0, top);
            p_.drawImage(QRectF(at, QSizeF(GraphWidth, GraphHeight)), input_.graphs[i]);
        }
    }

    // --- Report 3: the sample table ------------------------------------------------------------------
    void samples(double top, int tablePage)
    {
        // A cycle ergometer shows load in watts and kgfm in the third column; otherwise it shows
        // km/h and inclination.
        const bool cycle = source_.cycle();
        const std::array<std::pair<QString, QString>, 10> titles{{
            {"Tempo", "(min.)"},
            {"Carga", cycle ? "(watts)" : "(km/h)"},
            {cycle ? "Carga" : "Inclinação", cycle ? "(kgfm)" : "(%)"},
            {"FC", "(bpm)"},
            {"VE", "(l/min)"},
            {"VO2", "(ml.kg.min-1)"},
            {"VO2", "(l.min-1)"},
            {"G. Energético", "(kcal)"},
            {"MET", "MET"},
            {"% VO2 Máx.", "(%)"},
        }};
        // Nine columns of 67 and one of 74 make 677, so the table starts at (718 − 677) / 2 =
        // 20.5.
        const double tableWidth = std::accumulate(ColumnWidths.begin(), ColumnWidths.end(), 0.0);
        const double left = (BandWidth - tableWidth) / 2;
        // Eleven boundaries for ten columns; column c spans edges[c] to edges[c + 1].
        std::array<double, 11> edges{};
        edges[0] = left;
        for (std::size_t c = 0; c < ColumnWidths.size(); ++c)
            edges[c + 1] = edges[c] + ColumnWidths[c];

        double y = top;
        setFont(BoldFont());
        for (std::size_t c = 0; c < titles.size(); ++c) {
            textCentred(edges[c], edges[c + 1], y, titles[c].first);
            textCentred(edges[c], edges[c + 1], y + 14, titles[c].second);
        }
        y += 30;
        rule(y);
        y += RuleHeight + 4;

        // Looked up once and kept for all later pages and reports.
        static const std::array<FieldDef, 9> fields{
            SampleField("Carga"),       SampleField("CargaKgfm"),
            SampleField("Inclinacao"),  SampleField("FC"),
            SampleField("VE"),          SampleField("VO2RelCarga"),
            SampleField("VO2Absoluto"), SampleField("GastoEnergetico"),
            SampleField("MET"),
        };
        const FieldDef& percent = SampleField(QStringLiteral("pVO2CARGA"));
        const double vo2Maximo = source_.value(QStringLiteral("VO2Maximo")).toDouble();

        setFont(TextFont());
        const TDados& dados = source_.dados();
        // Samples are numbered from 1: table page 0 covers 1 to ReportSampleLinesPerPage, the next
        // page continues from there, and last stops at NumAmostras, so the final page may be
        // partly filled.
        const int first = 1 + tablePage * ReportSampleLinesPerPage;
        const int last = std::min(dados.NumAmostras, first + ReportSampleLinesPerPage - 1);
        for (int k = first; k <= last; ++k, y += SampleRowHeight) {
            const TAmostra& a = dados.Amostras[k];
            // When no percentage is shown for this sample, its cell stays blank.
            const std::optional<double> pVO2 = ShownPVO2Carga(a.VO2RelCarga, vo2Maximo);
            const std::array<QString, 10> cells{
                TempoText(a.TempoTotal),
                DisplayText(fields[0], a.Carga),
                cycle ? DisplayText(fields[1], a.CargaKgfm) : DisplayText(fields[2], a.Inclinacao),
                DisplayText(fields[3], a.FC),
                DisplayText(fields[4], a.VE),
                DisplayText(fields[5], a.VO2RelCarga),
                DisplayText(fields[6], a.VO2Absoluto),
                DisplayText(fields[7], a.GastoEnergetico),
                DisplayText(fields[8], a.MET),
                pVO2 ? DisplayText(percent, *pVO2) : QString(),
            };
            for (std::size_t c = 0; c < cells.size(); ++c)
                textCentred(edges[c], edges[c + 1], y, cells[c]);
        }
        footer();
    }

    QPainter& p_;
    const ExportSource& source_;
    const ReportInput& input_;
    int pageCount_;
    std::optional<QFontMetricsF> metrics_;
};

ReportDocument::ReportDocument(std::shared_ptr<const ExportSource> source, ReportInput input)
    : m_source(std::move(source)), m_input(std::move(input)),
      m_pageCount(ReportPageCount(m_source->sampleCount()))
{}

ReportDocument::~ReportDocument() = default;

int ReportDocument::avaliacao() const
{
    return m_source->value(QStringLiteral("Avaliacao")).toInt();
}

QString ReportDocument::title() const
{
    // The title carries the evaluation number read from the source.
    return QStringLiteral("Aerion - Avaliação") + QString::number(avaliacao());
}

void ReportDocument::paintPage(QPainter& painter, int page) const
{
    // A fresh Painter per page, so fonts and metrics never carry over from another page.
    Painter(painter, *m_source, m_input, m_pageCount).page(page);
}

void ReportDocument::print(QPrinter& printer) const
{
    // The layout is set again here, so any printer passed in, from the preview or from writePdf,
    // gets A4 portrait with no margins.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer.setDocName(title());
    QPainter painter;
    // When the painter cannot start, nothing is printed and nothing is reported here; writePdf
    // then sees the printer's error state or a file that does not end as a PDF.
    if (!painter.begin(&printer))
        return;
    // Report pixels are 96 to the inch, so a 1200 dpi printer scales by 12.5 and a 96 dpi one by
    // 1.
    const double scale = printer.resolution() / 96.0;
    for (int page = 1; page <= m_pageCount; ++page) {
        // A new page before each page after the first; one before page 1 would add a blank page.
        if (page > 1)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.restore();
    }
    painter.end();
}

bool ReportDocument::writePdf(const QString& path) const
{
    // Written beside the target and renamed over it when complete: a failure leaves an older
    // file of that name as it was.
    const QFileInfo target(path);
    // For ".../Relatorios/Avaliação 42.pdf" the scratch file is ".../Relatorios/.Avaliação
    // 42.pdf.part".
    const QString scratch =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    {
        // Kept in its own block so the printer is destroyed before the scratch file is moved.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(scratch);
        print(printer);
        // Either failure removes the partial file and reports false.
        if (printer.printerState() == QPrinter::Error || !EndsAsPdf(scratch)) {
            QFile::remove(scratch);
            return false;
        }
    }
    // When the move fails, the scratch file is removed as well.
    if (!MoveReplacing(scratch, path)) {
        QFile::remove(scratch);
        return false;
    }
    return true;
}
