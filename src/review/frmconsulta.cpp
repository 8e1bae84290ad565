/*
 * Shows the stored evaluations in one grid over the samples of the current one in another, both
 * fed by the data module's models. SelecionarAvaliacao is the hub: every change of current row
 * reopens the samples when needed, switches the samples' titles, widths and shown columns to the
 * evaluation's ergometer, and sets the buttons' states. Clicking a list title opens the criterion
 * dialog and re-reads the list, and the modelAboutToBeReset/modelReset pair restores the same
 * evaluation afterwards. Clicking a samples title draws a graph from the station buffer m_dados,
 * which is loaded only when m_graphed names another evaluation. Editing and deleting set m_graphed
 * back to 0, so the next graph reloads.
 */
#include "review/frmconsulta.h"

#include "endoftest/storedevaluation.h"
#include "graphs/frmvisugrafico.h"
#include "graphs/grafico.h"
#include "graphs/graphsetups.h"
#include "review/browserrules.h"
#include "review/frmcriterios.h"
#include "review/frmeditaravaliacao.h"
#include "store/datamodule.h"
#include "store/loadsamples.h"
#include "store/paths.h"
#include "store/settings.h"
#include "ui/centeronmain.h"
#include "ui/fonts.h"
#include "ui/headertitle.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/pictures.h"
#include "ui/windowparts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Background of criterion columns, and of column 0 while any criterion is set.
const QColor CriterionColour{255, 255, 206};
// Width of list columns without a designed width, and the minimum width of every sample column.
constexpr int DefaultColumnWidth = 64;
constexpr int RowHeight = 18;

// Widths of the evaluation list's columns that differ from the default, by field.
int AvaliacoesColumnWidth(const QString& field)
{
    // A field missing here reads as 0, which fitAvaliacoesColumns takes as "measure the text".
    static const QHash<QString, int> widths{
        {QStringLiteral("NomeAvaliado"), 200},  {QStringLiteral("TipoTeste"), 80},
        {QStringLiteral("TipoErgometro"), 104}, {QStringLiteral("AquisicaoFC"), 90},
        {QStringLiteral("Altura"), 44},         {QStringLiteral("FCRepouso"), 74},
        {QStringLiteral("Gordura"), 74},        {QStringLiteral("Individuo"), 100},
        {QStringLiteral("VO2Maximo"), 74},      {QStringLiteral("NomeAvaliador"), 250}};
    return widths.value(field, 0);
}

// The list's columns that have a criterion are light yellow; so is the number column while any
// criterion filters the list.
class CriteriaDelegate : public QStyledItemDelegate
{
public:
    // Keeps the data module rather than a copy of the criteria, so each repaint reflects the
    // criteria as they are at that moment.
    CriteriaDelegate(TfrmDM& dm, QObject* parent) : QStyledItemDelegate(parent), m_dm(dm) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TableModel& model = *m_dm.qAvaliacoes();
        const Criteria& criteria = m_dm.slCriterios();
        if (criteria.isEmpty())
            return;
        const QString field = model.fieldAt(index.column()).name;
        // Criteria are keyed by the field's component name, not by the model field name.
        if (index.column() == 0 || criteria.contains(model.componentName(field)))
            option->backgroundBrush = CriterionColour;
    }

private:
    TfrmDM& m_dm;
};

// The samples grid's titles: two centred lines in a 34-px title row, the load's unit following
// the ergometer.
class SampleTitleHeader : public QHeaderView
{
public:
    // The flag is held by reference to the dialog's m_cycle, so the titles follow
    // SelecionarAvaliacao's changes without being told about them.
    SampleTitleHeader(const bool& cycle, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_cycle(cycle)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    // The height is fixed at 34 px whatever the font, which leaves room for the two title lines.
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), 34}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        // The style's section frame is drawn first; the two lines of text are painted over it.
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const SampleTitle title = SampleColumnTitle(logicalIndex, m_cycle);
        ui::PaintTwoLineTitle(painter, *this, rect, title.first, 2, title.second, 16);
    }

private:
    const bool& m_cycle;
};

// The settings both grids share: read-only, one selection at a time, rows of a fixed height.
QTableView* MakeGrid(const char* objectName)
{
    auto* grid = new QTableView;
    grid->setObjectName(QLatin1String(objectName));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->verticalHeader()->setMinimumWidth(12);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    return grid;
}

ui::HeadingStrip* MakeTitle(const QString& caption)
{
    auto* strip = new ui::HeadingStrip(caption);
    strip->setCaptionPixelSize(19);
    return strip;
}

} // namespace

// The viewer is parented to the browser, so it is destroyed together with it.
TfrmConsulta::TfrmConsulta(TfrmDM& dm, TDados& dados, StoreServices services, BrowserOutputs outputs,
                           QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dados(dados), m_services(std::move(services)),
      m_outputs(std::move(outputs)), m_protocolo(std::make_unique<TProtocolo>()),
      m_graph(std::make_unique<TGrafico>()), m_viewer(new TfrmVisuGrafico(this))
{
    setObjectName(QStringLiteral("frmConsulta"));
    setWindowTitle(QStringLiteral("Consulta"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Any dialog that EditStoredHeader or EditStoredThresholds opens through these services gets
    // the browser as its parent.
    m_services.parent = this;
    buildWindow();
    ui::CenterOnMain(m_viewer);

    // Exported files go to "Exportados" unless the evaluator chooses another folder.
    if (!Paths().exportFolder.isEmpty())
        QDir().mkpath(Paths().exportFolder);

    // The newest evaluation first in view.
    setCurrentRow(m_dm.qAvaliacoes()->rowCount() - 1);
    // Called directly because currentRowChanged does not fire when the row does not change, for
    // example on an empty list; without this call the columns and buttons would never be set up.
    SelecionarAvaliacao();
}

TfrmConsulta::~TfrmConsulta()
{
    // Criteria last only while the browser is open.
    m_dm.slCriterios().clear();
    // Re-reads the list without criteria, so other users of the model see every evaluation again.
    m_dm.refresh(Table::Avaliacoes);
}

void TfrmConsulta::buildWindow()
{
    ui::ApplyWindowLook(this);
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("spConsulta"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildAvaliacoesPane());
    m_splitter->addWidget(buildResultadosPane());
    // The list takes one share of the extra height and the samples take two.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_splitter);

    // As large as the main window's working area, when there is one.
    QSize size(1000, 700);
    if (auto* main = qobject_cast<QMainWindow*>(parentWidget()); main && main->centralWidget())
        size = main->centralWidget()->size().expandedTo(QSize(800, 500));
    resize(size);
}

QWidget* TfrmConsulta::buildAvaliacoesPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("pnAvaliacoes"));
    pane->setMinimumHeight(145);

    btImprimir = MakeToolButton("btImprimir", "imBtnDocumentPrint", QStringLiteral("Imprimir Avaliação..."));
    btExpExcel = MakeToolButton("btExpExcel", "imBtnDocumentExcel",
                                QStringLiteral("Exportar Avaliação para o Microsoft Excel..."));
    btExpTxt = MakeToolButton("btExpTxt", "imBtnDocumentTxt",
                              QStringLiteral("Exportar Avaliação para arquivo Texto..."));
    btFechar = MakeToolButton("btFechar", "imBtnApplicationExit", QStringLiteral("Fechar Consulta..."));
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("pnBarraAvaliacoes"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(2);
    toolRow->addWidget(btImprimir);
    toolRow->addWidget(btExpExcel);
    toolRow->addWidget(btExpTxt);
    toolRow->addWidget(separator);
    toolRow->addStretch();
    toolRow->addWidget(btFechar);

    dbAvaliacoes = MakeGrid("dbAvaliacoes");
    dbAvaliacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbAvaliacoes->setModel(m_dm.qAvaliacoes());
    // The delegate is parented to the grid, so it is destroyed with it.
    dbAvaliacoes->setItemDelegate(new CriteriaDelegate(m_dm, dbAvaliacoes));
    QHeaderView* titles = dbAvaliacoes->horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    // The widths are measured only here, once; re-reading the list later does not re-fit them.
    fitAvaliacoesColumns();
    // Lets eventFilter turn the Delete key on the list into ExcluirAvaliacao.
    dbAvaliacoes->installEventFilter(this);

    btEditarAvaliacao =
        MakeGlyphButton(QStringLiteral("Editar Avaliação"), QStringLiteral("Permite editar a Avaliação..."),
                        "btEditarAvaliacao", "imDocumentEdit");
    btExcluirAvaliacao =
        MakeGlyphButton(QStringLiteral("Excluir"), QStringLiteral("Exclui a Avaliação selecionada..."),
                        "btExcluirAvaliacao", "imRemover16");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btEditarAvaliacao);
    buttons->addStretch();
    buttons->addWidget(btExcluirAvaliacao);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(3);
    layout->addWidget(MakeTitle(QStringLiteral("Avaliações")));
    layout->addWidget(tools);
    layout->addWidget(dbAvaliacoes, 1);
    layout->addLayout(buttons);

    connect(dbAvaliacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SelecionarAvaliacao(); });
    // A re-read list (criteria, deletion, storing) loses its current row: the same evaluation
    // becomes current again; when it is gone, the row in its place (or the last one).
    connect(m_dm.qAvaliacoes(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Both values are captured before the reset, while the old current index still exists.
        m_keptAvaliacao = avaliacaoAtual();
        m_keptRow = dbAvaliacoes->currentIndex().row();
    });
    connect(m_dm.qAvaliacoes(), &QAbstractItemModel::modelReset, this, [this] {
        const TableModel& model = *m_dm.qAvaliacoes();
        const int row = model.findRow(QStringLiteral("Avaliacao"), m_keptAvaliacao);
        // If the kept evaluation is gone, the row number is clamped: with a kept row of 7 and 5
        // rows left, row 4 becomes current. An empty list gives -1, which leaves nothing current.
        setCurrentRow(row >= 0 ? row : std::min(std::max(m_keptRow, 0), model.rowCount() - 1));
    });
    connect(titles, &QHeaderView::sectionClicked, this, &TfrmConsulta::criterioDaColuna);
    // A command left empty does nothing here; SelecionarAvaliacao also keeps its button disabled.
    connect(btImprimir, &QToolButton::clicked, this, [this] { runOutput(m_outputs.imprimir); });
    connect(btExpExcel, &QToolButton::clicked, this, [this] { runOutput(m_outputs.exportarExcel); });
    connect(btExpTxt, &QToolButton::clicked, this, [this] { runOutput(m_outputs.exportarTexto); });
    connect(btFechar, &QToolButton::clicked, this, &QDialog::accept);
    connect(btEditarAvaliacao, &QPushButton::clicked, this, &TfrmConsulta::EditarAvaliacao);
    connect(btExcluirAvaliacao, &QPushButton::clicked, this, &TfrmConsulta::ExcluirAvaliacao);
    return pane;
}

QWidget* TfrmConsulta::buildResultadosPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("pnResultados"));

    dbResultados = MakeGrid("dbResultados");
    dbResultados->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Must get the header before setModel, so that the model's sections are counted on this
    // header.
    m_sampleHeader = new SampleTitleHeader(m_cycle, dbResultados);
    dbResultados->setHorizontalHeader(m_sampleHeader);
    dbResultados->setModel(m_dm.qAvaliacoesDados());
    // Column 0 and every model column from SampleColumnCount on are always hidden;
    // SelecionarAvaliacao decides which columns 1 to 34 are shown.
    dbResultados->setColumnHidden(0, true);
    for (int column = SampleColumnCount; column < m_dm.qAvaliacoesDados()->columnCount(); ++column)
        dbResultados->setColumnHidden(column, true);
    fitSampleColumns();
    dbResultados->installEventFilter(this);

    btEditarDados = MakeGlyphButton(QStringLiteral("Editar Dados"),
                                    QStringLiteral("Permite editar os Dados da Avaliação..."),
                                    "btEditarDados", "imDocumentEdit");
    btExcluirRegistros =
        MakeGlyphButton(QStringLiteral("Excluir Registros"),
                        QStringLiteral("Exclui os últimos Registros a partir da linha selecionada..."),
                        "btExcluirRegistros", "imRemover16");
    // Trailing samples are cut off in the threshold dialog ("Editar Dados"), never here.
    btExcluirRegistros->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(btEditarDados);
    buttons->addStretch();
    buttons->addWidget(btExcluirRegistros);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(MakeTitle(QStringLiteral("Resultados")));
    layout->addWidget(dbResultados, 1);
    layout->addLayout(buttons);

    connect(m_sampleHeader, &QHeaderView::sectionClicked, this, &TfrmConsulta::graficoDaColuna);
    connect(btEditarDados, &QPushButton::clicked, this, &TfrmConsulta::EditarDados);
    return pane;
}

void TfrmConsulta::fitAvaliacoesColumns()
{
    // The designed widths, widened where this font needs more for a title or for what the first
    // rows show (reading every row of a busy laboratory would make opening slow).
    const TableModel& model = *m_dm.qAvaliacoes();
    const QFontMetrics titleMetrics(dbAvaliacoes->horizontalHeader()->font());
    const QFontMetrics cellMetrics(dbAvaliacoes->font());
    const int rows = std::min(model.rowCount(), 100);
    for (int column = 0; column < model.columnCount(); ++column) {
        const FieldDef& field = model.fieldAt(column);
        const int designed = AvaliacoesColumnWidth(field.name);
        // The title needs 14 px of padding: a 60-px title widens a plain column from 64 to 74 px.
        int width = std::max(designed ? designed : DefaultColumnWidth,
                             titleMetrics.horizontalAdvance(field.caption()) + 14);
        // Only columns without a designed width are widened to fit their cell text, measured over
        // at most the first 100 rows with 10 px of padding.
        if (!designed)
            for (int row = 0; row < rows; ++row)
                width =
                    std::max(width, cellMetrics.horizontalAdvance(model.displayText(row, field.name)) + 10);
        dbAvaliacoes->setColumnWidth(column, width);
    }
}

void TfrmConsulta::fitSampleColumns()
{
    const QFontMetrics metrics(m_sampleHeader->font());
    // Each sample column is sized to fit the wider of its two title lines plus 12 px, with 64 px
    // as the minimum. The result depends on m_cycle, because the load's unit changes with the
    // ergometer.
    for (int position = 1; position < SampleColumnCount; ++position) {
        const SampleTitle title = SampleColumnTitle(position, m_cycle);
        const int text =
            std::max(metrics.horizontalAdvance(title.first), metrics.horizontalAdvance(title.second));
        dbResultados->setColumnWidth(position, std::max(DefaultColumnWidth, text + 12));
    }
}

void TfrmConsulta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so a reopened browser matches the list's current row.
    SelecionarAvaliacao();
    // On the first show only, the current row is selected again.
    if (!m_shownOnce && dbAvaliacoes->currentIndex().isValid())
        dbAvaliacoes->selectRow(dbAvaliacoes->currentIndex().row());
    m_shownOnce = true;
}

int TfrmConsulta::avaliacaoAtual() const
{
    const QModelIndex current = dbAvaliacoes->currentIndex();
    // The number is read from the list model's Avaliacao field of the current row; with no current
    // row the result is 0.
    return current.isValid() ? m_dm.qAvaliacoes()->value(current.row(), QStringLiteral("Avaliacao")).toInt()
                             : 0;
}

bool TfrmConsulta::selectAvaliacao(int avaliacao)
{
    // Looks the evaluation up by number, not by row, so it still works after the list was filtered
    // or re-read.
    const int row = m_dm.qAvaliacoes()->findRow(QStringLiteral("Avaliacao"), avaliacao);
    if (row < 0)
        return false;
    setCurrentRow(row);
    SelecionarAvaliacao();
    return true;
}

void TfrmConsulta::setCurrentRow(int row)
{
    // A row out of range, including -1 on an empty list, leaves the selection as it was.
    if (row < 0 || row >= m_dm.qAvaliacoes()->rowCount())
        return;
    const QModelIndex index =
        m_dm.qAvaliacoes()->index(row, std::max(dbAvaliacoes->currentIndex().column(), 0));
    dbAvaliacoes->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
}

void TfrmConsulta::SelecionarAvaliacao()
{
    const int avaliacao = avaliacaoAtual();
    // The samples are reopened only when the grid is empty or its first row belongs to another
    // evaluation; on an empty list this opens them for evaluation 0.
    if (m_dm.qAvaliacoesDados()->rowCount() == 0 ||
        avaliacao != m_dm.qAvaliacoesDados()->value(0, QStringLiteral("Avaliacao")).toInt())
        m_dm.openAvaliacoesDados(avaliacao);

    const QModelIndex current = dbAvaliacoes->currentIndex();
    // Only the value CICLO selects the cycle layout; any other value, or no current row, gives the
    // treadmill layout.
    const bool cycle = current.isValid() &&
                       m_dm.qAvaliacoes()->value(current.row(), QStringLiteral("TipoErgometro")).toString() ==
                           QLatin1String("CICLO");
    // The widths and the repaint are redone only when the ergometer actually changes; column
    // visibility is reapplied on every call.
    if (cycle != m_cycle) {
        m_cycle = cycle;
        fitSampleColumns();
        m_sampleHeader->viewport()->update();
    }
    for (int position = 1; position < SampleColumnCount; ++position)
        dbResultados->setColumnHidden(position, !SampleColumnShown(position, m_cycle));

    const bool any = m_dm.qAvaliacoes()->rowCount() > 0;
    for (QWidget* button : {static_cast<QWidget*>(btExcluirAvaliacao),
                            static_cast<QWidget*>(btEditarAvaliacao), static_cast<QWidget*>(btEditarDados)})
        button->setEnabled(any);
    // The output buttons need both a row and a command.
    btImprimir->setEnabled(any && m_outputs.imprimir);
    btExpExcel->setEnabled(any && m_outputs.exportarExcel);
    btExpTxt->setEnabled(any && m_outputs.exportarTexto);
}

bool TfrmConsulta::CarregarAmostras()
{
    const Outcome loaded = ::CarregarAmostras(m_dm, m_dados);
    // Counts every attempt, failed ones included.
    ++m_loads;
    if (!loaded) {
        ui::ShowTitledError(loaded.error, this);
        // After a failure the buffer holds no evaluation, so the next graph tries to load again.
        m_graphed = 0;
        return false;
    }
    return true;
}

void TfrmConsulta::criterioDaColuna(int column)
{
    const TableModel& model = *m_dm.qAvaliacoes();
    if (column < 0 || column >= model.columnCount())
        return;
    const FieldDef& field = model.fieldAt(column);
    // The dialog opens with the entry stored under the component name, and the result is stored
    // back under that same name.
    const QString name = model.componentName(field.name);
    Criteria& criteria = m_dm.slCriterios();
    TfrmCriterios dialog(field, ShownCriterion(criteria, name), this);
    // The value exec returns is read as a CriterionClose.
    const auto close = static_cast<CriterionClose>(dialog.exec());
    ApplyCriterion(criteria, name, dialog.criterion(), dialog.value(), close);
    // Re-reads the list under the new criteria; the modelReset handler makes the same evaluation
    // current again when it is still listed.
    m_dm.refresh(Table::Avaliacoes);
    SelecionarAvaliacao();
}

void TfrmConsulta::graficoDaColuna(int position)
{
    const int code = GraphCodeOfColumn(position);
    // Titles that draw nothing are ignored without a message.
    if (code == 0)
        return;
    if (m_dm.qAvaliacoes()->rowCount() == 0) {
        ui::ShowError(QStringLiteral("Pelo menos uma avaliação deve ser selecionada!"), this);
        return;
    }
    m_viewer->show();
    // The viewer and its waiting indicator appear before the samples are loaded, which can take a
    // while.
    m_viewer->setAguardeVisible(true);
    // The buffer is known by the evaluation it holds: a row number would name another evaluation
    // once the list was filtered or an evaluation deleted.
    const int avaliacao = avaliacaoAtual();
    // The samples are loaded only when the buffer holds another evaluation; a second graph of the
    // same evaluation reuses them.
    if (avaliacao != m_graphed) {
        if (!CarregarAmostras()) {
            m_viewer->setAguardeVisible(false);
            return;
        }
        m_graphed = avaliacao;
    }
    // The graph is set up for the column's code and the ergometer of the current row.
    SetupColumnGraph(*m_graph, code, m_cycle);
    m_viewer->drawGraph(*m_graph, m_dados);
}

void TfrmConsulta::ExcluirAvaliacao()
{
    // While EditarDados has the grids disabled, a Delete key that reaches here does nothing.
    if (!dbResultados->isEnabled() || m_dm.qAvaliacoes()->rowCount() == 0)
        return;
    const int avaliacao = avaliacaoAtual();
    if (!ui::AskYesNo(DeleteQuestion(avaliacao), ui::MessageIcon::Question, this))
        return;
    ProgressReporter& progress = m_dm.progress();
    progress.setCaption(QStringLiteral("Excluindo..."));
    // The progress range is the number of sample rows of the evaluation being deleted.
    progress.setRange(0, m_dm.qAvaliacoesDados()->rowCount());
    progress.setPosition(0);
    progress.showProgress();
    // The evaluation and its samples go in one transaction: all of it or nothing.
    const Outcome deleted = m_dm.DeleteRow(Table::Avaliacoes, avaliacao);
    progress.setPosition(m_dm.qAvaliacoesDados()->rowCount());
    // If the deleted evaluation was the one in the buffer, the buffer no longer names a listed
    // evaluation.
    if (m_graphed == avaliacao)
        m_graphed = 0;
    SelecionarAvaliacao();
    // The progress is closed before any error is shown, so the message does not appear behind it.
    progress.closeProgress();
    if (!deleted)
        ui::ShowError(deleted.error, this);
}

void TfrmConsulta::EditarDados()
{
    const int avaliacao = avaliacaoAtual();
    if (avaliacao == 0)
        return;
    // Disabling the grids for the length of the dialog also blocks ExcluirAvaliacao, which checks
    // dbResultados.
    dbAvaliacoes->setEnabled(false);
    dbResultados->setEnabled(false);
    EditStoredThresholds(avaliacao, StationSettings::current().tempoAmostragem(), m_dados, *m_protocolo,
                         m_services);
    dbAvaliacoes->setEnabled(true);
    dbResultados->setEnabled(true);
    // The buffer now holds what the dialog left, not necessarily what is stored.
    m_graphed = 0;
    // The evaluation is found again by number, because the list may have been re-read while it was
    // being edited.
    selectAvaliacao(avaliacao);
}

void TfrmConsulta::EditarAvaliacao()
{
    const int avaliacao = avaliacaoAtual();
    if (avaliacao == 0)
        return;
    EditStoredHeader(avaliacao, StationSettings::current().tempoAmostragem(), m_dados, *m_protocolo,
                     m_services);
    m_graphed = 0;
    selectAvaliacao(avaliacao);
}

void TfrmConsulta::runOutput(const BrowserOutputs::Command& command)
{
    const int avaliacao = avaliacaoAtual();
    // Runs only when a command is set and there is a current evaluation (number not 0).
    if (command && avaliacao != 0)
        command(*this, avaliacao);
}

bool TfrmConsulta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The Delete key on the list asks the same question as the Excluir button.
    if (watched == dbAvaliacoes && key == Qt::Key_Delete) {
        ExcluirAvaliacao();
        return true;
    }
    if (watched != dbResultados)
        return QDialog::eventFilter(watched, event);
    // The samples are read-only: nothing is inserted, deleted or appended below the last row.
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: {
        const QModelIndex current = dbResultados->currentIndex();
        // On the last row, or with no current cell, the key is consumed and nothing moves, so no
        // new row is ever appended.
        if (!current.isValid() || current.row() + 1 >= m_dm.qAvaliacoesDados()->rowCount())
            return true;
        // The column stays the same; only the row moves down by one.
        dbResultados->setCurrentIndex(current.sibling(current.row() + 1, current.column()));
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
